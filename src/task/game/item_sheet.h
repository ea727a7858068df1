// What the item and equipment screens share: quads cut from the item sheet (texture slot 15),
// their green name texts, the blink of a focused cursor and the slide of a page's origin.
#pragma once

#include <cstdint>

#include "task/game/sub_statusview.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

constexpr std::uint8_t ITEM_SHEET_TEXTURE = STATUS_ITEM_TEXTURE;
constexpr std::uint32_t ITEM_SHEET_ATTRIBUTE = 0x6000000;       // texture alpha, 256-unit space
constexpr std::uint32_t ITEM_SHEET_CELL_ATTRIBUTE = 0x4000000;  // an empty cell: always drawn, no alpha
constexpr std::uint32_t ITEM_SHEET_CURSOR_COLOUR = 0x00FF00;
constexpr std::uint32_t ITEM_SHEET_TEXT_FLAGS = TEXT_FONT_B | TEXT_SCALED;
constexpr std::uint32_t ITEM_SHEET_TEXT_COLOUR = 0xFF00FF00;
constexpr int ITEM_SHEET_CELL = 32;
constexpr int ITEM_SHEET_ICON_PRIORITY = 6;
constexpr int ITEM_SHEET_CELL_PRIORITY = 7;
constexpr int ITEM_SHEET_CURSOR_PRIORITY = 5;
constexpr int ITEM_SHEET_BLINK_FRAMES = 4;
constexpr int PAGE_SLIDE_STEP = 20;
constexpr int PAGE_SLIDE_SPAN = 256;

// The empty cell under every icon and the focus cursor over it.
constexpr ImageRect ITEM_SHEET_EMPTY_CELL = {192, 224, 32, 32};
constexpr ImageRect ITEM_SHEET_CURSOR = {224, 224, 32, 32};

// Sounds of both screens.
constexpr int PAGE_SOUND_MOVE = 10;
constexpr int PAGE_SOUND_OPEN_CLOSE = 12;
constexpr int PAGE_SOUND_CHOSEN = 13;

// A quad of the item sheet, hidden, at the priority; a cell (ITEM_SHEET_CELL_ATTRIBUTE) is drawn
// at once. No free P1 sprite stops.
Sprite2D* NewItemSheetSprite(const ImageRect& rect, int priority);
Sprite2D* NewItemSheetCell();
// The focus cursor: the cursor rectangle in green, hidden.
Sprite2D* NewItemSheetCursor();
// A green name text (font B, scaled), hidden, at priority 1.
TextSprite* NewItemSheetText();

template <class S>
void PlacePageSprite(S* sprite, int x, int y) {
    sprite->rec.x = x;
    sprite->rec.y = y;
}

// One blink step: every 4th frame of the counter the sprite's hide bit flips.
void BlinkPageSprite(std::int32_t& counter, Sprite2D* sprite);

// One frame of a page's slide: the coordinate a step toward the target and the page placed again;
// once there, the task goes on in `next`, or ends itself when `next` is null.
void SlidePageFrame(Handle self, std::int32_t& coordinate, int target, void (*place)(), TaskProc next);

// Ends a page's task and then its focus task and clears both handles; a page sliding out frees
// its sprites as it leaves, the others keep them for the caller to free.
void EndPageTasks(Handle& hPage, Handle& hFocus);
