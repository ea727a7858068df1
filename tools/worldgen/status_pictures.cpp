#include "status_pictures.h"

#include <cmath>
#include <cstdio>

#include "common_bitmap.h"
#include "item_screen_pictures.h"

namespace {

constexpr std::uint32_t CLEAR = 0xff00ff00;  // transparent
constexpr std::uint32_t INK = 0xfff8f0d8;
constexpr std::uint32_t PANEL = CLEAR;  // texts stand on nothing, so cursors under them show
constexpr std::uint32_t RED = 0xffe02030;
constexpr std::uint32_t GOLD = 0xffffd040;
constexpr std::uint32_t ITEM_FRAME = 0xffe0e0e0;    // the item buttons' frames
constexpr std::uint32_t ITEM_KEY_INK = 0xff202030;  // their key letters

// The common bitmap as a picture to draw in, written back at the end.
struct Sheet {
    Picture picture{COMMON_BITMAP_SIZE, COMMON_BITMAP_SIZE, 0};
};

// A text box: a panel of the colour with the text in ink, centred vertically, from the left.
void TextBox(Picture& p, int x, int y, int w, int h, const char* text, std::uint32_t panel, std::uint32_t ink,
             int scale = 2) {
    p.Fill(x, y, w, h, panel);
    const int top = y + (h - PIXEL_GLYPH_HEIGHT * scale) / 2;
    DrawPixelText(p, text, x + 2, top, scale, ink);
}

bool InHeart(float x, float y) {
    // A heart in a unit square: two circles over a triangle.
    const float dx1 = x - 0.3f, dx2 = x - 0.7f, dy = y - 0.35f;
    if (dx1 * dx1 + dy * dy < 0.05f || dx2 * dx2 + dy * dy < 0.05f) return true;
    return y >= 0.35f && y < 0.92f && std::fabs(x - 0.5f) < (0.92f - y) * 0.85f;
}

void Heart(Picture& p, int x0, int y0, bool full) {
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const float fx = (x + 0.5f) / 16.0f, fy = (y + 0.5f) / 16.0f;
            const bool in = InHeart(fx, fy);
            const bool inner = InHeart(0.5f + (fx - 0.5f) * 1.25f, 0.5f + (fy - 0.5f) * 1.25f);
            std::uint32_t c = CLEAR;
            // The container is an outline: the heart inside it shows through.
            if (in) c = full ? (inner ? RED : 0xff800010) : (inner ? CLEAR : INK);
            p.Put(x0 + x, y0 + y, c);
        }
    }
}

// The gold counter's coin sits low in its cell: the item screen's key row ends a quarter of the
// way down the cell, and the coin stays clear of it.
void Coin(Picture& p, int x0, int y0) {
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const float dx = x + 0.5f - 16.0f, dy = y + 0.5f - 21.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            p.Put(x0 + x, y0 + y, r < 10.5f ? (r < 8.0f ? GOLD : 0xffb08010) : CLEAR);
        }
    }
    DrawPixelText(p, "G", x0 + 14, y0 + 18, 1, 0xff805000);
}

// A gauge: a slim bar along the top rows of its 80 × 16 cell. The gauges stack 16 apart under the
// hearts, and the item screen's "ITEMS" label shares the lower gauge's cell: the bar leaves the
// cell's lower rows to the label.
void Gauge(Picture& p, int x, int y, std::uint32_t top, std::uint32_t bottom) {
    p.Fill(x, y, 80, 16, CLEAR);
    p.Fill(x, y, 80, 2, top);
    p.Fill(x, y + 2, 80, 2, bottom);
}

void Frame(Picture& p, int x, int y, int w, int h, std::uint32_t colour, int thickness) {
    p.Fill(x, y, w, h, CLEAR);
    p.Fill(x, y, w, thickness, colour);
    p.Fill(x, y + h - thickness, w, thickness, colour);
    p.Fill(x, y, thickness, h, colour);
    p.Fill(x + w - thickness, y, thickness, h, colour);
}

// The letters of "GAMEOVER" in cells of their widths, 32 high.
void GameOverLetters(Picture& p) {
    const char* letters = "GAMEOVER";
    const int widths[8] = {24, 16, 24, 16, 24, 16, 16, 16};
    int x = 0;
    for (int i = 0; i < 8; ++i) {
        p.Fill(x, 224, widths[i], 32, CLEAR);
        const char letter[2] = {letters[i], '\0'};
        const int left = x + (widths[i] - 15) / 2;
        DrawPixelText(p, letter, left + 1, 230, 3, 0xff200000);
        DrawPixelText(p, letter, left, 229, 3, 0xffff4040);
        x += widths[i];
    }
}

}  // namespace

