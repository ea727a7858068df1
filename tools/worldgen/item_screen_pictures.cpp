#include "item_screen_pictures.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr std::uint32_t CLEAR = 0xff00ff00;  // transparent
constexpr std::uint32_t LABEL = 0xfff8f0d8;
constexpr std::uint32_t OUTLINE = 0xffffffff;
constexpr std::uint32_t CELL = 0xff303848;
constexpr std::uint32_t METAL = 0xffc8ccd8;
constexpr std::uint32_t WOOD = 0xff9a6a38;
constexpr std::uint32_t GOLD = 0xffffd040;
constexpr int OPTIONS_RIGHT_MARGIN = 3;  // texels clear right of the options label

void Outline(Picture& p, int x, int y, int w, int h, int thickness, std::uint32_t colour) {
    p.Fill(x, y, w, thickness, colour);
    p.Fill(x, y + h - thickness, w, thickness, colour);
    p.Fill(x, y, thickness, h, colour);
    p.Fill(x + w - thickness, y, thickness, h, colour);
}

void Label(Picture& p, int x, int y, const char* text) { DrawPixelText(p, text, x + 1, y + 4, 1, LABEL); }
// A label in the lowest rows of its cell, clear of what lies over the cell's top.
void LowLabel(Picture& p, int x, int y, const char* text) {
    DrawPixelText(p, text, x + 1, y + 16 - PIXEL_GLYPH_HEIGHT, 1, LABEL);
}

// A gem-like key item: a diamond of its own hue.
void KeyItem(Picture& p, int i) {
    const int x0 = 32 * i, y0 = 128;
    const float hue = static_cast<float>(i) / 8.0f * 6.2832f;
    const auto channel = [&](float shift) { return static_cast<std::uint32_t>(150.0f + 100.0f * std::sin(hue + shift)); };
    const std::uint32_t colour = 0xff000000u | channel(0.0f) << 16 | channel(2.1f) << 8 | channel(4.2f);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (std::abs(x - 16) + std::abs(y - 16) < 13) p.Put(x0 + x, y0 + y, colour);
}

// A sword: a blade rising to the top right, longer and brighter with the piece.
void Sword(Picture& p, int i) {
    const int x0 = 32 * i, y0 = 160;
    const int length = 16 + 2 * i;
    const std::uint32_t blade = i == 3 ? 0xffff6040 : (i == 4 ? GOLD : METAL);
    for (int k = 0; k < length; ++k) p.Fill(x0 + 6 + k, y0 + 25 - k, 3, 3, blade);
    p.Fill(x0 + 3, y0 + 22, 9, 3, WOOD);  // the guard
}

// A shield: a rounded plate of the piece's material with a rim.
void Shield(Picture& p, int i) {
    const int x0 = 32 * i, y0 = 192;
    const std::uint32_t plates[5] = {WOOD, 0xff8890a0, 0xffa0e0ff, 0xffe0e0f0, GOLD};
    for (int y = 3; y < 29; ++y)
        for (int x = 5; x < 27; ++x) {
            const float dx = (x + 0.5f - 16.0f) / 11.0f, dy = (y + 0.5f - 12.0f) / 17.0f;
            if (y < 12 || dx * dx + dy * dy < 1.0f) p.Put(x0 + x, y0 + y, plates[i]);
        }
    Outline(p, x0 + 5, y0 + 3, 22, 2, 2, 0xff202020);
}

// A mask: an oval face with two eye holes.
void Mask(Picture& p, int i) {
    const int x0 = 32 * i, y0 = 224;
    const std::uint32_t faces[5] = {0xffff8080, 0xffffe070, 0xff80c0ff, 0xff90d070, GOLD};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float dx = (x + 0.5f - 16.0f) / 12.0f, dy = (y + 0.5f - 16.0f) / 14.0f;
            if (dx * dx + dy * dy < 1.0f) p.Put(x0 + x, y0 + y, faces[i]);
        }
    p.Fill(x0 + 9, y0 + 12, 5, 4, 0xff101010);
    p.Fill(x0 + 18, y0 + 12, 5, 4, 0xff101010);
}

}  // namespace

void DrawItemScreenPieces(Picture& sheet) {
    for (int i = 0; i < 8; ++i) KeyItem(sheet, i);
    for (int i = 0; i < 5; ++i) {
        Sword(sheet, i);
        Shield(sheet, i);
        Mask(sheet, i);
    }
    // The options button's label toward the right of its cell, clear of the longest item name on
    // its left and of the window's right edge, which the cell reaches; its highlight hugs it.
    const int optionsX = 160 + 64 - PixelTextWidth("OPTIONS", 1) - OPTIONS_RIGHT_MARGIN;
    DrawPixelText(sheet, "OPTIONS", optionsX, 164, 1, LABEL);
    Label(sheet, 160, 176, "MASK");
    Label(sheet, 160, 192, "SWORD");
    Label(sheet, 160, 208, "SHIELD");
    // The grid's label lies in the status display's lower gauge cell, under its bar.
    LowLabel(sheet, 208, 192, "ITEMS");
    Label(sheet, 208, 208, "KEYS");
    Outline(sheet, optionsX - 160 + 192 - 1, 176, PixelTextWidth("OPTIONS", 1) + 2, 16, 1, OUTLINE);
    sheet.Fill(192, 224, 32, 32, CLEAR);
    Outline(sheet, 194, 226, 28, 28, 1, CELL);
    sheet.Fill(195, 227, 26, 26, 0xff181c24);
    // The cursor over the cell's own outline, so that at the key row's ends it stays as far off
    // the window's edges as the cells.
    Outline(sheet, 226, 226, 28, 28, 2, OUTLINE);
    // The none place: a cell with a cross; its cursor an outline of the same size.
    sheet.Fill(193, 97, 22, 30, 0xff181c24);
    for (int k = 0; k < 14; ++k) {
        sheet.Put(197 + k, 105 + k, 0xff909090);
        sheet.Put(210 - k, 105 + k, 0xff909090);
    }
    Outline(sheet, 216, 96, 24, 32, 2, OUTLINE);
}
