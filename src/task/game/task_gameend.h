// The end-game menu as far as the game run needs it: it shows nothing yet; its result is 0 until
// the end-game key, the screens key or the decide key closes it with 3 (play on), or until a
// result is set.
#pragma once

#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

constexpr int GAMEEND_PLAY_ON = 3;

// The menu's task (P1, priority 1) with its result 0; a menu still open is ended first.
void CreateGameEndMenu();
// 0 none yet; 1, 2 or 3.
int GetGameEndResult();
// Sets the result as a choice in the menu would.
void SetGameEndResult(int n);
// Ends the menu's task while it runs.
void DestroyGameEndMenu();
Param GameEndMenuTaskProc(Handle self);
