#include "menu_pictures.h"

#include "file_written.h"
#include "pixel_font.h"
#include "system/resource/bmp_writer.h"

namespace {

constexpr int SHEET_SIZE = 256;
constexpr std::uint32_t KEY_GREEN = 0xff00ff00;  // drawn transparent
constexpr std::uint32_t LABEL = 0xffffffff;
constexpr std::uint32_t CHOICE = 0xffc8e6ff;
constexpr std::uint32_t HEADING = 0xffffd870;
constexpr std::uint32_t MARKER = 0xffffe040;
constexpr std::uint32_t NOTE = 0xffffb0b0;

// A text centred vertically in a box of the sheet, from its left edge plus `indent`.
struct TextPiece {
    int u, v, width, height;
    const char* text;
    std::uint32_t colour;
    int indent;
};

void DrawPiece(Picture& sheet, const TextPiece& piece) {
    const int y = piece.v + (piece.height - PIXEL_GLYPH_HEIGHT) / 2;
    DrawPixelText(sheet, piece.text, piece.u + piece.indent, y, 1, piece.colour);
}

// A one-pixel outline of a box, two pixels thick at its left and right.
void DrawOutline(Picture& sheet, int u, int v, int width, int height, std::uint32_t colour) {
    sheet.Fill(u, v, width, 1, colour);
    sheet.Fill(u, v + height - 1, width, 1, colour);
    sheet.Fill(u, v, 2, height, colour);
    sheet.Fill(u + width - 2, v, 2, height, colour);
}

// An arrow pointing right inside a cell of `size`, brighter and further right with the frame.
void DrawArrow(Picture& sheet, int u, int v, int size, int frame, std::uint32_t colour) {
    const int half = size / 2;
    const int shift = frame % 2;
    for (int row = 0; row < size; ++row) {
        const int reach = half - (row < half ? half - 1 - row : row - half);
        for (int x = 0; x < reach && x < size - shift; ++x) sheet.Put(u + shift + x, v + row, colour);
    }
}

// An arrow pointing down (the message window's cursor), bobbing with the frame.
void DrawDownArrow(Picture& sheet, int u, int v, int frame) {
    const int drop = frame == 1 || frame == 2 ? 2 : 0;
    for (int row = 0; row < 8; ++row)
        for (int x = row; x < 14 - row; ++x) sheet.Put(u + 1 + x, v + 4 + drop + row, MARKER);
}

constexpr TextPiece kMenuTexts[] = {
    {0, 48, 96, 16, "OPTIONS", HEADING, 2},          // option page title
    {64, 64, 96, 16, "KEY CONFIG", HEADING, 2},      // key-configuration label and page title
    {0, 80, 32, 16, "MUSIC", LABEL, 0},
    {64, 80, 80, 16, "VIBRATION", LABEL, 0},
    {144, 80, 32, 16, "ON", CHOICE, 6},
    {176, 80, 32, 16, "OFF", CHOICE, 6},
    {0, 96, 64, 16, "SOUND", LABEL, 0},
    {64, 96, 32, 16, "OK", CHOICE, 6},               // keep the changes
    {96, 96, 64, 16, "DEFAULT", CHOICE, 4},          // reset
    {160, 96, 64, 16, "CANCEL", CHOICE, 4},
    {224, 96, 32, 16, "EXIT", CHOICE, 2},
    {0, 144, 32, 16, "1", CHOICE, 13},               // key configurations 0, 1, 2
    {32, 144, 32, 16, "2", CHOICE, 13},
    {64, 144, 48, 16, "3", CHOICE, 13},
    {0, 176, 64, 16, "VALUE", LABEL, 0},             // option byte 0
    {64, 176, 64, 16, "SCREEN", LABEL, 0},           // option flag 0
    {128, 176, 64, 16, "WINDOW", CHOICE, 4},
    {192, 176, 64, 16, "FULL", CHOICE, 4},
    {0, 192, 160, 16, "TAKES EFFECT AT NEXT START", NOTE, 2},
    {0, 224, 48, 20, "0", CHOICE, 21},               // option byte values
    {48, 224, 48, 20, "1", CHOICE, 21},
    {96, 224, 48, 20, "2", CHOICE, 21},
};

Picture MakeMenuSheet() {
    Picture sheet(SHEET_SIZE, SHEET_SIZE, KEY_GREEN);
    for (int f = 0; f < 4; ++f) {
        const std::uint32_t colour = f % 2 == 0 ? MARKER : 0xffffffa0;
        DrawArrow(sheet, 16 * f + 2, 2, 12, f, colour);  // (16 f, 0, 16, 16)
        DrawArrow(sheet, 8 * f, 16, 8, f, colour);       // (8 f, 16, 8, 8)
        DrawDownArrow(sheet, 192 + 16 * f, 32, f);       // the message window's (192 + 16 f, 32)
    }
    DrawOutline(sheet, 0, 32, 32, 16, MARKER);     // vibration and key-configuration marker
    DrawOutline(sheet, 112, 32, 64, 16, MARKER);   // display-mode marker
    DrawOutline(sheet, 144, 224, 48, 20, MARKER);  // option-byte marker
    for (const TextPiece& piece : kMenuTexts) DrawPiece(sheet, piece);
    // The volume bar (drawn cut to the volume) and its frame.
    for (int x = 0; x < 128; ++x) {
        const std::uint32_t g = 0x60 + static_cast<std::uint32_t>(x) * 0x9f / 127;
        sheet.Fill(x, 116, 1, 8, 0xff000000u | (0x30u << 16) | (g << 8) | 0xff);
    }
    DrawOutline(sheet, 0, 128 + 2, 128, 12, LABEL);
    // The door gauge: its fill (drawn cut to the gauge) and its frame, both 64 × 8.
    for (int x = 0; x < 64; ++x) {
        const std::uint32_t r = 0xc0 + static_cast<std::uint32_t>(x) * 0x3f / 63;
        sheet.Fill(80 + x, 16 + 1, 1, 6, 0xff000000u | (r << 16) | (0x60u << 8) | 0x30u);
    }
    DrawOutline(sheet, 80, 24, 64, 8, LABEL);
    return sheet;
}

// Headings (right-hand column) and names (left-hand column) as the credit table cuts them.
constexpr TextPiece kCredits[] = {
    {144, 0, 64, 16, "VELMORA", HEADING, 0},
    {144, 16, 32, 16, "STAFF", HEADING, 0},
    {144, 32, 64, 16, "DESIGN", HEADING, 0},
    {144, 48, 32, 16, "CODE", HEADING, 0},
    {144, 64, 48, 16, "MUSIC", HEADING, 0},
    {144, 80, 80, 16, "SAMPLE WORLD", HEADING, 0},
    {144, 96, 112, 16, "MADE WITH THE", HEADING, 0},
    {144, 112, 112, 16, "SPECIAL THANKS", HEADING, 0},
    {144, 128, 32, 16, "END", HEADING, 0},
    {0, 0, 64, 16, "THE TEAM", LABEL, 0},
    {0, 16, 48, 16, "YOU!", LABEL, 0},
    {0, 48, 112, 16, "WORLDGEN TOOL", LABEL, 0},
    {0, 64, 96, 16, "THE VELMORA TEAM", LABEL, 0},
};

Picture MakeCreditSheet() {
    Picture sheet(SHEET_SIZE, SHEET_SIZE, KEY_GREEN);
    for (const TextPiece& piece : kCredits) DrawPiece(sheet, piece);
    return sheet;
}


}  // namespace

bool WriteMenuPictures(const std::filesystem::path& folder) {
    const std::filesystem::path common = folder / "common";
    return WritePicture(common / "menu.bmp", MakeMenuSheet()) && WritePicture(common / "staffroll.bmp", MakeCreditSheet());
}
