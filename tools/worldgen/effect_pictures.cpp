/*
 * Paints effect pictures procedurally. Each cell comes from a shade function passed to DrawCell,
 * which scales a base colour by the shade and marks near-zero shade with key green for
 * transparency. DrawEffectSheetPictures paints into a sheet its caller owns. WriteEffectPictures
 * builds two more pictures, the slot 7 sheet and the telescope mask, and lets the field and sky
 * code draw their own cells into them before both are written. Anything drawn later overwrites
 * earlier pixels where cells overlap.
 */
#include "effect_pictures.h"

#include "field_pictures.h"
#include "sky_world.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr std::uint32_t KEY_GREEN = 0xff00ff00;  // drawn transparent
constexpr float PI = std::numbers::pi_v<float>;
constexpr int SHEET_SIZE = 256;

std::uint32_t Rgb(float r, float g, float b) {
    // Clamps to 0..1 and rounds to the nearest byte; 0.5 gives 128.
    const auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return 0xff000000u | byte(r) << 16 | byte(g) << 8 | byte(b);
}

// Fills a w × h cell at (x0, y0) from a shade function of the cell's centred coordinates
// (-1..1 across); a shade at or below 0.02 is left transparent.
template <class Shade>
void DrawCell(Picture& p, int x0, int y0, int w, int h, float r, float g, float b, Shade shade) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Samples at pixel centres; in a 32-wide cell, x = 0 gives u = −0.969 and x = 31 gives
            // +0.969.
            const float u = (x + 0.5f) / w * 2.0f - 1.0f, v = (y + 0.5f) / h * 2.0f - 1.0f;
            const float s = std::clamp(shade(u, v), 0.0f, 1.0f);
            // The colour scales with s, so faint edges darken, and shade at or below 0.02 becomes
            // key green.
            p.Put(x0 + x, y0 + y, s > 0.02f ? Rgb(r * s, g * s, b * s) : KEY_GREEN);
        }
    }
}

// 1 at distance `at` from the centre, falling to 0 `width` either side.
float Band(float d, float at, float width) { return std::max(0.0f, 1.0f - std::fabs(d - at) / width); }
float Dist(float u, float v) { return std::sqrt(u * u + v * v); }

void DrawDust(Picture& p) {
    for (int f = 0; f < 4; ++f) {
        // Four 32-pixel frames along row 32. Each grows (size 0.55 to 0.91) and fades (strength
        // 0.9 to 0.36).
        const float size = 0.55f + 0.12f * f, strength = 0.9f - 0.18f * f;
        DrawCell(p, 32 * f, 32, 32, 32, 0.8f, 0.72f, 0.6f, [&](float u, float v) {
            // The sine of the angle gives five bumps round the rim, shifted a little each frame.
            const float lumps = 0.12f * std::sin(5.0f * std::atan2(v, u) + f);
            return (1.0f - Dist(u, v) / (size + lumps)) * 1.6f * strength;
        });
    }
}

void DrawFlashes(Picture& p) {
    for (int f = 0; f < 4; ++f) {
        // Each frame turns the rays 22.5° further and lets them reach farther, from 0.6 to 0.96.
        const float turn = f * PI / 8.0f, reach = 0.6f + 0.12f * f;
        DrawCell(p, 16 * f, 112, 16, 16, 1.0f, 1.0f, 0.85f, [&](float u, float v) {
            const float a = std::atan2(v, u) + turn, d = Dist(u, v);
            // |cos 2a| to the 8th power peaks four times round the circle, giving four narrow
            // spikes.
            const float rays = std::pow(std::fabs(std::cos(2.0f * a)), 8.0f);
            return std::max(1.0f - d / 0.35f, rays * (1.0f - d / reach));
        });
        DrawCell(p, 16 * f, 232, 16, 16, 1.0f, 0.8f, 0.4f, [&](float u, float v) {
            // The second set on row 232 is a ring that widens from 0.25 to 0.85. Its six bright
            // spots come from |cos 3a|, and frame 0 adds a solid core.
            const float d = Dist(u, v), ring = 0.25f + 0.2f * f;
            const float dots = std::pow(std::fabs(std::cos(3.0f * std::atan2(v, u))), 4.0f);
            return std::max(Band(d, ring, 0.18f) * (0.4f + 0.6f * dots), f == 0 ? 1.0f - d / 0.3f : 0.0f);
        });
    }
}

