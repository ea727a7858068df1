// The sample world's B_flower: "mons/B_flower/B_flower00.*", a man-high flower on a thick green
// stem with two broad leaves, its head a ring of red petals round a yellow middle with a dark
// mouth, looking along -z (the game turns it by half a turn to its facing). Motion 0
// ("B_flower00.kgy") the sway: the stem leans from side to side and the head nods. Coloured by
// its materials alone (its sprite draws vertex colours without a texture).
#pragma once

#include <filesystem>

#include "typesafeprocess/p_system/mcb.h"

constexpr const char* BFLOWER_BASE = "mons/B_flower/B_flower00";

bool WriteBFlowerModel(const std::filesystem::path& folder, MCB& mcb);
// The same in memory of its own.
bool WriteBFlower(const std::filesystem::path& folder);
