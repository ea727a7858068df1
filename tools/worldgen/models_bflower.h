// The sample world's B_flower: "mons/B_flower/B_flower00.*", a man-high flower on a thick green
// stem with two broad leaves, its head a ring of red petals round a yellow middle with a dark
// mouth, looking along -z (the game turns it by half a turn to its facing). Motion 0
// ("B_flower00.kgy") the sway: the stem leans from side to side and the head nods. Its sprite
// draws the monsters' sheet (game texture 3) alone, so each part samples a colour cell of its own
// there: stem, leaves, petals, middle and mouth at y 112-127, from x 0.
#pragma once

#include <cstdint>
#include <filesystem>

#include "typesafeprocess/p_system/mcb.h"

struct Picture;

constexpr const char* BFLOWER_BASE = "mons/B_flower/B_flower00";
constexpr int BFLOWER_CELL_Y = 112;
constexpr int BFLOWER_CELL_NUM = 5;
// The parts' colours in cell order (also the materials' colours).
constexpr std::uint32_t BFLOWER_COLOURS[BFLOWER_CELL_NUM] = {0xFF2E7A2A, 0xFF3E9A34, 0xFFD83040, 0xFFF0C828, 0xFF301018};

// Paints the B_flower's cells into the monsters' sheet (nothing outside them).
void PaintBFlowerCells(Picture& picture);

bool WriteBFlowerModel(const std::filesystem::path& folder, MCB& mcb);
// The same in memory of its own.
bool WriteBFlower(const std::filesystem::path& folder);
