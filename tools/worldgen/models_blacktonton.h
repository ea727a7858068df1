// The sample world's BlackTonton "mons/BlackTonton/BlackTonton000.*", coloured by its vertices
// (every vertex samples the white texel of the monsters' sheet at (120, 248)): a small round black
// boar with a grey snout, two tusks, pointed ears, glowing red eyes and four stubby legs, facing -z.
// Its one motion "BlackTonton000.kgy" trots: the legs swing in pairs, the body bobs and the head
// nods.
#pragma once

#include <filesystem>

#include "typesafeprocess/p_system/mcb.h"

bool WriteBlackTontonModel(const std::filesystem::path& folder, MCB& mcb);
// The same in memory of its own.
bool WriteBlackTonton(const std::filesystem::path& folder);
