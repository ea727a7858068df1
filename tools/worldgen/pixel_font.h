// A blocky 5 × 7 capital font for the generator's pictures, drawn at any whole scale, and the
// picture itself with its writer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

constexpr int PIXEL_GLYPH_WIDTH = 5;
constexpr int PIXEL_GLYPH_HEIGHT = 7;

// A picture of width × height pixels 0xAARRGGBB (opaque but where a picture with alpha says),
// rows top-down.
struct Picture {
    int width;
    int height;
    std::vector<std::uint32_t> pixels;

    Picture(int w, int h, std::uint32_t fill) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
    void Put(int x, int y, std::uint32_t colour) {
        if (x >= 0 && y >= 0 && x < width && y < height) pixels[static_cast<std::size_t>(y) * width + x] = colour;
    }
    std::uint32_t Get(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    void Fill(int x0, int y0, int w, int h, std::uint32_t colour) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) Put(x, y, colour);
    }
};

// The width of the text at the scale with `gap` pixels (unscaled) between letters.
int PixelTextWidth(const char* text, int scale, int gap = 1);
// Draws the text with its top-left corner at (x, y); letters the font lacks are left blank.
void DrawPixelText(Picture& picture, const char* text, int x, int y, int scale, std::uint32_t colour, int gap = 1);

// Writes the picture as a 24-bit bitmap; false (after naming the file) when it cannot be written.
bool WritePicture(const std::filesystem::path& path, const Picture& picture);
// The same as a 32-bit bitmap that keeps each pixel's alpha (the top byte of its word).
bool WritePictureWithAlpha(const std::filesystem::path& path, const Picture& picture);
