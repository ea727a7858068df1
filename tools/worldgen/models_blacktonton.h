// The sample world's BlackTonton "mons/BlackTonton/BlackTonton000.*", coloured by its cells of the
// monsters' sheet (a row of five in the left half at y 224; its sprite draws the sheet's colours):
// a small round black boar with a grey snout, two tusks, pointed ears, glowing red eyes and four
// stubby legs, facing -z.
// Its one motion "BlackTonton000.kgy" trots: the legs swing in pairs, the body bobs and the head
// nods.
#pragma once

#include <filesystem>

#include "typesafeprocess/p_system/mcb.h"

struct Picture;

// Paints the BlackTonton's cells into the sheet (x 0-79, y 224-239; nothing else).
void PaintBlackTontonCells(Picture& picture);
bool WriteBlackTontonModel(const std::filesystem::path& folder, MCB& mcb);
// The same in memory of its own.
bool WriteBlackTonton(const std::filesystem::path& folder);
