// The stage controller's requests carried out on the game run, in the state task's frame: the play
// start, and the stage, scene and event changes that scripts request (stage_controller.h).
#pragma once

#include "typesafeprocess/p_system/handle.h"

class GameRun;

// The changes of the state task's main frame. Each does nothing while its request is clear; the
// new labels run with `hOwner` (the state task) owning the new map spell field.
void RunStageChange(GameRun& run, Handle hOwner);
void RunSceneChange(GameRun& run, Handle hOwner);
void RunEvent(GameRun& run);
// The play start of the state task's first frame: P2 reset, run tasks, map flags cleared,
// `BeginPlay`, "PG", then the game data's stage from "*start".
void StartPlay(GameRun& run, Handle hOwner);
