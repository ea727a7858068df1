#include "front_pictures.h"

#include "field_pictures.h"

#include <algorithm>
#include <cmath>

#include "effect_pictures.h"
#include "file_written.h"
#include "pixel_font.h"
#include "shot_pictures.h"
#include "status_pictures.h"
#include "system/resource/bmp_writer.h"

namespace {

constexpr std::uint32_t KEY_GREEN = 0xff00ff00;  // drawn transparent
constexpr int SPHERE_CELL = 64;

std::uint32_t Rgb(float r, float g, float b) {
    const auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return 0xff000000u | byte(r) << 16 | byte(g) << 8 | byte(b);
}

struct Tint {
    float r, g, b;
};

// One sphere map: a lit sphere with a soft rim and a highlight, on a dark ground of its tint.
void DrawSphereMap(Picture& sheet, int cellX, int cellY, Tint tint, float gloss) {
    const float half = SPHERE_CELL * 0.5f;
    for (int y = 0; y < SPHERE_CELL; ++y) {
        for (int x = 0; x < SPHERE_CELL; ++x) {
            const float nx = (x + 0.5f - half) / half;
            const float ny = (y + 0.5f - half) / half;
            const float d2 = nx * nx + ny * ny;
            std::uint32_t colour;
            if (d2 >= 1.0f) {
                colour = Rgb(tint.r * 0.15f, tint.g * 0.15f, tint.b * 0.15f);
            } else {
                const float nz = std::sqrt(1.0f - d2);
                // Light from the upper left, in front.
                const float diffuse = std::max(0.0f, -0.45f * nx - 0.55f * ny + 0.70f * nz);
                const float highlight = std::pow(std::max(0.0f, -0.35f * nx - 0.45f * ny + 0.82f * nz), gloss);
                const float rim = std::pow(1.0f - nz, 3.0f) * 0.5f;
                const float shade = 0.2f + 0.8f * diffuse;
                colour = Rgb(tint.r * shade + highlight + rim * tint.b, tint.g * shade + highlight + rim * tint.r,
                             tint.b * shade + highlight + rim * tint.g);
            }
            sheet.Put(cellX * SPHERE_CELL + x, cellY * SPHERE_CELL + y, colour);
        }
    }
}

Picture MakeSphereMaps(const Tint (&tints)[16], float gloss) {
    Picture sheet(FRONT_SHEET_SIZE, FRONT_SHEET_SIZE, 0xff000000);
    for (int k = 0; k < 16; ++k) DrawSphereMap(sheet, k % 4, k / 4, tints[k], gloss + static_cast<float>(k % 4) * 8.0f);
    return sheet;
}

constexpr Tint kSphereTints[16] = {
    {0.9f, 0.8f, 0.4f}, {0.4f, 0.9f, 0.5f}, {0.4f, 0.6f, 1.0f}, {1.0f, 0.5f, 0.4f},
    {0.8f, 0.8f, 0.9f}, {0.9f, 0.5f, 0.9f}, {0.4f, 0.9f, 0.9f}, {1.0f, 0.7f, 0.3f},
    {0.6f, 0.9f, 0.3f}, {0.5f, 0.4f, 0.9f}, {0.9f, 0.9f, 0.5f}, {0.3f, 0.7f, 0.7f},
    {1.0f, 0.4f, 0.6f}, {0.7f, 0.6f, 0.5f}, {0.5f, 0.8f, 1.0f}, {0.9f, 0.6f, 0.8f},
};
// Metals: gold, silver, copper, bronze and their cousins.
constexpr Tint kMetalTints[16] = {
    {1.0f, 0.8f, 0.3f}, {0.85f, 0.85f, 0.9f}, {0.9f, 0.55f, 0.35f}, {0.75f, 0.6f, 0.3f},
    {1.0f, 0.9f, 0.6f}, {0.6f, 0.7f, 0.8f},   {0.8f, 0.4f, 0.3f},   {0.5f, 0.8f, 0.6f},
    {0.9f, 0.7f, 0.2f}, {0.7f, 0.7f, 0.75f},  {1.0f, 0.6f, 0.45f},  {0.55f, 0.5f, 0.35f},
    {0.95f, 0.85f, 0.5f}, {0.5f, 0.6f, 0.7f}, {0.7f, 0.35f, 0.25f}, {0.6f, 0.75f, 0.5f},
};

// An icicle hanging from the name's letters (the top 26 rows of the column lie over the title
// picture and stay clear), its tip where the drop forms (local (40, 32)), and a small pool at
// the foot of the column.
void DrawColumn(Picture& sheet, int left, int top) {
    constexpr int WIDTH = 80, HEIGHT = 128;
    constexpr float ROOT = 22.0f, TIP = 33.0f;
    for (int y = 0; y < HEIGHT; ++y) {
        for (int x = 0; x < WIDTH; ++x) {
            const float dx = std::fabs(x + 0.5f - 40.0f);
            const float share = (y + 0.5f - ROOT) / (TIP - ROOT);
            const bool ice = share >= 0.0f && share <= 1.0f && dx < 5.0f * (1.0f - share) + 0.6f;
            const float pool = std::fabs((y - 122.0f) / 4.0f) + dx / 36.0f;
            std::uint32_t colour = KEY_GREEN;
            if (ice) {
                const float light = 1.0f - dx / 6.0f;
                colour = Rgb(0.55f + 0.4f * light, 0.75f + 0.25f * light, 1.0f);
            } else if (pool < 1.0f) {
                colour = Rgb(0.25f + 0.3f * (1.0f - pool), 0.5f + 0.3f * (1.0f - pool), 0.9f);
            }
            sheet.Put(left + x, top + y, colour);
        }
    }
}

// Drop frames 0 to 4: a bead that swells and stretches; 5 to 8: a crown that spreads and fades.
void DrawDropFrames(Picture& sheet, int left) {
    for (int j = 0; j < 9; ++j) {
        const int top = 16 * j;
        sheet.Fill(left, top, 16, 16, KEY_GREEN);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const float cx = x + 0.5f - 8.0f;
                const float cy = y + 0.5f;
                bool ink = false;
                float light = 0.0f;
                if (j < 5) {
                    const float radius = 1.5f + j * 0.9f;
                    const float centreY = radius + j * 0.6f;
                    const float stretch = 1.0f + j * 0.15f;
                    const float d = std::sqrt(cx * cx + (cy - centreY) * (cy - centreY) / (stretch * stretch));
                    ink = d < radius;
                    light = 1.0f - d / (radius + 0.01f);
                } else {
                    const float spread = 2.0f + (j - 5) * 1.8f;
                    const float d = std::sqrt(cx * cx + (cy - 13.0f) * (cy - 13.0f) * 4.0f);
                    ink = std::fabs(d - spread) < 1.0f && cy <= 14.5f;
                    if (j >= 6 && std::fabs(std::fabs(cx) - spread * 0.8f) < 0.8f && cy > 13.0f - (j - 5) * 2.0f &&
                        cy < 12.0f - (j - 5) * 1.0f + 2.0f)
                        ink = true;  // droplets thrown up
                    light = 0.6f - (j - 5) * 0.1f;
                }
                if (ink) sheet.Put(left + x, top + y, Rgb(0.5f + 0.5f * light, 0.75f + 0.25f * light, 1.0f));
            }
        }
    }
}