void DrawLeaves(Picture& p) {
    for (int i = 0; i < 16; ++i) {
        // Sixteen leaves turned in 22.5° steps through a full turn, laid out as two rows of eight
        // at y 224 and 240.
        const float a = i * PI / 8.0f, c = std::cos(a), s = std::sin(a);
        DrawCell(p, 128 + 16 * (i % 8), 224 + 16 * (i / 8), 16, 16, 0.35f, 0.75f, 0.2f, [&](float u, float v) {
            const float along = u * c + v * s, across = -u * s + v * c;
            // The half-width is 0.38 at the middle and shrinks to 0 at along = ±0.9, since 0.81 =
            // 0.9².
            const float half = 0.38f * (1.0f - along * along / 0.81f);  // pointed at both ends
            if (std::fabs(along) > 0.9f || std::fabs(across) > half) return 0.0f;
            return std::fabs(across) < 0.07f ? 0.55f : 1.0f - 0.4f * std::fabs(across);  // the midrib darker
        });
    }
}

void DrawWhirlpool(Picture& p) {
    DrawCell(p, 192, 128, 32, 32, 0.7f, 0.85f, 1.0f, [](float u, float v) {
        const float d = Dist(u, v);
        if (d > 1.0f) return 0.0f;
        // Three arms twist by 7 radians per unit of distance. The 0.15 floor keeps the whole disc
        // opaque inside d = 1, because it stays above the 0.02 cut.
        const float arms = 0.5f + 0.5f * std::cos(3.0f * std::atan2(v, u) + 7.0f * d);
        return arms * (1.0f - d) * 1.5f + 0.15f;
    });
}

void DrawMarks(Picture& p) {
    // The pulsing arrow pointing down, bobbing one pixel a frame.
    for (int f = 0; f < 4; ++f) {
        // Drops of 0, 0.12, 0.24 and 0.12 move down and back. In a 16-pixel cell v spans 2, so
        // 0.12 is about one pixel (8 × 0.12 = 0.96).
        const float drop = 0.12f * (f < 3 ? f : 1);
        DrawCell(p, 64 + 16 * f, 144, 16, 16, 1.0f, 0.9f, 0.2f, [&](float u, float v) {
            v -= drop;
            const bool shaft = std::fabs(u) < 0.22f && v > -0.9f && v < 0.05f;
            // The head narrows from 0.7 half-width at v 0.05 to 0 at v 0.75; because v grows
            // downward, it points down.
            const bool head = v >= 0.05f && v < 0.75f && std::fabs(u) < 0.75f - v;
            return shaft || head ? 1.0f : 0.0f;
        });
    }
    // The signs: letters of the pixel font at twice their size, centred in 16 × 16.
    const struct {
        int x, y;
        const char* text;
        std::uint32_t colour;
    } signs[] = {{240, 32, "Z", 0xff80c0ff}, {224, 32, "!", 0xffffe040}, {208, 32, "?", 0xffffffff}, {208, 48, "!", 0xffff6040}};
    for (const auto& s : signs) {
        // Each sign's cell is cleared to key green first, so only the letter's pixels are opaque.
        p.Fill(s.x, s.y, 16, 16, KEY_GREEN);
        DrawPixelText(p, s.text, s.x + 3, s.y + 1, 2, s.colour);
    }
    // The lock-on corners: a small diamond whose core pulses.
    for (int f = 0; f < 4; ++f) {
        // The core's shade moves between 0.5 and 1 across the frames; the inner diamond (d < 0.45)
        // stays at full brightness.
        const float core = 0.5f + 0.5f * std::fabs(std::sin(f * PI / 4.0f + 0.4f));
        DrawCell(p, 64 + 8 * f, 160, 8, 8, 1.0f, 1.0f, 1.0f, [&](float u, float v) {
            const float d = std::fabs(u) + std::fabs(v);
            return d < 0.9f ? (d < 0.45f ? 1.0f : core) : 0.0f;
        });
    }
}

void DrawBlast(Picture& p) {
    for (int f = 0; f < 4; ++f) {
        // Frames at x 128 to 224 on row 0 grow from 0.45 to 0.96 and cool: green falls from 0.9 to
        // 0.69 and blue from 0.15 to 0.06.
        const float size = 0.45f + 0.17f * f, heat = 1.0f - 0.2f * f;
        DrawCell(p, 128 + 32 * f, 0, 32, 32, 1.0f, 0.55f + 0.35f * heat, 0.15f * heat, [&](float u, float v) {
            const float flames = 0.15f * std::sin(7.0f * std::atan2(v, u) + 2.0f * f);
            return (1.0f - Dist(u, v) / (size + flames)) * 2.0f;
        });
    }
}

