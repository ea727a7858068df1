// Ends a game a test started and takes down what start-up built, whatever happens on the way, so
// that the next start-up in the process begins afresh.
#pragma once

#include "orv.h"
#include "platform/platform.h"
#include "quillmesh_app.h"
#include "system/control/replay_device.h"
#include "task/game/task_itemgamen.h"
#include "task/game/task_optiongamen.h"
#include "task/game/task_outfitgamen.h"

// The in-game screens a test left open close as the run's end closes them (tasks ended, sprites
// given back), while the pools they took from still stand. Their records outlive the engine: left
// open, the next run's end would close them again and give sprites of pools that are gone to the
// new ones.
inline void CloseInGameScreens() {
    DestroyItemScreen();
    DestroyOutfitScreen();
    DestroyOptionScreen();
}

// A stop in a test build throws. A run that stopped inside a frame leaves that frame's profile
// section open, and the game's end then stops as well: the engine is discarded all the same (the
// platform uninstalled, the replay device built afresh and unlinked) and the stop goes on to fail
// the test. Left linked to the ended run's devices, the replay device would hang the next
// start-up as it joins the new ones.
inline void EndGameAndDiscard(bool started) {
    struct Discard {
        ~Discard() {
            InstallPlatform(nullptr);
            OrvDiscard();
        }
    } discard;
    gReplayDevice.Stop();  // a playback a test left running
    if (!started) return;
    CloseInGameScreens();
    EndGame();
}
