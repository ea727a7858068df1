/*
 * Builds the item-sheet sprites (hidden quads, always-drawn empty cells, the green cursor and the
 * name texts) in P1, and drives a page's blink and slide. A page task calls SlidePageFrame each
 * frame until its origin reaches the target, then goes on to its next process or ends.
 * EndPageTasks ends a page and its focus task together and clears both handles.
 */
#include "task/game/item_sheet.h"

#include "common/report.h"
#include "typesafeprocess/p_system/pools.h"

namespace {
constexpr int TEXT_PRIORITY = 1;

// Moves the coordinate a slide step toward the target, stopping on it; true once it is there.
bool SlidePageOrigin(std::int32_t& value, int target) {
    // With a step of 20, a value of 0 moving toward 50 becomes 20, then 40, then stops on 50
    // because 60 would pass it; only then is the answer true.
    if (value < target)
        value = value + PAGE_SLIDE_STEP > target ? target : value + PAGE_SLIDE_STEP;
    else if (value > target)
        value = value - PAGE_SLIDE_STEP < target ? target : value - PAGE_SLIDE_STEP;
    return value == target;
}
}  // namespace

Sprite2D* NewItemSheetSprite(const ImageRect& rect, int priority) {
    return NewScreenSprite(0, 0, ITEM_SHEET_TEXTURE, rect, priority, ITEM_SHEET_ATTRIBUTE | ATR_HIDE);
}

Sprite2D* NewItemSheetCell() {
    return NewScreenSprite(0, 0, ITEM_SHEET_TEXTURE, ITEM_SHEET_EMPTY_CELL, ITEM_SHEET_CELL_PRIORITY,
                           ITEM_SHEET_CELL_ATTRIBUTE);
}

Sprite2D* NewItemSheetCursor() {
    Sprite2D* cursor = NewItemSheetSprite(ITEM_SHEET_CURSOR, ITEM_SHEET_CURSOR_PRIORITY);
    cursor->rec.colour = ITEM_SHEET_CURSOR_COLOUR;
    return cursor;
}

TextSprite* NewItemSheetText() {
    TextSprite* text = P1::NewSprite<TextSprite>();
    VM_VERIFY(text);
    text->rec.colour = ITEM_SHEET_TEXT_COLOUR;
    text->rec.attribute = ITEM_SHEET_TEXT_FLAGS | ATR_HIDE;
    P1::LinkSprite(text, TEXT_PRIORITY, 0);
    return text;
}

void BlinkPageSprite(std::int32_t& counter, Sprite2D* sprite) {
    // The counter is raised before the test, so the first flip comes on the fourth call, not the
    // first.
    if (++counter % ITEM_SHEET_BLINK_FRAMES == 0) sprite->rec.attribute ^= ATR_HIDE;
}

void SlidePageFrame(Handle self, std::int32_t& coordinate, int target, void (*place)(), TaskProc next) {
    const bool there = SlidePageOrigin(coordinate, target);
    // The page is placed even on the arriving frame, before the task changes or ends, so its final
    // position is the one drawn.
    place();
    if (!there) return;
    if (next != nullptr)
        P1::ChangeTaskProcess(self, next);
    else
        P1::KillTask(self);
}

void EndPageTasks(Handle& hPage, Handle& hFocus) {
    P1::KillTask(hPage);
    hPage = Handle();
    P1::KillTask(hFocus);
    hFocus = Handle();
}
