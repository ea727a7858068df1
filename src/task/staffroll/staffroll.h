// The staff roll: the resident task "STAFFROLL" in P0 at priority 14, the first screen registered
// with the P1 service, started and ended by the screen manager ("@GAMEN STAFFROLL"). It plays
// "bgm\eos.mid" looping and scrolls the credits (`StaffRoll`) up from the bottom of the screen:
// "::MainScreen" opens at once and closes once the origin is above -250 (frame 2696); the roll
// ends with 0 when the origin reaches -350 (frame 3190). No input is read: it cannot be skipped.
#pragma once

#include "task/staffroll/staffroll_scroller.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

constexpr const char* STAFFROLL_MUSIC_FILE = "bgm\\eos.mid";
constexpr int STAFFROLL_FADE_Y = -250;  // the colour closes once the origin is above this

// Creates the resident task in P0 at priority 14.
Handle CreateStaffRollTask();
// 1, 2, 3 and 10 answer 0; `MsgGamenStart` plays the music and creates the scroll task (P1,
// priority 4); `MsgGamenEnd` stops the music; `MsgDelete` ends the task; `MsgIsName` answers 1
// for "STAFFROLL"; `MsgFindCommand` and `MsgFindFlag` answer null; `MsgServiceNotice` 0;
// anything else is reported "Invalid State" and answered -1.
Param StaffRollTaskProc(Handle self);
// The scroll task: entry builds the roll and opens "::MainScreen"; each frame scrolls, closes
// the colour once, and ends the task when the roll is finished; leaving releases the roll and
// finishes the screen with 0.
Param StaffRollScrollTaskProc(Handle self);

// The screen's roll and its scroll task (tests).
const StaffRoll& GetStaffRollScreenRoll();
Handle GetStaffRollScrollTask();
