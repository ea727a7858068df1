// The sample world's Cannon and Drago. The Cannon ("mons/Cannon/Cannon000.*", one motion: the
// barrel's recoil) is a dark iron barrel on a wooden carriage with two wheels, its muzzle at the
// model's front; Drago ("mons/Drago/Drago00.*", motions "Drago00.kgy" the walk, "Drago01.kgy" the
// knock-down, "Drago02.kgy" the stamp) is a horned red dragon on four legs with a tail and folded
// wings, as tall as two heroes. Both are coloured by their materials alone (their sprites draw
// vertex colours without a texture), so they take no cell of the monsters' sheet.
#pragma once

#include <filesystem>

#include "typesafeprocess/p_system/mcb.h"

// Writes both sets with their motions.
bool WriteCannonDragoModels(const std::filesystem::path& folder, MCB& mcb);
// The same in memory of its own.
bool WriteCannonDrago(const std::filesystem::path& folder);