Picture MakeSlot7Sheet() {
    // Starting from key green makes every undrawn area of the sheet transparent.
    Picture sheet(SHEET_SIZE, SHEET_SIZE, KEY_GREEN);
    // The flat ring: a bright band near the rim.
    DrawCell(sheet, 0, 192, 64, 64, 0.8f, 0.95f, 1.0f, [](float u, float v) { return Band(Dist(u, v), 0.85f, 0.12f); });
    // The puff: a soft round cloud.
    DrawCell(sheet, 64, 192, 64, 64, 1.0f, 1.0f, 1.0f, [](float u, float v) {
        const float lumps = 0.1f * std::sin(6.0f * std::atan2(v, u));
        return (1.0f - Dist(u, v) / (0.8f + lumps)) * 1.5f;
    });
    // The rain splashes: a crown of drops rising from the bottom, seen from the top down as the
    // record grows.
    for (int k = 0; k < 2; ++k) {
        DrawCell(sheet, 128 + 32 * k, 192, 32, 64, 0.75f, 0.85f, 1.0f, [&](float u, float v) {
            float s = 0.0f;
            for (int d = -2; d <= 2; ++d) {
                // A drop thrown from the bottom's middle to (tx, ty), a round bead at its end.
                const float tx = d * (0.36f + 0.06f * k), ty = -0.55f + 0.12f * std::fabs(d) + 0.1f * k;
                // t runs from 0 at the cell's bottom (v = 1) to 1 at the drop's end ty. The
                // streak's x slides from 0 to tx with t and is cut off above ty.
                const float t = std::clamp((1.0f - v) / (1.0f - ty), 0.0f, 1.0f);
                const float streak = std::max(0.0f, 1.0f - std::fabs(u - tx * t) / 0.07f) * t * (v >= ty ? 1.0f : 0.0f);
                const float bead = 1.0f - Dist((u - tx) / 0.14f, (v - ty) / 0.07f);
                s = std::max({s, streak * 0.7f, bead});
            }
            return s;
        });
    }
    // The sparkles of the coloured light: a four-rayed star, and two small ones.
    const auto star = [](float sharp) {
        return [sharp](float u, float v) {
            const float d = Dist(u, v);
            // The rays form a cross along the axes, narrower for larger sharp; they fade with
            // distance while the core is solid within 0.3.
            const float rays = std::max(std::max(0.0f, 1.0f - std::fabs(u) * sharp), std::max(0.0f, 1.0f - std::fabs(v) * sharp));
            return std::max(1.0f - d / 0.3f, rays * (1.0f - d));
        };
    };
    DrawCell(sheet, 0, 0, 48, 48, 1.0f, 1.0f, 0.9f, star(6.0f));
    DrawCell(sheet, 144, 48, 32, 32, 0.9f, 1.0f, 0.8f, star(5.0f));
    DrawCell(sheet, 176, 48, 32, 32, 1.0f, 0.9f, 1.0f, star(4.0f));
    // The field and sky code draws after the generic cells, so their pictures win wherever cells
    // overlap.
    DrawFieldSlot7Pictures(sheet);
    DrawSkySlot7Pictures(sheet);
    return sheet;
}

Picture MakeTelescopeMask() {
    // The mask starts black. Its right half holds the eyepiece: transparent inside radius 58 and a
    // grey rim from 58 to 61.
    Picture mask(SHEET_SIZE, 128, 0xff000000);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const float d = Dist(x + 0.5f - 64.0f, y + 0.5f - 64.0f);
            if (d < 58.0f) mask.Put(128 + x, y, KEY_GREEN);
            else if (d < 61.0f) mask.Put(128 + x, y, 0xff303030);  // the tube's rim
        }
    }
    DrawSkySlot6Pictures(mask);
    return mask;
}

}  // namespace

void DrawEffectSheetPictures(Picture& sheet) {
    DrawDust(sheet);
    DrawFlashes(sheet);
    DrawLeaves(sheet);
    DrawWhirlpool(sheet);
    DrawMarks(sheet);
    DrawBlast(sheet);
}

bool WriteEffectPictures(const std::filesystem::path& folder) {
    const std::filesystem::path common = folder / "common";
    // The && skips writing the telescope mask if the first picture fails to write.
    return WritePicture(common / "effect2.bmp", MakeSlot7Sheet()) && WritePicture(common / "telescope.bmp", MakeTelescopeMask());
}
