// The people of the sample world's town: the eleven townspeople's body types (files under "chr/",
// an idle and a walk motion each, one waving motion for "man0"), the pig "chr/buta/buta00" and the
// people's sheet "chr/people.bmp" (game texture 1): colour swatches along the top, and two rows
// of eight face cells, each an eighth of the sheet wide (light and dark skin). Cell 0 has the eyes
// open, 1 half shut (the blink), 2 shut, 3 to 7 smiles and other looks.
#pragma once

#include <filesystem>

#include "typesafeprocess/p_system/mcb.h"

constexpr const char* PEOPLE_SHEET_FILE = "chr/people.bmp";
constexpr const char* PEOPLE_WAVE_MOTION_FILE = "chr/man0/man0_wave.kgy";
constexpr int PEOPLE_SHEET_SIZE = 256;
constexpr float PEOPLE_FACE_CELL = 0.125f;

// Writes the sheet, the eleven body types with their motions, the waving motion and the pig.
bool WritePeopleModels(const std::filesystem::path& folder, MCB& mcb);
// The same in memory of its own.
bool WritePeople(const std::filesystem::path& folder);
