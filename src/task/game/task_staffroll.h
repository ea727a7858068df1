// "@GAME STAFFROLL": a credits roll of the game's own, beside the screen that runs. Each command
// starts a task (P1, priority 1) with a roll of its own in the task's control block, so that two
// rolls at once hold a texture slot and sixteen sprites each. The task builds its roll on message
// 1, scrolls it every frame and ends itself once the roll has finished; message 2 releases the
// roll and returns the control block.
#pragma once

#include "task/staffroll/staffroll_scroller.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

// The task of a new roll; a null handle when P1 has no control block left (the pool reports it).
Handle CreateGameStaffRollTask();
Param GameStaffRollTaskProc(Handle self);

// The roll of a game staff-roll task; null once the task has ended (tests).
const StaffRoll* GetGameStaffRoll(Handle hTask);
