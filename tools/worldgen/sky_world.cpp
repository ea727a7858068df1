#include "sky_world.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "file_written.h"
#include "ground_build.h"
#include "models_build.h"
#include "pixel_font.h"
#include "system/tools/geometry_vector.h"
#include "typesafeprocess/p_system/mcb.h"
#include "xgy/mesh.h"

namespace {

constexpr std::uint32_t KEY_GREEN = 0xff00ff00;  // drawn transparent
constexpr float PI = std::numbers::pi_v<float>;
constexpr int DOME_SLICES = 24;
constexpr int DOME_STACKS = 12;
constexpr int SKY_PICTURE_SIZE = 128;

alignas(MCB_UNIT_SIZE) std::byte g_memory[1u << 17];

std::uint32_t Colour(float r, float g, float b) {
    const auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return 0xff000000u | byte(r) << 16 | byte(g) << 8 | byte(b);
}
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, float t) {
    const auto channel = [&](int shift) {
        const float x = static_cast<float>(a >> shift & 0xFF), y = static_cast<float>(b >> shift & 0xFF);
        return static_cast<std::uint32_t>(x + (y - x) * std::clamp(t, 0.0f, 1.0f) + 0.5f) << shift;
    };
    return 0xff000000u | channel(16) | channel(8) | channel(0);
}

// Fills a square cell of edge n at (x0, y0) from a function of the distance from its middle and
// the angle round it (the distance 1 at the cell's edge); the function's 0 leaves it transparent.
template <class Paint>
void PaintRound(Picture& p, int x0, int y0, int n, Paint paint) {
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float u = (x + 0.5f) / n * 2.0f - 1.0f, v = (y + 0.5f) / n * 2.0f - 1.0f;
            const std::uint32_t c = paint(std::sqrt(u * u + v * v), std::atan2(v, u));
            p.Put(x0 + x, y0 + y, c != 0 ? c : KEY_GREEN);
        }
    }
}

// An ordered-dither threshold of a pixel (0 to 1): a soft shade becomes a pattern of whole texels,
// since the bitmap's texels are either opaque or transparent.
float Dither(int x, int y) {
    static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (kBayer[y & 3][x & 3] + 0.5f) / 16.0f;
}

struct DomeItem {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;
};

// A sphere of the dome's radius about the origin, its faces turned inward; u from u0 to u1 round
// it, v from 0 at the top to 1 at the bottom.
DomeItem BuildDome(float u0, float u1) {
    DomeItem item;
    const auto point = [](int stack, int slice) {
        const float theta = PI * stack / DOME_STACKS, phi = 2.0f * PI * slice / DOME_SLICES;
        return Vector3{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
    };
    for (int stack = 0; stack <= DOME_STACKS; ++stack) {
        for (int slice = 0; slice <= DOME_SLICES; ++slice) {
            const Vector3 n = point(stack, slice);
            MeshVertex v;
            v.position = {n.x * SKY_DOME_RADIUS, n.y * SKY_DOME_RADIUS, n.z * SKY_DOME_RADIUS};
            v.normal = {-n.x, -n.y, -n.z};
            v.color = 0xFFFFFFFF;
            v.u = u0 + (u1 - u0) * slice / DOME_SLICES;
            v.v = std::clamp(static_cast<float>(stack) / DOME_STACKS, 0.004f, 0.996f);
            item.vertices.push_back(v);
        }
    }
    // Each quad a, b, c, d (down the stack, along the slice) wound so that it faces the middle:
    // clockwise seen from where its normal (the cross product of its first two edges) points.
    const Vector3 a = point(6, 0), b = point(6, 1), c = point(7, 1);
    const bool inward = Dot3(Cross3(b - a, c - a), a) < 0.0f;
    const int row = DOME_SLICES + 1;
    for (int stack = 0; stack < DOME_STACKS; ++stack) {
        for (int slice = 0; slice < DOME_SLICES; ++slice) {
            const int i = stack * row + slice, j = i + 1, k = i + row + 1, l = i + row;
            const int order[6] = {i, j, k, i, k, l};
            const int reverse[6] = {i, l, k, i, k, j};
            for (int x : inward ? order : reverse) item.indices.push_back(static_cast<std::uint16_t>(x));
        }
    }
    return item;
}

// Day on the left half, night on the right; the sky down to the middle row, the ground below.
Picture BuildSkyPicture() {
    Picture p(SKY_PICTURE_SIZE, SKY_PICTURE_SIZE, 0xFF000000);
    const int half = SKY_PICTURE_SIZE / 2;
    for (int y = 0; y < SKY_PICTURE_SIZE; ++y) {
        const float v = (y + 0.5f) / SKY_PICTURE_SIZE;
        const bool sky = v < 0.5f;
        const std::uint32_t day = sky ? Mix(0xFF2A5CB8, 0xFFC4DCF2, v * 2.0f) : Mix(0xFF6E8A5A, 0xFF24341C, (v - 0.5f) * 3.0f);
        const std::uint32_t night = sky ? Mix(0xFF04061A, 0xFF1C2850, v * 2.0f) : Mix(0xFF141C14, 0xFF080C08, (v - 0.5f) * 3.0f);
        for (int x = 0; x < half; ++x) {
            p.Put(x, y, day);
            // A star where a small hash of the texel comes out 0, the sky only.
            const unsigned h = (static_cast<unsigned>(x) * 73856093u) ^ (static_cast<unsigned>(y) * 19349663u);
            p.Put(half + x, y, sky && v < 0.45f && (h % 37u) == 0 ? 0xFFE8E8FF : night);
        }
    }
    return p;
}

}  // namespace

