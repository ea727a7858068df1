// The end-game menu: three choices over the paused game, "back to the game", "save and quit"
// and "quit". The pause state polls its result: 3 plays on (choice 0, or the screens or the
// end-game button), 1 saves and quits (choice 1), 2 quits (choice 2). With the debug display on,
// it also shows the help text of the debug key combinations.
#pragma once

#include <cstdint>

#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"
#include "typesafeprocess/p_system/sprite_kinds.h"

constexpr int GAMEEND_CHOICE_NUM = 3;

struct GameEndWork {
    std::int32_t result = 0;
    std::int32_t cursor = 0;
    Handle hTask;
    Sprite2D* choices[GAMEEND_CHOICE_NUM] = {};
    Sprite2D* cursorSprite = nullptr;
    TextSprite* help = nullptr;
};

// Creates the menu task (P1, priority 4), which builds everything on its message 1; its handle.
Handle CreateGameEndMenu();
// 0 while open, then 3, 1 or 2.
int GetGameEndResult();
// Sets the result as if a row had been chosen (tests).
void SetGameEndResult(int n);
// Closes the menu at once, without a sound, when the game leaves its pause another way (the
// replay keys restart a scene); nothing when it has closed itself.
void DestroyGameEndMenu();

// The help text of the debug key combinations.
extern const wchar_t* const GAMEEND_HELP_TEXT;

// What tests read.
const GameEndWork& GetGameEndWork();
