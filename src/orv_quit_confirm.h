// The quit confirmation: the one task of the system pool. It notices a close request of the
// window, freezes the game (the frame move runs only the system pool while CloseRequested is
// set) and asks 「ゲームを終了しますか？」 with 「はい」 and 「いいえ」; yes closes the window, no or
// cancel lets the game go on. A second close request while the question is up counts as yes.
#pragma once

#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

// Clears the close flags and creates the task in the system pool (priority 1, idle). Start-up
// calls it once, first thing after the device exists.
void StartQuitConfirm();
// Permits closing and closes the window; the main loop ends.
void ConfirmQuit();

Param QuitConfirmIdle(Handle self);
Param QuitConfirmAsk(Handle self);
Param QuitConfirmEnd(Handle self);
