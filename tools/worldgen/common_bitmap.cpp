/*
 * Builds the common bitmap in memory. A tiled test pattern is painted first, and then the logo is
 * drawn in its own Picture and copied over the top-left 160 × 32 pixels, so the order of the two
 * calls matters. The logo is a gradient band inside a one-pixel gold frame. Each word gets a
 * shadow first and then gold ink recoloured row by row.
 */
#include "common_bitmap.h"

#include <cstddef>
#include <cstring>

#include "pixel_font.h"

namespace {

constexpr std::uint32_t LOGO_FRAME = 0xffe0c060;
constexpr std::uint32_t LOGO_SHADOW = 0xff080810;
constexpr int TILE_SIZE = 32;

// Writes row-major with no bounds check; callers keep x and y within 0..255.
void Put(std::vector<std::uint32_t>& pixels, int x, int y, std::uint32_t colour) {
    pixels[static_cast<std::size_t>(y) * COMMON_BITMAP_SIZE + static_cast<std::size_t>(x)] = colour;
}

// Tiles whose red grows to the right and green downwards, alternately light and dark.
void DrawPattern(std::vector<std::uint32_t>& pixels) {
    for (int y = 0; y < COMMON_BITMAP_SIZE; ++y) {
        for (int x = 0; x < COMMON_BITMAP_SIZE; ++x) {
            const int tx = x / TILE_SIZE;
            const int ty = y / TILE_SIZE;
            // Tiles are 32 wide, so red runs from 16 in the first tile to 240 in the eighth,
            // staying inside a byte. Blue alternates 0xc0 and 0x40 as a checkerboard.
            const std::uint32_t red = static_cast<std::uint32_t>(tx * TILE_SIZE + 16);
            const std::uint32_t green = static_cast<std::uint32_t>(ty * TILE_SIZE + 16);
            const std::uint32_t blue = (tx + ty) % 2 == 0 ? 0xc0u : 0x40u;
            Put(pixels, x, y, 0xff000000u | red << 16 | green << 8 | blue);
        }
    }
}

// The logo picture: a night-blue band that warms towards its foot, a gold frame, and the name
// in gold block letters with a dark shadow ("VELMORA" large, "3D" small).
void DrawLogo(std::vector<std::uint32_t>& pixels) {
    // The picture starts filled with the frame gold. Only the inner rows 1 to 30 and columns 1 to
    // 158 are painted over, which leaves the one-pixel border.
    Picture logo(COMMON_LOGO_WIDTH, COMMON_LOGO_HEIGHT, LOGO_FRAME);
    for (int y = 1; y < COMMON_LOGO_HEIGHT - 1; ++y) {
        // Red climbs from 0x13 at y = 1 to 0x6A at y = 30 while blue falls from 0x4F to 0x32, so
        // the band warms toward its foot.
        const std::uint32_t red = static_cast<std::uint32_t>(0x10 + y * 3);
        const std::uint32_t green = static_cast<std::uint32_t>(0x18 + y);
        const std::uint32_t blue = static_cast<std::uint32_t>(0x50 - y);
        logo.Fill(1, y, COMMON_LOGO_WIDTH - 2, 1, 0xff000000u | red << 16 | green << 8 | blue);
    }
    const auto text = [&](const char* s, int x, int y, int scale) {
        DrawPixelText(logo, s, x + 1, y + 1, scale, LOGO_SHADOW);
        // The letters go into a separate picture as the value 1, so their pixels can be found and
        // recoloured row by row without touching the background.
        Picture ink(COMMON_LOGO_WIDTH, COMMON_LOGO_HEIGHT, 0);
        DrawPixelText(ink, s, x, y, scale, 1);
        for (int py = 0; py < COMMON_LOGO_HEIGHT; ++py) {
            // Light gold at the top of the letters, deeper gold below.
            const std::uint32_t green = static_cast<std::uint32_t>(0xf0 - (py - y) * 4);
            const std::uint32_t blue = static_cast<std::uint32_t>(0xa0 - (py - y) * 5);
            for (int px = 0; px < COMMON_LOGO_WIDTH; ++px)
                if (ink.Get(px, py) == 1) logo.Put(px, py, 0xffff0000u | (green & 0xff) << 8 | (blue & 0xff));
        }
    };
    const int bigWidth = PixelTextWidth("VELMORA", 3);
    const int smallWidth = PixelTextWidth("3D", 2);
    // Centres the combined width of the large word, a 6-pixel gap and the small word.
    const int left = (COMMON_LOGO_WIDTH - bigWidth - 6 - smallWidth) / 2;
    // (32 − 21) / 2 = 5 centres a 21-pixel-tall line; the small text is dropped 7 pixels lower.
    text("VELMORA", left, (COMMON_LOGO_HEIGHT - 21) / 2, 3);
    text("3D", left + bigWidth + 6, (COMMON_LOGO_HEIGHT - 21) / 2 + 7, 2);
    for (int y = 0; y < COMMON_LOGO_HEIGHT; ++y)
        for (int x = 0; x < COMMON_LOGO_WIDTH; ++x) Put(pixels, x, y, logo.Get(x, y));
}

}  // namespace

std::vector<std::uint32_t> MakeCommonBitmap() {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(COMMON_BITMAP_SIZE) * COMMON_BITMAP_SIZE);
    DrawPattern(pixels);
    DrawLogo(pixels);
    return pixels;
}
