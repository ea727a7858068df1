// The Turtle of the sample world: a skinned model about a unit long standing on its origin and
// facing -z (the game turns it by half a turn), with a domed shell patterned with plates, four
// legs, a head and a tail. Motion 0 is a looped walk (the legs swing in diagonal pairs), motion 1
// the withdraw (head, legs and tail drawn into the shell; played once and held at its end).
//
// Files: "mons/Turtle/Turtle000.{mgy,bgy,tgy,matgy,avbgy,kgy}" and "mons/Turtle/Turtle001.kgy".
// Its texture cells lie on the monsters' sheet (game texture 3, 256 x 256) in the region
// x 128-255: the shell's plates in the upper half, colour swatches below.
#pragma once

#include <filesystem>

#include "typesafeprocess/p_system/mcb.h"

struct Picture;

constexpr const char* TURTLE_FOLDER = "mons/Turtle";
constexpr const char* TURTLE_BASE = "mons/Turtle/Turtle000";
constexpr const char* TURTLE_WALK_MOTION = "mons/Turtle/Turtle000.kgy";
constexpr const char* TURTLE_WITHDRAW_MOTION = "mons/Turtle/Turtle001.kgy";
constexpr const char* TURTLE_SHEET_FILE = "mons/monsters.bmp";  // written with the other monsters' cells
// The Turtle's region of the sheet, in pixels: x from 128 to 255, the whole height.
constexpr int TURTLE_SHEET_X0 = 128;
constexpr int TURTLE_SHEET_X1 = 256;
constexpr int TURTLE_SHEET_SIZE = 256;
// The shell's plates fill the rows 0-111, the rim's strip 112-119 and the plastron's strip
// 120-127 across the region; the colour swatches lie in the row below.
constexpr int TURTLE_PLATES_Y1 = 112;
constexpr int TURTLE_RIM_Y = 112;
constexpr int TURTLE_PLASTRON_Y = 120;
constexpr int TURTLE_SWATCH_Y = 128;
constexpr int TURTLE_SWATCH = 16;

enum TurtleBone { TURTLE_BODY, TURTLE_HEAD, TURTLE_TAIL, TURTLE_LEG_FL, TURTLE_LEG_FR, TURTLE_LEG_BL, TURTLE_LEG_BR, TURTLE_BONE_NUM };
constexpr int TURTLE_WALK_LENGTH = 40;
constexpr int TURTLE_WITHDRAW_LENGTH = 20;

// Paints the Turtle's cells into the sheet's region x 128-255 (nothing outside it): the plates of
// the shell and the swatches of its skin, plastron, rim and eyes.
void PaintTurtleCells(Picture& picture);
// Writes the model's five files and its two motions under the folder.
bool WriteTurtleModels(const std::filesystem::path& folder, MCB& mcb);
// The same in memory of its own.
bool WriteTurtle(const std::filesystem::path& folder);
