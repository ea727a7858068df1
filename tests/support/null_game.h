// The real game on the null backend, driven as a player does: through the title and the data
// select into the game, until the hero stands after his walk-in. Shared by the frame-allocation
// count and the game-frame benchmark.
#pragma once

#include <cstdint>
#include <filesystem>

#include "debug_display_flags.h"
#include "orvcore.h"
#include "orvservice.h"
#include "platform/null/null_backend.h"
#include "quillmesh_app.h"
#include "system/control/control_ids.h"
#include "system/control/replay_device.h"
#include "system/file/test_folder.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/sub_pchar.h"
#include "task/task_gamen.h"

class NullGameBackend : public GameBackend {
public:
    bool Initialize() override { return true; }
    Platform& GetGamePlatform() override { return null.platform; }
    NullBackend null;
};

// A copy of the generated sample world in a temporary folder, the current folder while it lives.
struct SampleWorldCopy {
    SampleWorldCopy() { std::filesystem::copy(VM_WORLD_DIR, folder.path(), std::filesystem::copy_options::recursive); }
    TestFolder folder;
    InFolder inside{folder.path()};
};

// Starts the real game on the backend, its recording off and the debug display hidden, and runs
// the warm-up frames (the pause and the logo's start); false when the game did not start (there
// is nothing to end then).
inline bool StartNullGame(NullGameBackend& backend, int warmUpFrames = 120) {
    backend.null.log.SetRecording(false);
    ResetDebugDisplayFlags();
    if (!StartGame(backend)) return false;
    backend.GetGamePlatform().GetApplication().RunFrames(warmUpFrames);
    return true;
}

inline bool NullGameScreenRunning(const char* name) {
    const GamenManager& manager = GetGamenManager();
    return manager.IsRunning() != 0 && manager.GetGamen() == gServiceP1.FindTask(name, true);
}

// Plays the control word every `period` frames (0 between) through the replay device.
inline void PlayEvery(std::uint32_t word, int period) {
    std::int32_t* entries = GetSystemCore().replayRecord.entries;
    for (int i = 0; i < REPLAY_FRAME_NUM; ++i) entries[i] = i % period == 0 ? static_cast<std::int32_t>(word) : 0;
    gReplayDevice.StartPlayback();
}

// From a started game (after its warm-up) into the game with the hero standing; false when the
// hero never stood.
inline bool ReachStandingHero(Application& app) {
    PlayEvery(CTLBIT_A, 20);
    for (int i = 0; i < REPLAY_FRAME_NUM && !NullGameScreenRunning("GAME"); ++i) app.RunFrames(1);
    gReplayDevice.Stop();
    for (int i = 0; i < 200 && !(IsPlayerAlive() && s_cStateSystem.GetCurrent() == &DescWait); ++i) app.RunFrames(1);
    return IsPlayerAlive() && s_cStateSystem.GetCurrent() == &DescWait;
}
