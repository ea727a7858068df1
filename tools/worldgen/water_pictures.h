// The water surface's picture of the sample world: "common/water.bmp", the tile of texture slot 5,
// 256 × 256 and seamless: light ripples that the water plane shifts by an eighth at a time (4 × 8
// cells of 32 × 32 texels), so that the waves seem to drift.
#pragma once

#include <filesystem>

constexpr int WATER_TILE_SIZE = 256;

// False (after a message) when the file cannot be written.
bool WriteWaterPictures(const std::filesystem::path& folder);
