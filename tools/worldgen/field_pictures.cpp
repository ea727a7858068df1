#include "field_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr int SHEET_SIZE = 256;
constexpr std::uint32_t KEY_GREEN = 0xff00ff00;  // drawn transparent

std::uint32_t Rgb(float r, float g, float b) {
    const auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return 0xff000000u | byte(r) << 16 | byte(g) << 8 | byte(b);
}

// A cell painted from a function of its centred coordinates (-1..1) that answers a colour, or 0
// for a transparent texel.
template <class Paint>
void PaintCell(Picture& p, int x0, int y0, int w, int h, Paint paint) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float u = (x + 0.5f) / w * 2.0f - 1.0f, v = (y + 0.5f) / h * 2.0f - 1.0f;
            const std::uint32_t c = paint(u, v);
            p.Put(x0 + x, y0 + y, c != 0 ? c : KEY_GREEN);
        }
    }
}

float Dist(float u, float v) { return std::sqrt(u * u + v * v); }

// A heart: two discs over a point, shaded from the upper left.
std::uint32_t Heart(float u, float v, float r, float g, float b) {
    const float x = u * 1.15f, y = -v * 1.15f + 0.15f;
    const float f = (x * x + y * y - 0.5f);
    const bool inside = f * f * f - x * x * y * y * y < 0.0f;
    if (!inside) return 0;
    const float shade = 0.7f + 0.3f * std::max(0.0f, 1.0f - Dist(u + 0.35f, v + 0.35f));
    return Rgb(r * shade, g * shade, b * shade);
}

void DrawPickUps(Picture& p) {
    // The heart container: a large heart with a golden rim.
    PaintCell(p, 0, 112, 32, 32, [](float u, float v) {
        const std::uint32_t outer = Heart(u, v, 1.0f, 0.8f, 0.2f);
        if (outer == 0) return outer;
        const std::uint32_t inner = Heart(u * 1.3f, v * 1.3f - 0.05f, 1.0f, 0.15f, 0.2f);
        return inner != 0 ? inner : outer;
    });
    PaintCell(p, 32, 112, 32, 32, [](float u, float v) { return Heart(u * 1.2f, v * 1.2f, 1.0f, 0.15f, 0.2f); });
    // Gold: a yellow rhombus gem with a bright facet.
    PaintCell(p, 64, 112, 32, 32, [](float u, float v) -> std::uint32_t {
        const float d = std::fabs(u) * 1.4f + std::fabs(v);
        if (d > 0.9f) return 0;
        const float facet = u < 0.0f && v < 0.0f ? 1.0f : u > 0.0f && v > 0.0f ? 0.6f : 0.8f;
        return Rgb(1.0f * facet, 0.85f * facet, 0.2f * facet);
    });
    // Magic: a green jar with a cork.
    PaintCell(p, 96, 112, 32, 32, [](float u, float v) -> std::uint32_t {
        if (v < -0.55f && v > -0.85f && std::fabs(u) < 0.2f) return Rgb(0.6f, 0.4f, 0.2f);
        if (v >= -0.55f && v < -0.3f && std::fabs(u) < 0.25f) return Rgb(0.3f, 0.8f, 0.35f);
        if (Dist(u, (v - 0.25f) * 1.1f) < 0.6f) {
            const float shade = 0.6f + 0.4f * std::max(0.0f, 1.0f - Dist(u + 0.25f, v));
            return Rgb(0.2f * shade, 0.9f * shade, 0.3f * shade);
        }
        return 0;
    });
    // The bomb: a dark blue ball with a fuse and a spark.
    PaintCell(p, 0, 144, 32, 32, [](float u, float v) -> std::uint32_t {
        if (Dist(u - 0.35f, v + 0.75f) < 0.15f) return Rgb(1.0f, 0.8f, 0.2f);
        if (std::fabs(u - 0.2f - (v + 0.5f) * -0.5f) < 0.08f && v > -0.7f && v < -0.35f) return Rgb(0.8f, 0.7f, 0.5f);
        if (Dist(u, v - 0.15f) < 0.7f) {
            const float shade = 0.4f + 0.6f * std::max(0.0f, 1.0f - Dist(u + 0.3f, v - 0.1f) * 1.2f);
            return Rgb(0.15f * shade, 0.2f * shade, 0.5f * shade);
        }
        return 0;
    });
    p.Fill(240, 240, 16, 16, 0xffffffff);
}

