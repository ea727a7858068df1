#include "common_bitmap.h"

#include <cstddef>
#include <cstring>

namespace {

constexpr std::uint32_t LOGO_BACKGROUND = 0xff182848;
constexpr std::uint32_t LOGO_INK = 0xffe0c060;
constexpr int GLYPH_WIDTH = 5;
constexpr int GLYPH_HEIGHT = 7;
constexpr int GLYPH_SCALE = 2;
constexpr int TILE_SIZE = 32;

struct Glyph {
    char letter;
    std::uint8_t rows[GLYPH_HEIGHT];  // five bits per row, the leftmost pixel in bit 4
};

// The letters of the placeholder logo "VELMORA 3D".
constexpr Glyph GLYPHS[] = {
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0a, 0x04}}, {'E', {0x1f, 0x10, 0x10, 0x1e, 0x10, 0x10, 0x1f}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1f}}, {'M', {0x11, 0x1b, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'O', {0x0e, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0e}}, {'R', {0x1e, 0x11, 0x11, 0x1e, 0x14, 0x12, 0x11}},
    {'A', {0x0e, 0x11, 0x11, 0x1f, 0x11, 0x11, 0x11}}, {'3', {0x1e, 0x01, 0x01, 0x0e, 0x01, 0x01, 0x1e}},
    {'D', {0x1c, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1c}},
};

const Glyph* FindGlyph(char letter) {
    for (const Glyph& glyph : GLYPHS)
        if (glyph.letter == letter) return &glyph;
    return nullptr;  // a space
}

void Put(std::vector<std::uint32_t>& pixels, int x, int y, std::uint32_t colour) {
    pixels[static_cast<std::size_t>(y) * COMMON_BITMAP_SIZE + static_cast<std::size_t>(x)] = colour;
}

// Tiles whose red grows to the right and green downwards, alternately light and dark.
void DrawPattern(std::vector<std::uint32_t>& pixels) {
    for (int y = 0; y < COMMON_BITMAP_SIZE; ++y) {
        for (int x = 0; x < COMMON_BITMAP_SIZE; ++x) {
            const int tx = x / TILE_SIZE;
            const int ty = y / TILE_SIZE;
            const std::uint32_t red = static_cast<std::uint32_t>(tx * TILE_SIZE + 16);
            const std::uint32_t green = static_cast<std::uint32_t>(ty * TILE_SIZE + 16);
            const std::uint32_t blue = (tx + ty) % 2 == 0 ? 0xc0u : 0x40u;
            Put(pixels, x, y, 0xff000000u | red << 16 | green << 8 | blue);
        }
    }
}

// A framed dark band with the name in block letters, filling the logo area.
void DrawLogo(std::vector<std::uint32_t>& pixels) {
    for (int y = 0; y < COMMON_LOGO_HEIGHT; ++y) {
        for (int x = 0; x < COMMON_LOGO_WIDTH; ++x) {
            const bool frame = x == 0 || y == 0 || x == COMMON_LOGO_WIDTH - 1 || y == COMMON_LOGO_HEIGHT - 1;
            Put(pixels, x, y, frame ? LOGO_INK : LOGO_BACKGROUND);
        }
    }
    const char* text = "VELMORA 3D";
    const int advance = (GLYPH_WIDTH + 1) * GLYPH_SCALE;
    const int textWidth = static_cast<int>(std::strlen(text)) * advance - GLYPH_SCALE;
    const int left = (COMMON_LOGO_WIDTH - textWidth) / 2;
    const int top = (COMMON_LOGO_HEIGHT - GLYPH_HEIGHT * GLYPH_SCALE) / 2;
    for (int i = 0; text[i] != '\0'; ++i) {
        const Glyph* glyph = FindGlyph(text[i]);
        if (glyph == nullptr) continue;
        for (int row = 0; row < GLYPH_HEIGHT; ++row) {
            for (int column = 0; column < GLYPH_WIDTH; ++column) {
                if (((glyph->rows[row] >> (GLYPH_WIDTH - 1 - column)) & 1) == 0) continue;
                for (int sy = 0; sy < GLYPH_SCALE; ++sy)
                    for (int sx = 0; sx < GLYPH_SCALE; ++sx)
                        Put(pixels, left + i * advance + column * GLYPH_SCALE + sx, top + row * GLYPH_SCALE + sy,
                            LOGO_INK);
            }
        }
    }
}

}  // namespace

std::vector<std::uint32_t> MakeCommonBitmap() {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(COMMON_BITMAP_SIZE) * COMMON_BITMAP_SIZE);
    DrawPattern(pixels);
    DrawLogo(pixels);
    return pixels;
}
