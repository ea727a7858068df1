// The effects' pictures of the sample world:
//   on the effect sheet of texture slot 9 ("common/effect.bmp", front_pictures.h): the dust row
//   (0, 32) to (96, 32), 32 × 32 (the sparkle frames below it serve as the second row); the hit
//   flashes (0, 112) to (48, 112) and shot bursts (0, 232) to (48, 232), 16 × 16; the sixteen
//   leaves (128 + 16 i, 224) and (128 + 16 i, 240), 16 × 16; the whirlpool (192, 128) 32 × 32;
//   the pulsing arrow of the marks (64, 144) to (112, 144), 16 × 16, and their signs (240, 32)
//   (rest), (224, 32) and (208, 48) (exclamation marks), (208, 32) (question mark), 16 × 16 (the
//   condition icon at (128, 48) serves as the fifth); the lock-on corners (64, 160) to (88, 160),
//   8 × 8; the blast frames (128, 0) to (224, 0), 32 × 32;
//   "common/effect2.bmp"  the sheet of texture slot 7: the flat ring (0, 192) and the puff
//                         (64, 192), 64 × 64; the rain splashes (128, 192) and (160, 192),
//                         32 × 64; the sparkles (0, 0) 48 × 48, (144, 48) and (176, 48) 32 × 32;
//   "common/telescope.bmp"  the telescope's mask of texture slot 6, (128, 0) 128 × 128: black
//                         with a clear round view.
// The sky's pictures on both sheets: sky_world.h.
// Pure green (0x00FF00) marks the transparent parts.
#pragma once

#include <filesystem>

#include "pixel_font.h"

// Draws the slot-9 pictures into the effect sheet (256 × 256).
void DrawEffectSheetPictures(Picture& sheet);
// Writes the slot-7 sheet and the telescope mask; false (after a message) when one cannot be written.
bool WriteEffectPictures(const std::filesystem::path& folder);
