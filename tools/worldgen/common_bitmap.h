// The common bitmap "common/common.bmp": the texture every screen may use. Its top-left
// 160 × 32 pixels hold the logo picture; the rest is a test pattern.
#pragma once

#include <cstdint>
#include <vector>

constexpr int COMMON_BITMAP_SIZE = 256;  // width and height
constexpr int COMMON_LOGO_WIDTH = 160;
constexpr int COMMON_LOGO_HEIGHT = 32;

// COMMON_BITMAP_SIZE² pixels 0xFFRRGGBB, rows top-down.
std::vector<std::uint32_t> MakeCommonBitmap();
