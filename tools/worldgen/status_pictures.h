// The status and menu pictures of the sample world:
//   in "common/common.bmp" (drawn over its test pattern): hearts and containers, the gold icon,
//   the gauges, the item-slot frames, the data select's titles, file rows, note, yes, no, back
//   and cursor bar, the end-game menu's three choices, the game-over questions and the eight
//   letters "GAMEOVER";
//   "common/items.bmp"    the item sheet of texture slot 15: 6 × 4 cells of 32 × 32, item n at
//                         (32 (n mod 6), 32 (n / 6)), and the bottle contents 1..4 at (192, 0),
//                         (224, 0), (192, 32), (224, 32); the item and equipment screens'
//                         pieces below and beside them (item_screen_pictures.h);
//   the condition icon, 16 × 16 at (128, 48) of the effect sheet.
// Pure green (0x00FF00) marks the transparent parts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "pixel_font.h"

constexpr int ITEM_SHEET_WIDTH = 256;
constexpr int ITEM_SHEET_HEIGHT = 256;

// Draws the pictures into the common bitmap (COMMON_BITMAP_SIZE² pixels).
void DrawStatusPictures(std::vector<std::uint32_t>& common);
// Draws the condition icon into the effect sheet.
void DrawConditionIcon(Picture& effectSheet);
Picture MakeItemSheet();
