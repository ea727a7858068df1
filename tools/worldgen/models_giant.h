// The sample world's boss: the Giant, a hunched grey-green troll three and a half units tall with
// long arms, a big head hanging forward between its shoulders and a brown loincloth. Its sprite
// draws the monsters' sheet (game texture 3) alone, so each part samples a colour cell of its own
// there: skin, feet (with the nose and ears), cloth, eyes and brows at y 96-111, from x 0.
// "mons/Giant/Giant00.*" with the bones "Head", "LeftHand" and "RightHand"; motion 0
// ("Giant00.kgy") the walk, 1 ("Giant01.kgy") the knock-down, 2 ("Giant02.kgy") the lift: bent
// down to the ground by frame 20, the load overhead at 50, thrown forward by 100.
#pragma once

#include <cstdint>
#include <filesystem>

#include "typesafeprocess/p_system/mcb.h"

struct Picture;

constexpr int GIANT_CELL_Y = 96;
constexpr int GIANT_CELL_NUM = 5;
// The parts' colours in cell order (also the materials' colours).
constexpr std::uint32_t GIANT_COLOURS[GIANT_CELL_NUM] = {0xFF7E9A6A, 0xFF5E7650, 0xFF6A4424, 0xFFF0D020, 0xFF2A2A20};

// Paints the Giant's cells into the monsters' sheet (nothing outside them).
void PaintGiantCells(Picture& picture);

// Writes the set with its three motions.
bool WriteGiantModels(const std::filesystem::path& folder, MCB& mcb);
// The same in memory of its own.
bool WriteGiant(const std::filesystem::path& folder);
