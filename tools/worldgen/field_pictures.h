// The field objects' pictures of the sample world:
//   "common/field.bmp"  the sheet of texture slot 2: the pick-ups, 32 × 32: heart container
//                       (0, 112), heart (32, 112), gold (64, 112), magic (96, 112), bomb
//                       (0, 144); and a white patch (240, 240) 16 × 16 that the field objects'
//                       models sample, so that their vertex colours show as they are;
//   "common/dryice.bmp" the tile of texture slot 13: soft white mist, 64 × 64, seamless;
//   on the effect sheet of texture slot 9: the bug's eight 16 × 16 pictures (0, 0) to (48, 16)
//   (facings 0 to 3, two each) and the butterfly's two (128, 32) and (144, 32);
//   on the sheet of texture slot 7: the flame (144, 0), 48 × 48.
// Pure green (0x00FF00) marks the transparent parts.
#pragma once

#include <filesystem>

#include "pixel_font.h"

// The texel of the white patch, for the models' texture coordinates.
constexpr float FIELD_WHITE_U = 248.0f / 256.0f;
constexpr float FIELD_WHITE_V = 248.0f / 256.0f;

void DrawFieldSlot9Pictures(Picture& sheet);
void DrawFieldSlot7Pictures(Picture& sheet);
// Writes the slot-2 sheet and the slot-13 tile; false (after a message) when one cannot be written.
bool WriteFieldPictures(const std::filesystem::path& folder);
