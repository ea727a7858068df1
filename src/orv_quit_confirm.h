// The quit confirmation: the one task of the system pool. It notices a close request of the
// window, freezes the game (the frame move runs only the system pool while CloseRequested is
// set) and asks 「ゲームを終了しますか？」 with 「はい」 and 「いいえ」; yes closes the window, no or
// cancel lets the game go on. A second close request while the question is up counts as yes.
#pragma once

#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"
#include "typesafeprocess/p_system/sprite_kinds.h"

//
// The task's three processes; each answers 0 to messages 1, 2 and 3 and reports any other
// message as "Invalid State" with the reply -1, staying where it is.
//   Idle  a frame that finds CloseRequested set moves to Ask.
//   Ask   entering plays sound 11 and shows the question (texts at priority 1 over a band at
//         priority 5, all in the system pool) with the cursor on yes; leaving frees them. Each
//         frame: a repeated close quits (sound 13); LEFT or RIGHT moves the cursor (sound 10) and
//         shows both answers; then A on yes quits (sound 13), A on no or B goes to End (sound
//         11); else every 4th frame the chosen answer blinks.
//   End   the next frame clears the close flags and goes back to Idle, so the game stays frozen
//         for that frame too.
// Clears the close flags and creates the task in the system pool (priority 1, idle). Start-up
// calls it once, first thing after the device exists.
void StartQuitConfirm();
// Permits closing and hands the window the close request again, which closes it at once (device
// lost and destroyed, the window gone); the main loop ends after the current pass.
void ConfirmQuit();

Param QuitConfirmIdle(Handle self);
Param QuitConfirmAsk(Handle self);
Param QuitConfirmEnd(Handle self);

// What tests read: the task, the cursor (0 yes, 1 no), and the question's sprites while it is
// up (null otherwise): the texts 0 question, 1 yes, 2 no, and the band.
Handle GetQuitConfirmTask();
int GetQuitConfirmCursor();
TextSprite* GetQuitConfirmText(int index);
Sprite2D* GetQuitConfirmBand();
