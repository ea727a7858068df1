// A FreeType face at one cell height: lays text out line by line and renders its coverage into a
// byte picture. The cell height is the height of a line (ascender + descender, as a Windows font
// of positive height counts it); the baseline sits one ascender below the line's top. Advances are
// whole pixels. Glyphs are rendered once and kept.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <unordered_map>
#include <vector>

// The Japanese Gothic face every font of the game uses.
constexpr const char* FT_JAPANESE_FONT_PATH = "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf";

class FtFont {
public:
    FtFont() = default;
    ~FtFont();
    FtFont(const FtFont&) = delete;
    FtFont& operator=(const FtFont&) = delete;

    // Opens the face at the cell height; false (reason on the debug output) when it cannot.
    bool Open(FT_Library library, const char* path, int cellHeight);
    int height() const { return height_; }

    // The widest line's advance and the lines' height (a line break starts a line).
    void Measure(const wchar_t* text, int* width, int* height);
    // Adds the text's coverage (0..255) into a width × height byte picture, rows top-down, with the
    // text's top-left corner at the picture's; whatever falls outside is cut off.
    void Render(const wchar_t* text, std::uint8_t* picture, int width, int height);

private:
    struct Glyph {
        std::vector<std::uint8_t> coverage;
        int width = 0;
        int rows = 0;
        int left = 0;     // from the pen to the bitmap's left edge
        int top = 0;      // from the baseline up to the bitmap's top row
        int advance = 0;  // whole pixels
    };

    const Glyph& GetGlyph(char32_t code);

    FT_Face face_ = nullptr;
    int height_ = 0;
    int ascender_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
};
