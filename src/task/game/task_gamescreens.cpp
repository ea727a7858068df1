/*
 * Both screens only record the opening in s_last (its kind, its start page and a running count
 * that ResetGameScreensOpened clears) and report close (3) whenever polled.
 */
#include "task/game/task_gamescreens.h"

namespace {
GameScreenOpened s_last;

void Opened(GameScreenKind kind, int page) {
    s_last.kind = kind;
    s_last.page = page;
    ++s_last.count;
}
}  // namespace

void CreateItemScreen(int page) { Opened(GAMESCREEN_ITEM, page); }
int GetItemScreenResult() { return GAMESCREEN_CLOSE; }
void CreateOutfitScreen(int page) { Opened(GAMESCREEN_OUTFIT, page); }
int GetOutfitScreenResult() { return GAMESCREEN_CLOSE; }

const GameScreenOpened& GetLastGameScreenOpened() { return s_last; }
void ResetGameScreensOpened() { s_last = GameScreenOpened{}; }
