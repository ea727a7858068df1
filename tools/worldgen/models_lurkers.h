// The sample world's GrassBug, Mimikku and Pibotto. Their sprites draw the monsters' sheet (game
// texture 3) alone, so every part samples a colour cell of its own there, in the left half's
// third and fourth rows of cells (y 32-63), one cell per colour of LURKER_COLOURS:
//   GrassBug "mons/grassBug/grassBug00.*": a green grasshopper with long hind legs and feelers;
//     its one motion "grassBug00.kgy" kicks the hind legs and nods the head.
//   Mimikku "mons/Mimikku/mimikku000.*": a wooden chest with a gold rim whose lid is a mouth of
//     teeth with two eyes under it; motion 0 "mimikku000.kgy" bites (the lid snaps open and
//     shut), motion 1 "mimikku001.kgy" walks on four stubby feet, its first pose closed: the
//     disguise.
//   Pibotto "mons/Pibotto/Pibotto000.*": a round violet digger with a pink snout and two paws;
//     motion 0 "Pibotto000.kgy" waddles, motion 1 "Pibotto001.kgy" sways and waves the paws.
#pragma once

#include <cstdint>
#include <filesystem>

#include "typesafeprocess/p_system/mcb.h"

struct Picture;

constexpr int LURKER_CELL_Y = 32;
constexpr int LURKER_CELLS_PER_ROW = 8;
constexpr int LURKER_CELL_NUM = 14;
// The parts' colours in cell order: the GrassBug's body, wings, legs, eyes and feelers, the
// Mimikku's wood, rim, teeth, eyes and feet, the Pibotto's fur, snout, eyes and paws.
constexpr std::uint32_t LURKER_COLOURS[LURKER_CELL_NUM] = {
    0xFF6CC040, 0xFF3E8A2A, 0xFF4A7A22, 0xFF201810, 0xFF2E5A1A, 0xFF8A5A2C, 0xFFE0B030,
    0xFFF4F0E0, 0xFFE02020, 0xFF5A3A1A, 0xFF8050C0, 0xFFF090B0, 0xFF181018, 0xFFC8A0E0,
};
// The cell of the colour; -1 when no part has it.
int LurkerCellOf(std::uint32_t colour);
// Paints the cells into the monsters' sheet (nothing outside them).
void PaintLurkerCells(Picture& picture);

bool WriteLurkerModels(const std::filesystem::path& folder, MCB& mcb);
// The same in memory of its own.
bool WriteLurkers(const std::filesystem::path& folder);