void DrawStatusPictures(std::vector<std::uint32_t>& common) {
    Picture p(COMMON_BITMAP_SIZE, COMMON_BITMAP_SIZE, 0);
    p.pixels = common;
    Heart(p, 160, 0, false);
    Heart(p, 160, 16, true);
    Coin(p, 0, 32);
    Gauge(p, 176, 32, 0xff303040, 0xff202030);  // the background
    Gauge(p, 176, 48, 0xff60e060, 0xff30a030);  // bar A
    Gauge(p, 176, 16, 0xff60a0ff, 0xff3060d0);  // bar B (magic)
    // Each item button's frame names the keyboard's default key of the button: a dark letter on a
    // tab of the frame's light colour in its top-left corner (a light letter on the light border
    // could not be read).
    const char* keys[3] = {"A", "S", "D"};
    for (int i = 0; i < 3; ++i) {
        const int x = 80 + 32 * i;
        Frame(p, x, 32, 32, 32, ITEM_FRAME, 2);
        p.Fill(x, 32, 2 + PIXEL_GLYPH_WIDTH + 2, 2 + PIXEL_GLYPH_HEIGHT + 2, ITEM_FRAME);
        DrawPixelText(p, keys[i], x + 2, 34, 1, ITEM_KEY_INK);
    }
    // The data select.
    const char* rows[5] = {"FILE1", "FILE2", "FILE3", "COPY", "ERASE"};
    for (int r = 0; r < 5; ++r) TextBox(p, 0, 64 + 16 * r, 64, 16, rows[r], PANEL, r == 3 ? 0xff808080 : INK);
    TextBox(p, 96, 64, 160, 16, "SELECT FILE", PANEL, GOLD);
    TextBox(p, 96, 80, 160, 16, "LOAD FILE?", PANEL, GOLD);
    TextBox(p, 96, 96, 160, 16, "ERASE WHICH?", PANEL, 0xffff8060);
    TextBox(p, 96, 112, 160, 16, "ERASE FILE?", PANEL, 0xffff8060);
    TextBox(p, 96, 128, 144, 16, "NOT READY", PANEL, 0xffc0c0c0);
    TextBox(p, 0, 144, 48, 16, "YES", PANEL, INK);
    TextBox(p, 0, 160, 48, 16, "NO", PANEL, INK);
    TextBox(p, 48, 160, 48, 16, "BACK", PANEL, INK);
    Frame(p, 0, 176, 128, 16, 0xffffffff, 2);  // the cursor bar: an outline the colour tints
    // The end-game menu.
    TextBox(p, 128, 160, 128, 16, "RESUME", PANEL, INK);
    TextBox(p, 128, 176, 128, 16, "QUIT", PANEL, INK);
    TextBox(p, 128, 192, 128, 16, "SAVE QUIT", PANEL, INK);
    // The game over.
    TextBox(p, 0, 192, 128, 16, "SAVE?", PANEL, GOLD);
    TextBox(p, 0, 208, 160, 16, "CONTINUE?", PANEL, GOLD);
    GameOverLetters(p);
    common = p.pixels;
}

void DrawConditionIcon(Picture& effectSheet) {
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const float dx = x + 0.5f - 8.0f, dy = y + 0.5f - 8.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float a = std::atan2(dy, dx);
            const bool swirl = r < 7.5f && std::fmod(a + r * 0.6f + 6.2832f, 1.5708f) < 0.8f;
            effectSheet.Put(128 + x, 48 + y, r < 7.5f ? (swirl ? 0xffc060ff : 0xff401060) : CLEAR);
        }
    }
}

Picture MakeItemSheet() {
    Picture sheet(ITEM_SHEET_WIDTH, ITEM_SHEET_HEIGHT, CLEAR);
    for (int n = 0; n < 24; ++n) {
        const int x = 32 * (n % 6), y = 32 * (n / 6);
        // Each item a rounded tile of its own hue with its number.
        const float hue = static_cast<float>(n) / 24.0f * 6.2832f;
        const auto channel = [&](float shift) {
            return static_cast<std::uint32_t>(128.0f + 100.0f * std::sin(hue + shift));
        };
        const std::uint32_t colour = 0xff000000u | channel(0.0f) << 16 | channel(2.1f) << 8 | channel(4.2f);
        sheet.Fill(x + 3, y + 3, 26, 26, colour);
        char number[4];
        std::snprintf(number, sizeof number, "%d", n);
        DrawPixelText(sheet, number, x + 5, y + 5, 2, 0xff101010);
    }
    // Item 12, the bombs: a black ball with a fuse.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float dx = x + 0.5f - 16.0f, dy = y + 0.5f - 18.0f;
            sheet.Put(x, 64 + y, dx * dx + dy * dy < 110.0f ? 0xff202028 : CLEAR);
        }
    sheet.Fill(17, 64 + 3, 3, 6, 0xffe0a040);
    // The bottle contents 1..4: a bottle of a colour each.
    const std::uint32_t contents[4] = {0xffe03030, 0xff30c050, 0xff4060f0, 0xfff0e060};
    const int cells[4][2] = {{192, 0}, {224, 0}, {192, 32}, {224, 32}};
    for (int i = 0; i < 4; ++i) {
        const int x = cells[i][0], y = cells[i][1];
        sheet.Fill(x, y, 32, 32, CLEAR);
        sheet.Fill(x + 13, y + 3, 6, 6, 0xffd0d0e0);
        sheet.Fill(x + 8, y + 9, 16, 20, 0xffd0d0e0);
        sheet.Fill(x + 10, y + 14, 12, 13, contents[i]);
    }
    DrawItemScreenPieces(sheet);
    return sheet;
}
