/*
 * Carries out the requests that StageController stores, in the state task's frame, and starts play
 * on the first frame. The stage and scene changes run the old script's "*exit" and reset pools.
 * They then recreate the run tasks, call BeginPlay, make the map spell field, notify the game
 * tasks, and load and run the new labels. Each request clears its own flag and ends with
 * ResumeGamePools, undoing the pause its request made.
 */
#include "task/game/stage_change.h"

#include <cstdio>
#include <cstring>

#include "orvcore.h"
#include "orvservice.h"
#include "runflags.h"
#include "system/file/file_path.h"
#include "task/game/game_run.h"
#include "task/game/stage_controller.h"
#include "task/game/sub_game.h"
#include "task/gamedata_service.h"
#include "typesafeprocess/p_system/gamedata_messages.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

// The game pools discarded for the next labels: with `resetP2` the assets of the stage and the map
// flags as well, else only the game objects.
void DiscardPlay(GameRun& run, bool resetP2) {
    // A file change discards the stage's P2 assets and the map flags; otherwise only PG's game
    // objects go.
    if (resetP2) {
        gServiceP2.Reset();
        run.ClearMapFlags();
    } else {
        gServicePG.Reset();
    }
}

}  // namespace

void StartPlay(GameRun& run, Handle hOwner) {
    gServiceP2.Reset();
    CreateGameRunTasks(run);
    run.ClearMapFlags();
    BeginPlay(run);
    CreateMapSpellField(run, hOwner);
    // The stage path is read from the game data task found in P0.
    const Handle hData = gServiceP0.FindTask("GAMEDATA", true);
    const GameData* data = MsgGetGameData.Send(hData, Handle());
    char path[STAGE_PATH_SZ];
    std::memcpy(path, data->szStagePath, sizeof path);
    StartStage(run.stage, path, "*start");
}

void RunStageChange(GameRun& run, Handle hOwner) {
    StageController& stage = run.stage;
    if (stage.stageRequest == 0) return;
    // "*exit" runs on the old script before the pools it uses are reset.
    RunStageLabel(stage, "*exit");
    // The scene label belonged to the old stage's script; a scene request made with the stage
    // request keeps its own.
    if (stage.sceneRequest == 0) std::memset(stage.sceneLabel, 0, sizeof stage.sceneLabel);
    gServiceP2.Reset();
    CreateGameRunTasks(run);
    run.ClearMapFlags();
    BeginPlay(run);
    CreateMapSpellField(run, hOwner);
    MsgSetStagePath.Send(gServiceP0.FindTask("GAMEDATA", true), stage.stagePath, Handle());
    NotifyGameTasks(MsgStageChanged, run);
    // Cleared before the new labels run, so a stage request made by "*enter" or "*start" stays
    // pending for a later frame.
    stage.stageRequest = 0;
    LoadStageScript(stage, stage.stagePath);
    RunStageLabel(stage, "*enter");
    RunStageLabel(stage, "*start");
    ResumeGamePools();
}

void RunSceneChange(GameRun& run, Handle hOwner) {
    StageController& stage = run.stage;
    if (stage.sceneRequest == 0) return;
    // Only a scene that names a file reruns "*exit" and loads a new script.
    const bool fileChange = stage.sceneFileChange != 0;
    if (fileChange) RunStageLabel(stage, "*exit");
    DiscardPlay(run, fileChange);
    BeginPlay(run);
    CreateMapSpellField(run, hOwner);
    NotifyGameTasks(MsgStageChanged, run);
    CreateGameRunTasks(run);
    if (fileChange) {
        // Bit 0 of the scene bits unloads the music.
        if ((stage.sceneBits & 1u) != 0) GetSystemCore().musicPlayer.UnloadMusic();
        char path[2 * STAGE_NAME_SZ];
        // The scene file is taken relative to the stage path's folder.
        std::snprintf(path, sizeof path, "%s%s", DirectoryOfPath(stage.stagePath), stage.sceneFile);
        LoadStageScript(stage, path);
        RunStageLabel(stage, "*enter");
    }
    RunStageLabel(stage, stage.sceneLabel);
    stage.sceneRequest = 0;
    stage.sceneFileChange = 0;
    ResumeGamePools();
}

void RunEvent(GameRun& run) {
    StageController& stage = run.stage;
    if (stage.eventRequest == 0) return;
    // The event label starts as a script task rather than running to its end here.
    StartStageLabelTask(stage, stage.eventLabel);
    stage.eventRequest = 0;
    ResumeGamePools();
}
