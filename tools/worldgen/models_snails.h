// The sample world's shelled monsters: the JellySnail (a big pale-blue jelly slug carrying a pink
// coiled shell; "mons/JellySnail/JellySnail00.*", motion 0 the crawl, "JellySnail01.kgy" the
// withdrawal into the shell) and the Snail (a small tan snail with a brown coiled shell and two
// eye stalks; "mons/snail/snail00.*", motion 0 the crawl, "snail01.kgy" the withdrawal). Both are
// coloured by their materials alone (their sprites draw vertex colours without a texture), so
// they take no cell of the monsters' sheet.
#pragma once

#include <filesystem>

#include "typesafeprocess/p_system/mcb.h"

// Writes both sets with their motions.
bool WriteSnailModels(const std::filesystem::path& folder, MCB& mcb);
// The same in memory of its own.
bool WriteSnails(const std::filesystem::path& folder);