// The title picture: "VELMORA" in large gold block letters with a dark outline and shadow.
void DrawTitlePicture(Picture& sheet, int top) {
    constexpr int HEIGHT = 48;
    sheet.Fill(0, top, FRONT_SHEET_SIZE, HEIGHT, KEY_GREEN);
    const char* name = "VELMORA";
    constexpr int SCALE = 5;
    const int width = PixelTextWidth(name, SCALE);
    const int x = (FRONT_SHEET_SIZE - width) / 2;
    const int y = top + (HEIGHT - 7 * SCALE) / 2;
    Picture mask(FRONT_SHEET_SIZE, HEIGHT, 0);
    DrawPixelText(mask, name, x, y - top, SCALE, 1);
    for (int py = 0; py < HEIGHT; ++py) {
        for (int px = 0; px < FRONT_SHEET_SIZE; ++px) {
            if (mask.Get(px, py) == 1) continue;
            bool near = false;  // outline: within two pixels of a letter, and the shadow below right
            for (int oy = -2; oy <= 3 && !near; ++oy)
                for (int ox = -2; ox <= 3 && !near; ++ox)
                    near = px + ox >= 0 && px + ox < FRONT_SHEET_SIZE && py + oy >= 0 && py + oy < HEIGHT &&
                           mask.Get(px + ox, py + oy) == 1 && (ox >= -2 && oy >= -2);
            if (near) sheet.Put(px, top + py, 0xff201008);
        }
    }
    for (int py = 0; py < HEIGHT; ++py) {
        const float t = static_cast<float>(py - (y - top)) / (7.0f * SCALE);
        for (int px = 0; px < FRONT_SHEET_SIZE; ++px) {
            if (mask.Get(px, py) != 1) continue;
            const bool band = ((px + py) / 3) % 6 == 0;  // a glint across the letters
            sheet.Put(px, top + py, band ? Rgb(1.0f, 1.0f, 0.85f) : Rgb(1.0f, 0.92f - 0.35f * t, 0.55f - 0.45f * t));
        }
    }
}

