// The item screen: the in-game page where the player looks at the items owned and puts one of
// them on one of the three item buttons. Three focus areas stacked on the page: the grid of the
// 24 usable items, the row of the 8 key items, and the options button. The game run opens it,
// keeps play paused meanwhile and polls its result each frame from its own task at priority 1,
// before this screen's tasks at priority 4 run.
#pragma once

#include <cstdint>

#include "task/gamedata_record.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

class Sprite2D;
class TextSprite;

constexpr int ITEMSCREEN_TASK_PRIORITY = 4;
constexpr int ITEMGRID_COLUMNS = 6;
constexpr int ITEMGRID_ROWS = 4;
constexpr int KEYITEM_FIRST = ITEM_NUM;  // items 24 .. 31
constexpr int KEYITEM_NUM = 8;
constexpr int ITEMSCREEN_NAME_NUM = KEYITEM_FIRST + KEYITEM_NUM;
static_assert(ITEMGRID_COLUMNS * ITEMGRID_ROWS == ITEM_NUM, "the grid holds every usable item");
// P1 sprites of the page: the grid's label, icons, cells, cursor and name; the key row's; the
// options button and its highlight.
constexpr int ITEMSCREEN_SPRITE_NUM = (3 + 2 * ITEM_NUM) + (3 + 2 * KEYITEM_NUM) + 2;

// Start pages: shown at once, slid in from the left; any other value slides down from the top.
constexpr int ITEMSCREEN_AT_ONCE = -1;
constexpr int ITEMSCREEN_FROM_LEFT = 1;

// Results: open the options, go to the equipment screen, closed.
enum ItemScreenResult { ITEMSCREEN_OPEN = 0, ITEMSCREEN_OPTIONS = 1, ITEMSCREEN_TO_OUTFIT = 2, ITEMSCREEN_CLOSED = 3 };

enum ItemScreenFocus { ITEMFOCUS_GRID, ITEMFOCUS_KEYROW, ITEMFOCUS_OPTIONS, ITEMFOCUS_NUM };

struct ItemScreenWork {
    Sprite2D* gridLabel = nullptr;
    Sprite2D* icons[ITEM_NUM] = {};
    Sprite2D* cells[ITEM_NUM] = {};
    Sprite2D* gridCursor = nullptr;
    TextSprite* gridName = nullptr;
    Sprite2D* keyLabel = nullptr;
    Sprite2D* keyIcons[KEYITEM_NUM] = {};
    Sprite2D* keyCells[KEYITEM_NUM] = {};
    Sprite2D* keyCursor = nullptr;
    TextSprite* keyName = nullptr;
    Sprite2D* optionsLabel = nullptr;
    Sprite2D* optionsHighlight = nullptr;
    std::int32_t ox = 0, oy = 0;
    std::int32_t column = 0, row = 0;  // the grid cursor
    std::int32_t keyIndex = 0;         // the key-row cursor, 0 .. 7
    std::int32_t blink[ITEMFOCUS_NUM] = {};
    std::int32_t focus = ITEMFOCUS_GRID;
};

// Finds "GAMEDATA" (it must exist) and keeps its record; result 0; sound 12; builds the page and
// starts its task (P1, priority 4): at once, in from the left, or down from the top. Returns the
// task.
Handle CreateItemScreen(int slide);
// 0 while open; 1 for one frame when the options button is chosen; 2 from the moment the page
// starts sliding out toward the equipment screen; 3 once it has slid up and closed.
int GetItemScreenResult();
// Closes a page that is still open (the run's end): its tasks end and its sprites are freed, with
// no sound; result 3. Nothing happens when none is open.
void DestroyItemScreen();

// The item's name (items 0 .. 31); the bottles 21 .. 23 are always "空きびん".
const wchar_t* GetItemName(int item);

// The page, its task and the focus task (tests).
const ItemScreenWork& GetItemScreenWork();
Handle GetItemScreenTask();
Handle GetItemScreenInputTask();
