// The enemy shots' pictures on the effect sheet of texture slot 9 ("common/effect.bmp",
// front_pictures.h), four pulsing frames each, drawn additively over the scene:
//   variant 0  (0, 96) to (48, 96), 16 × 16: a small orange orb;
//   variant 1  (128, 64) to (224, 64), 32 × 32: a violet orb in a ring of sparks;
//   variant 2  (128, 96) to (224, 96), 32 × 32: a green orb with a pale core.
// The hero's item shot reads the same cells. Pure green (0x00FF00) marks the transparent parts.
#pragma once

#include "pixel_font.h"

struct ShotCell {
    int x, y, size;
};
// Frame f (0..3) of the variant's sheet.
ShotCell ShotPictureCell(int variant, int frame);

void DrawShotPictures(Picture& sheet);