Picture MakeTitleSheet() {
    Picture sheet(FRONT_SHEET_SIZE, FRONT_SHEET_SIZE, KEY_GREEN);
    DrawColumn(sheet, 176, 0);
    DrawDropFrames(sheet, 160);
    DrawTitlePicture(sheet, 192);
    // The prompt and its second line: light letters on black (drawn without transparency).
    sheet.Fill(0, 240, 64, 16, 0xff000000);
    DrawPixelText(sheet, "PRESS", (64 - PixelTextWidth("PRESS", 2)) / 2, 241, 2, 0xfff0f0ff);
    sheet.Fill(64, 240, 112, 16, 0xff000000);
    const char* line = "ATTACK KEY";
    DrawPixelText(sheet, line, 64 + (112 - PixelTextWidth(line, 2, 0) - 6) / 2, 241, 2, 0xffffe070, 0);
    return sheet;
}

// The blob shadow's cell (0, 176, 32 × 32) is drawn on a flat quad whose edges the texture filter
// samples half a texel outside the cell, and whose far or edge-on views sample the smaller mip
// levels, where each texel averages up to 16 × 16 of the sheet. The sheet's opaque black around
// the cell would show there as a dark square outline round every shadow. So the empty sheet around
// the cell is made transparent as far as those levels reach: 32 texels either side (x 224 to 63,
// the sheet wrapping round) and from y 128 to 223. Only untouched background is cleared.
void ClearAroundBlobShadow(Picture& sheet) {
    constexpr std::uint32_t BACKGROUND = 0xff000000;
    for (int y = 128; y < 224; ++y) {
        for (int i = -32; i < 64; ++i) {
            const int x = (i + FRONT_SHEET_SIZE) % FRONT_SHEET_SIZE;
            if (sheet.Get(x, y) == BACKGROUND) sheet.Put(x, y, 0x00000000);
        }
    }
}

// The effect sheet: four sparkle frames, a four-pointed star that opens and fades, on black
// (the sparkle adds its light); the blob shadow under the characters and the glow's two frames.
Picture MakeEffectSheet() {
    Picture sheet(FRONT_SHEET_SIZE, FRONT_SHEET_SIZE, 0xff000000);
    for (int f = 0; f < 4; ++f) {
        const float size = 6.0f + f * 3.0f;
        const float fade = 1.0f - f * 0.2f;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const float dx = std::fabs(x + 0.5f - 16.0f);
                const float dy = std::fabs(y + 0.5f - 16.0f);
                const float star = std::max(0.0f, 1.0f - (dx * dy) / size - (dx + dy) / (size * 2.5f));
                const float glow = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy) / (size * 0.8f));
                const float v = std::min(1.0f, (star + glow * 0.6f) * fade);
                sheet.Put(32 * f + x, 64 + y, Rgb(v, v * 0.95f, v * 0.8f));
            }
        }
    }
    DrawConditionIcon(sheet);
    // The blob shadow: a soft disc at (0, 176), 32 × 32: white (its sprite colours it) and opaque
    // in the middle, its alpha falling off to nothing at the rim, so the shadow has no edge.
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const float d = std::sqrt((x + 0.5f - 16.0f) * (x + 0.5f - 16.0f) + (y + 0.5f - 16.0f) * (y + 0.5f - 16.0f));
            const float a = std::clamp((15.0f - d) / 11.0f, 0.0f, 1.0f);
            const auto alpha = static_cast<std::uint32_t>(a * a * (3.0f - 2.0f * a) * 255.0f + 0.5f);
            sheet.Put(x, 176 + y, alpha << 24 | 0x00ffffffu);
        }
    }
    // The two glow frames at (64, 240) and (96, 240), 32 × 16: a warm oval, brighter in the second.
    for (int f = 0; f < 2; ++f) {
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 32; ++x) {
                const float dx = (x + 0.5f - 16.0f) / 16.0f, dy = (y + 0.5f - 8.0f) / 8.0f;
                const float v = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy)) * (f == 0 ? 0.7f : 1.0f);
                sheet.Put(64 + 32 * f + x, 240 + y, Rgb(v, v * 0.9f, v * 0.5f));
            }
        }
    }
    DrawEffectSheetPictures(sheet);
    DrawFieldSlot9Pictures(sheet);
    DrawShotPictures(sheet);
    ClearAroundBlobShadow(sheet);
    return sheet;
}


}  // namespace

bool WriteFrontPictures(const std::filesystem::path& folder) {
    const std::filesystem::path common = folder / "common";
    return WritePicture(common / "spheremaps.bmp", MakeSphereMaps(kSphereTints, 12.0f)) &&
           WritePicture(common / "spheremaps2.bmp", MakeSphereMaps(kMetalTints, 30.0f)) &&
           WritePicture(common / "title.bmp", MakeTitleSheet()) && WritePictureWithAlpha(common / "effect.bmp", MakeEffectSheet()) &&
           WritePicture(common / "items.bmp", MakeItemSheet());
}
