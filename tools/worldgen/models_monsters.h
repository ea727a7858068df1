// The sample world's monsters: Zel (a squat leafy plant creature on two stubby legs, a round head
// with a crown of leaves; "mons/Zel/Zel00.*" with its walk cycle), ZelHead (the round head with
// two leaf ears; "mons/ZelHead/ZelHead00.*", motion 0 a hop on the ground, "ZelHead01.kgy" the ears
// flapping as wings), and the monsters' sheet "mons/monsters.bmp" (game texture 3), whose colour
// cells the models' vertices sample. Its left half (x 0-127) in rows of 16 × 16 cells: Zel's and
// ZelHead's along the top row, the Snail's and the JellySnail's in the row below them
// (models_snails.h), the GrassBug's, Mimikku's and Pibotto's in the two rows below those
// (models_lurkers.h), the Cannon's at y 64 and Drago's at y 80 (models_cannon_drago.h), the
// Giant's at y 96 (models_giant.h), the B_flower's at y 112 (models_bflower.h), the BlackTonton's
// at y 224; the Turtle's in its right half (x 128-255).
#pragma once

#include <cstdint>
#include <filesystem>

#include "typesafeprocess/p_system/mcb.h"

struct Picture;
class ModelBuilder;

constexpr const char* MONSTER_SHEET_FILE = "mons/monsters.bmp";
constexpr int MONSTER_SHEET_SIZE = 256;
constexpr int MONSTER_CELL = 16;          // colour cells of 16 × 16 pixels
constexpr int MONSTER_SHEET_HALF = 128;   // the left half: the colour cells of most kinds; the right half: Turtle

// The sheet composed from each kind's painter.
Picture MakeMonsterSheet();
// Zel's and ZelHead's cells, in the left half.
void PaintZelCells(Picture& picture);
// A kind's row of colour cells on the sheet: `count` cells at y from the cell column
// `firstColumn`, one a part, each part's material in the colour of its cell.
struct MonsterCellRow {
    const std::uint32_t* colours;
    int count;
    int y;
    int firstColumn = 0;
    // Begins a part in the colour of its cell.
    void Part(ModelBuilder& model, const char* name, int cell) const;
    // Every vertex of the part just built samples the middle of its cell.
    void Pin(ModelBuilder& model, int cell) const;
    // Paints the row's cells into the sheet (nothing outside them).
    void Paint(Picture& picture) const;
};

// Writes the sheet and the Zel and ZelHead models with their motions.
bool WriteMonsterModels(const std::filesystem::path& folder, MCB& mcb);
// The same in memory of its own.
bool WriteMonsters(const std::filesystem::path& folder);
