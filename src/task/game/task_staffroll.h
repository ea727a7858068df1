// "@GAME STAFFROLL": a credits roll of the game's own, beside the screen that runs. Its task (P1,
// priority 1) builds the roll on message 1, scrolls it every frame and ends itself once the roll
// has finished; message 2 releases the roll.
#pragma once

#include "task/staffroll/staffroll_scroller.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

Handle CreateGameStaffRollTask();
Param GameStaffRollTaskProc(Handle self);

// The roll the game's task runs (tests).
const StaffRoll& GetGameStaffRoll();
