// The sample world's boss: the Giant, a hunched grey-green troll three and a half units tall with
// long arms, a big head hanging forward between its shoulders and a brown loincloth, coloured by
// its materials alone (its sprite draws vertex colours without a texture).
// "mons/Giant/Giant00.*" with the bones "Head", "LeftHand" and "RightHand"; motion 0
// ("Giant00.kgy") the walk, 1 ("Giant01.kgy") the knock-down, 2 ("Giant02.kgy") the lift: bent
// down to the ground by frame 20, the load overhead at 50, thrown forward by 100.
#pragma once

#include <filesystem>

#include "typesafeprocess/p_system/mcb.h"

// Writes the set with its three motions.
bool WriteGiantModels(const std::filesystem::path& folder, MCB& mcb);
// The same in memory of its own.
bool WriteGiant(const std::filesystem::path& folder);
