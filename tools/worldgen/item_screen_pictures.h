// The item and equipment screens' pieces of the item sheet (texture slot 15, below and beside the
// 24 item cells):
//   key items 24..31     (32 i, 128) 32 × 32 each
//   swords, shields, masks 0..4   (32 i, 160), (32 i, 192), (32 i, 224)
//   labels   "OPTIONS" (160, 160, 64, 16), "MASK" (160, 176, 32, 16), "SWORD" (160, 192, 48, 16),
//            "SHIELD" (160, 208, 48, 16), "ITEMS" (208, 192, 48, 16), "KEYS" (208, 208, 48, 16)
//   the options button's highlight (192, 176, 64, 16), the empty cell (192, 224, 32, 32), the
//   cursor (224, 224, 32, 32), the "none" cell (192, 96, 24, 32) and its cursor (216, 96, 24, 32)
// The cursors and the highlight are white outlines: the screens tint them green.
#pragma once

#include "pixel_font.h"

void DrawItemScreenPieces(Picture& sheet);