// A bug seen from above along its heading: a dark brown oval with legs, the legs moved in the
// second picture; `side` turns it across the picture for the facings.
std::uint32_t Bug(float u, float v, int facing, int step) {
    float a = u, b = v;
    if (facing == 1 || facing == 3) std::swap(a, b);
    if (facing >= 2) b = -b;
    if (Dist(a * 1.6f, b) < 0.7f) return Rgb(0.35f, 0.2f, 0.1f) + (Dist(a * 1.6f, b + 0.5f) < 0.25f ? 0x101010u : 0u);
    for (int leg = -1; leg <= 1; ++leg) {
        const float y = 0.35f * leg + (step == 0 ? 0.1f : -0.1f) * (leg == 0 ? -1.0f : 1.0f);
        if (std::fabs(b - y) < 0.08f && std::fabs(a) < 0.85f) return Rgb(0.15f, 0.1f, 0.05f);
    }
    return 0;
}

// A butterfly: two pairs of orange wings, wide open in the first picture, narrow in the second.
std::uint32_t Butterfly(float u, float v, int open) {
    const float w = open == 0 ? 1.0f : 0.45f;
    if (std::fabs(u) < 0.08f && std::fabs(v) < 0.6f) return Rgb(0.2f, 0.15f, 0.1f);
    const float x = std::fabs(u) / w;
    if (Dist(x - 0.5f, v + 0.3f) < 0.45f || Dist(x - 0.4f, v - 0.35f) < 0.32f) {
        const bool spot = Dist(x - 0.55f, v + 0.3f) < 0.15f;
        return spot ? Rgb(1.0f, 1.0f, 0.9f) : Rgb(1.0f, 0.55f, 0.1f);
    }
    return 0;
}

Picture MakeDryIceTile() {
    Picture tile(64, 64, 0xff000000);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const float a = 2.0f * PI * x / 64.0f, b = 2.0f * PI * y / 64.0f;
            const float n = 0.5f + 0.2f * std::sin(a + 0.5f * std::sin(b)) + 0.15f * std::sin(2.0f * b + std::cos(a)) +
                            0.1f * std::sin(3.0f * (a + b));
            tile.Put(x, y, Rgb(n, n, n));
        }
    }
    return tile;
}

}  // namespace

void DrawFieldSlot9Pictures(Picture& sheet) {
    for (int facing = 0; facing < 4; ++facing) {
        const int x0 = facing < 2 ? 0 : 32, y0 = facing % 2 == 0 ? 0 : 16;
        for (int step = 0; step < 2; ++step)
            PaintCell(sheet, x0 + 16 * step, y0, 16, 16, [&](float u, float v) { return Bug(u, v, facing, step); });
    }
    for (int open = 0; open < 2; ++open)
        PaintCell(sheet, 128 + 16 * open, 32, 16, 16, [&](float u, float v) { return Butterfly(u, v, open); });
}

void DrawFieldSlot7Pictures(Picture& sheet) {
    // The flame: a soft teardrop, hot at its core.
    PaintCell(sheet, 144, 0, 48, 48, [](float u, float v) -> std::uint32_t {
        const float d = Dist(u * (1.3f + 0.5f * std::max(0.0f, -v)), v * 0.9f);
        const float s = std::clamp(1.0f - d, 0.0f, 1.0f);
        if (s <= 0.02f) return 0;
        return Rgb(s * 1.5f, s * s * 1.2f, s * s * s * 0.8f);
    });
}

bool WriteFieldPictures(const std::filesystem::path& folder) {
    Picture sheet(SHEET_SIZE, SHEET_SIZE, KEY_GREEN);
    DrawPickUps(sheet);
    const std::filesystem::path common = folder / "common";
    return WritePicture(common / "field.bmp", sheet) && WritePicture(common / "dryice.bmp", MakeDryIceTile());
}
