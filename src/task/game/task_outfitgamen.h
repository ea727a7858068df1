// The equipment screen: the in-game page where the player chooses the sword, the shield and the
// mask to wear. Each of its three rows shows the five pieces of one kind and a "none" place;
// moving a row's cursor left or right equips at once through the game data. The twin of the item
// screen: the game run opens it, keeps play paused and polls its result each frame from its own
// task at priority 1, before this screen's tasks at priority 4 run.
#pragma once

#include <cstdint>

#include "task/gamedata_record.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"
#include "typesafeprocess/p_system/sprite_kinds.h"

constexpr int OUTFITSCREEN_TASK_PRIORITY = 4;
constexpr int OUTFIT_ROW_NUM = 3;  // sword, shield, mask
constexpr std::uint8_t OUTFIT_SELECT_NONE = OUTFIT_EQUIP_NONE;
// P1 sprites of the page: a row's label, name, cursor, five icons, five cells and the none cell.
constexpr int OUTFITSCREEN_SPRITE_NUM = OUTFIT_ROW_NUM * (4 + 2 * OUTFIT_NUM);

// Start page 1 slides in from the right; any other value slides down from the top.
constexpr int OUTFITSCREEN_FROM_RIGHT = 1;
// The slide in from the right starts one unit short of the full width.
constexpr int OUTFITSCREEN_RIGHT_START = 255;

// Results: open, go to the item screen, closed.
enum OutfitScreenResult { OUTFITSCREEN_OPEN = 0, OUTFITSCREEN_TO_ITEMS = 2, OUTFITSCREEN_CLOSED = 3 };

enum OutfitKind { OUTFIT_SWORD, OUTFIT_SHIELD, OUTFIT_MASK };

struct OutfitRow {
    Sprite2D* label = nullptr;
    TextSprite* name = nullptr;
    Sprite2D* cursor = nullptr;
    Sprite2D* icons[OUTFIT_NUM] = {};
    Sprite2D* cells[OUTFIT_NUM] = {};
    Sprite2D* noneCell = nullptr;
    std::int32_t x = 0, y = 0;
    std::int32_t select = OUTFIT_SELECT_NONE;  // piece 0 .. 4, or 255 for none
    std::int32_t blink = 0;
    const wchar_t* const* names = nullptr;
    const std::int16_t* labelImage = nullptr;
    OutfitSlot* outfit = nullptr;  // the kind's record in the game data
};

struct OutfitScreenWork {
    OutfitRow rows[OUTFIT_ROW_NUM];
    std::int32_t ox = 0, oy = 0;
    std::int32_t focus = OUTFIT_SWORD;
};

// Finds "GAMEDATA" (it must exist) and keeps its record; result 0; sound 12; the three rows built
// on the pieces worn (a worn byte of 5 to 254 stops); the task (P1, priority 4) sliding in from
// the right or down from the top. Returns the task.
Handle CreateOutfitScreen(int slide);
// 0 while open; 2 from the moment the page starts sliding out toward the item screen; 3 once it
// has slid up and closed.
int GetOutfitScreenResult();
// Closes a page that is still open (the run's end): its tasks end and its sprites are freed, with
// no sound; result 3. Nothing happens when none is open.
void DestroyOutfitScreen();

// The piece's name ("なし" for none).
const wchar_t* GetOutfitPieceName(int kind, int select);

// The page, its task and the focus task (tests).
const OutfitScreenWork& GetOutfitScreenWork();
Handle GetOutfitScreenTask();
Handle GetOutfitScreenInputTask();
