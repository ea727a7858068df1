// The sample world's shelled monsters: the JellySnail (a big pale-blue jelly slug carrying a pink
// coiled shell; "mons/JellySnail/JellySnail00.*", motion 0 the crawl, "JellySnail01.kgy" the
// withdrawal into the shell) and the Snail (a small tan snail with a brown coiled shell and two
// eye stalks; "mons/snail/snail00.*", motion 0 the crawl, "snail01.kgy" the withdrawal). Their
// sprites draw the monsters' sheet (game texture 3) alone, so each part samples a colour cell of
// its own there: body, shell, spiral and eyes, in the left half's second row of cells (y 16-31),
// the Snail's at x 0-63, the JellySnail's at x 64-127.
#pragma once

#include <cstdint>
#include <filesystem>

#include "typesafeprocess/p_system/mcb.h"

struct Picture;

constexpr int SNAIL_CELL_Y = 16;
constexpr int SNAIL_CELL_NUM = 4;  // body, shell, spiral, eyes, 16 × 16 each
// The colours of the parts, in cell order (also the materials' colours): the Snail's from cell
// column 0, the JellySnail's from column 4.
constexpr std::uint32_t SNAIL_COLOURS[SNAIL_CELL_NUM] = {0xFFD8B878, 0xFF9A6230, 0xFF5A3418, 0xFF181010};
constexpr std::uint32_t JELLYSNAIL_COLOURS[SNAIL_CELL_NUM] = {0xFF9CD8F0, 0xFFF08CB4, 0xFFB04878, 0xFF202040};

// Paints both kinds' cells into the monsters' sheet (nothing outside them).
void PaintSnailCells(Picture& picture);

// Writes both sets with their motions.
bool WriteSnailModels(const std::filesystem::path& folder, MCB& mcb);
// The same in memory of its own.
bool WriteSnails(const std::filesystem::path& folder);