void DrawSkySlot6Pictures(Picture& picture) {
    // The glare disc: a white core with eight rays fading outward (dithered).
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const float u = (x + 0.5f) / 64.0f - 1.0f, v = (y + 0.5f) / 64.0f - 1.0f;
            const float d = std::sqrt(u * u + v * v);
            const float rays = std::pow(std::fabs(std::cos(4.0f * std::atan2(v, u))), 24.0f) * (1.0f - d);
            const float shade = std::max(1.0f - d / 0.45f, rays) + std::max(0.0f, 0.35f - d * 0.35f);
            picture.Put(x, y, shade > Dither(x, y) ? Colour(1.0f, 1.0f, 0.95f) : KEY_GREEN);
        }
    }
}

void DrawSkySlot7Pictures(Picture& sheet) {
    // The sun's glow: warm white fading out.
    PaintRound(sheet, 0, 48, 144, [](float d, float) -> std::uint32_t {
        const float s = 1.0f - d;
        if (s <= 0.02f) return 0;
        return Colour(s * 1.4f, s * 1.3f, s * s * 1.1f);
    });
    // The moon: a pale disc with darker seas.
    PaintRound(sheet, 144, 96, 96, [](float d, float a) -> std::uint32_t {
        if (d > 0.82f) return 0;
        const float seas = 0.12f * (std::sin(3.0f * a + 5.0f * d) > 0.6f ? 1.0f : 0.0f);
        const float edge = d > 0.74f ? 0.15f : 0.0f;
        return Colour(0.86f - seas - edge, 0.88f - seas - edge, 0.95f - seas - edge);
    });
    // The halo: a soft ring.
    PaintRound(sheet, 192, 0, 48, [](float d, float) -> std::uint32_t {
        const float s = 1.0f - std::fabs(d - 0.7f) / 0.3f;
        return s > 0.05f ? Colour(s, s, s) : 0;
    });
    // The lens flares: a ring, a small disc, a wide ring and a soft disc, each of its own colour.
    struct Flare {
        int x, y;
        float r, g, b, at, width;
    };
    const Flare flares[4] = {{192, 192, 1.0f, 0.6f, 0.2f, 0.7f, 0.18f},
                             {224, 192, 0.4f, 1.0f, 0.5f, 0.0f, 0.5f},
                             {224, 224, 0.4f, 0.6f, 1.0f, 0.8f, 0.12f},
                             {192, 224, 0.8f, 0.4f, 1.0f, 0.0f, 0.9f}};
    for (const Flare& f : flares) {
        PaintRound(sheet, f.x, f.y, 32, [&](float d, float) -> std::uint32_t {
            const float s = 1.0f - std::fabs(d - f.at) / f.width;
            return s > 0.05f ? Colour(f.r * s, f.g * s, f.b * s) : 0;
        });
    }
}

void AddSkyGroundPatches(GroundBuilder& ground) {
    ground.BeginPart("lamp_l0", "SF_L0", 0xFF5A6A8A);
    ground.AddFloor(SKY_GROUND_L0.x0, SKY_GROUND_L0.z0, SKY_GROUND_L0.x1, SKY_GROUND_L0.z1, 0.0f);
    ground.BeginPart("lamp_l1", "SF_L1", 0xFF6A7A8A);
    ground.AddFloor(SKY_GROUND_L1.x0, SKY_GROUND_L1.z0, SKY_GROUND_L1.x1, SKY_GROUND_L1.z1, 0.0f);
}

bool WriteSkyWorld(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "common");
    if (!WritePicture(folder / SKY_PICTURE, BuildSkyPicture())) return false;
    MCB mcb;
    mcb.Init(g_memory, g_memory + sizeof g_memory, 8, 8, 8, 8);
    const std::filesystem::path path = folder / SKY_MESH_FILE;
    MeshFile mesh;
    bool ok = mesh.Create(2, mcb) == 2;
    const DomeItem day = BuildDome(0.02f, 0.48f), night = BuildDome(0.52f, 0.98f);
    ok = ok && StoreMeshItem(*mesh.Get(0), day.vertices, day.indices, mcb) &&
         StoreMeshItem(*mesh.Get(1), night.vertices, night.indices, mcb);
    ok = ok && Saved(SaveMeshFile(mesh, path.string().c_str()), path);
    mesh.Release(mcb);
    return ok;
}
