// The item and equipment screens as far as the game run needs them: they show nothing yet and
// answer 3 (close) at their first poll. The last one opened and its start page are kept. (The
// option screen, opened from the item screen, is the real one: task_optiongamen.h.)
#pragma once

enum GameScreenKind { GAMESCREEN_NONE, GAMESCREEN_ITEM, GAMESCREEN_OUTFIT };

constexpr int GAMESCREEN_CLOSE = 3;

// Start page -1, 0 or 1.
void CreateItemScreen(int page);
// 0 none yet, 1 options, 2 equipment, 3 close.
int GetItemScreenResult();
// Start page 0 or 1.
void CreateOutfitScreen(int page);
// 0 none yet, 2 items, 3 close.
int GetOutfitScreenResult();

struct GameScreenOpened {
    GameScreenKind kind = GAMESCREEN_NONE;
    int page = 0;
    int count = 0;  // screens opened since the last reset
};
const GameScreenOpened& GetLastGameScreenOpened();
void ResetGameScreensOpened();
