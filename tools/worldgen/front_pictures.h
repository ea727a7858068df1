// The front-end screens' pictures:
//   "common/spheremaps.bmp", "common/spheremaps2.bmp"  4 × 4 grids of sixteen 64 × 64 sphere maps
//                                                      (shaded spheres of varied tints)
//   "common/title.bmp"     the title screen's sheet: the column 80 × 128 at (176, 0) (an icicle
//                          and a pool), nine 16 × 16 drop frames at (160, 16 j), the title
//                          picture 256 × 48 at (0, 192),
//                          the prompt 64 × 16 at (0, 240) and its second line 112 × 16 at (64, 240)
//   "common/effect.bmp"    the effect sheet of texture slot 9: four 32 × 32 sparkle frames at
//                          (0, 64), (32, 64), (64, 64), (96, 64), the condition icon and the
//                          enemy shots' orbs (shot_pictures.h)
//   "common/items.bmp"     the item sheet of texture slot 15 (status_pictures.h)
// Pure green (0x00FF00) marks the transparent parts.
#pragma once

#include <filesystem>

constexpr int FRONT_SHEET_SIZE = 256;

// False (after a message) when a file cannot be written.
bool WriteFrontPictures(const std::filesystem::path& folder);
