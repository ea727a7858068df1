// The sample world's Cannon and Drago. The Cannon ("mons/Cannon/Cannon000.*", one motion: the
// barrel's recoil) is a dark iron barrel on a wooden carriage with two wheels, its muzzle at the
// model's front; Drago ("mons/Drago/Drago00.*", motions "Drago00.kgy" the walk, "Drago01.kgy" the
// knock-down, "Drago02.kgy" the stamp) is a horned red dragon on four legs with a tail and folded
// wings, as tall as two heroes. Their sprites draw the monsters' sheet (game texture 3) alone, so
// each part samples a colour cell of its own there, in the left half: the Cannon's carriage,
// wheels, barrel, muzzle and rim at y 64-79, Drago's scales, belly, wings, horns and eyes at
// y 80-95, from x 0.
#pragma once

#include <cstdint>
#include <filesystem>

#include "typesafeprocess/p_system/mcb.h"

struct Picture;

constexpr int CANNON_CELL_Y = 64;
constexpr int DRAGO_CELL_Y = 80;
constexpr int CANNON_DRAGO_CELL_NUM = 5;  // each kind's parts, a cell each
// The parts' colours in cell order (also the materials' colours).
constexpr std::uint32_t CANNON_COLOURS[CANNON_DRAGO_CELL_NUM] = {0xFF8A5A2C, 0xFF4A3018, 0xFF34343C, 0xFF14141A,
                                                                  0xFFB89030};
constexpr std::uint32_t DRAGO_COLOURS[CANNON_DRAGO_CELL_NUM] = {0xFFB8302A, 0xFFE8C070, 0xFF701C30, 0xFFF0E8D0,
                                                                 0xFFFFE020};

// Paints both kinds' cells into the monsters' sheet (nothing outside them).
void PaintCannonDragoCells(Picture& picture);

// Writes both sets with their motions.
bool WriteCannonDragoModels(const std::filesystem::path& folder, MCB& mcb);
// The same in memory of its own.
bool WriteCannonDrago(const std::filesystem::path& folder);
