/*
 * Builds the two bomb meshes from spheres and capped tubes and paints the shading strips those
 * meshes sample. Model collects vertices and 16-bit indices. Its Add method bakes the lighting
 * into each vertex's texture u, so a shade picks a column of a strip, and it uses the strip's
 * middle row as v. The rows drawn by DrawBombStrips must therefore match the rows Add points at.
 * WriteBombModels lays out a mesh file in a static memory block through MCB, stores one Bomb model
 * per item, saves the file, and releases it whether or not the save worked.
 */
#include "bomb_models.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "file_written.h"
#include "models_build.h"
#include "system/tools/geometry_vector.h"
#include "typesafeprocess/p_system/mcb.h"
#include "xgy/mesh.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int SHEET = 64;
constexpr float BODY_RADIUS = 0.25f;

enum Strip { BODY, CAP, FUSE, BAND };

struct Rgb {
    float r, g, b;
};
// Shadow, middle and highlight of each strip.
constexpr Rgb kStrips[BOMB_STRIP_NUM][3] = {
    {{10, 12, 30}, {40, 52, 115}, {205, 215, 255}},    // body: dark blue
    {{45, 45, 50}, {160, 160, 168}, {245, 245, 245}},  // cap: grey metal
    {{60, 40, 20}, {160, 120, 70}, {235, 210, 160}},   // fuse: cord
    {{70, 10, 10}, {210, 40, 40}, {255, 190, 190}},    // band: red
};

// The arena MCB hands the mesh file's memory out of: 1 << 17 = 131072 bytes, aligned to the MCB
// unit so its first block is usable.
alignas(MCB_UNIT_SIZE) std::byte g_bombMemory[1u << 17];

// Mixes each channel at t and clamps it to 0..255, then packs the result opaque as 0xFFRRGGBB; for
// example, t = 0.5 between red 10 and 40 gives 25.
std::uint32_t Lerp(const Rgb& a, const Rgb& b, float t) {
    const auto c = [t](float x, float y) { return static_cast<std::uint32_t>(std::clamp(x + (y - x) * t, 0.0f, 255.0f)); };
    return 0xFF000000u | c(a.r, b.r) << 16 | c(a.g, b.g) << 8 | c(a.b, b.b);
}

// The brightness of a surface turned toward n: a dim ambient, the light from above at the front
// left, and a small highlight.
float Shade(Vector3 n) {
    // d is the cosine between the normal and the light. A normal facing the light gives 0.12 + 0.7
    // + 0.5 = 1.32, which clamps to 1; one facing away keeps only the 0.12 ambient.
    const Vector3 light = Normalized({-0.4f, 1.0f, -0.6f});
    const float d = std::max(0.0f, Dot3(n, light));
    return std::clamp(0.12f + 0.7f * d + 0.5f * std::pow(d, 12.0f), 0.0f, 1.0f);
}

struct Model {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;

    int Add(Vector3 p, Vector3 n, Strip strip) {
        MeshVertex v;
        v.position = p;
        v.normal = n;
        v.color = 0xFFFFFFFF;
        // Maps shade 0 to the centre of column 0 (0.5/64) and shade 1 to the centre of column 63
        // (63.5/64), so sampling never bleeds past the strip's ends.
        v.u = (0.5f + Shade(n) * (SHEET - 1.0f)) / SHEET;
        // Points at the middle of the strip's four rows; for the body that is row 48 + 2 = 50,
        // giving 50/64, the line between rows 49 and 50.
        v.v = (BOMB_STRIP_FIRST_ROW + strip * BOMB_STRIP_ROWS + BOMB_STRIP_ROWS / 2.0f) / SHEET;
        vertices.push_back(v);
        // Returns the new vertex's index, which Triangle and the builders below use to refer to
        // it.
        return static_cast<int>(vertices.size()) - 1;
    }
    // A triangle wound so that it faces the way of `outward` (the drawers cull one winding).
    void Triangle(int a, int b, int c, Vector3 outward) {
        // The cross product follows the order a, b, c. If it points against `outward`, swapping b
        // and c flips the winding, so callers can pass corners in any order.
        const Vector3 n = Cross3(vertices[b].position - vertices[a].position, vertices[c].position - vertices[a].position);
        if (Dot3(n, outward) < 0.0f) std::swap(b, c);
        for (int i : {a, b, c}) indices.push_back(static_cast<std::uint16_t>(i));
    }
    // Lays out a (stacks + 1) × (slices + 1) grid running from the top pole (phi 0, normal +y) to
    // the bottom pole. The column at i = slices repeats i = 0, so the seam quad has its own
    // vertices. The bomb's 18 × 12 sphere makes 247 vertices.
    void Sphere(Vector3 centre, float radius, Strip strip, int slices, int stacks) {
        const int first = static_cast<int>(vertices.size());
        for (int j = 0; j <= stacks; ++j) {
            const float phi = kPi * static_cast<float>(j) / static_cast<float>(stacks);
            for (int i = 0; i <= slices; ++i) {
                const float theta = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(slices);
                const Vector3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
                Add(centre + n * radius, n, strip);
            }
        }
        for (int j = 0; j < stacks; ++j) {
            for (int i = 0; i < slices; ++i) {
                const int a = first + j * (slices + 1) + i, b = a + slices + 1;
                // The quad's outward direction is the sum of the normals at its opposite corners a
                // and b + 1.
                const Vector3 out = vertices[a].normal + vertices[b + 1].normal;
                // In the first row every vertex sits at the top pole, so a and a + 1 coincide and
                // that triangle would be degenerate; the last row's b and b + 1 coincide at the
                // bottom pole in the same way.
                if (j > 0) Triangle(a, b, a + 1, out);
                if (j < stacks - 1) Triangle(a + 1, b, b + 1, out);
            }
        }
    }
    // A closed tube from a to b.
    void Tube(Vector3 a, Vector3 b, float radius, Strip strip, int segments) {
        // side is a unit vector perpendicular to the axis. The reference switches to x when the
        // axis is within about 25° of y, because a cross product with a nearly parallel vector
        // would be close to zero.
        const Vector3 axis = Normalized(b - a);
        const Vector3 side = Normalized(Cross3(axis, std::fabs(axis.y) < 0.9f ? Vector3{0, 1, 0} : Vector3{1, 0, 0}));
        // side and axis are perpendicular unit vectors, so up is already unit length and the three
        // form the tube's frame.
        const Vector3 up = Cross3(side, axis);
        const int first = static_cast<int>(vertices.size());
        // Pairs are interleaved, so vertex k lies at end a and vertex k + 1 at end b. The last
        // pair repeats the first to close the seam.
        for (int i = 0; i <= segments; ++i) {
            const float t = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
            const Vector3 n = side * std::cos(t) + up * std::sin(t);
            Add(a + n * radius, n, strip);
            Add(b + n * radius, n, strip);
        }
        for (int i = 0; i < segments; ++i) {
            const int k = first + 2 * i;
            const Vector3 out = vertices[k].normal + vertices[k + 2].normal;
            Triangle(k, k + 1, k + 2, out);
            Triangle(k + 2, k + 1, k + 3, out);
        }
        // Each cap gets its own centre and ring, all with the flat normal dir, so the caps shade
        // flat and apart from the rounded side; the ring wraps with % because it has no seam copy.
        for (const auto& [end, dir] : {std::pair{a, axis * -1.0f}, std::pair{b, axis}}) {
            const int centre = Add(end, dir, strip);
            const int ring = static_cast<int>(vertices.size());
            for (int i = 0; i < segments; ++i) {
                const float t = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
                Add(end + (side * std::cos(t) + up * std::sin(t)) * radius, dir, strip);
            }
            for (int i = 0; i < segments; ++i) Triangle(centre, ring + i, ring + (i + 1) % segments, dir);
        }
    }
};

Model Bomb(bool band) {
    Model m;
    // The sphere's centre sits at y = 0.25, so the body spans y 0 to 0.5 and stands on the origin.
    m.Sphere({0, BODY_RADIUS, 0}, BODY_RADIUS, BODY, 18, 12);
    m.Tube({0, 0.46f, 0}, {0, 0.54f, 0}, 0.085f, CAP, 10);
    m.Tube({0, 0.53f, 0}, {-0.04f, 0.6f, 0}, 0.022f, FUSE, 6);
    m.Tube({-0.04f, 0.6f, 0}, {-0.08f, 0.65f, 0}, 0.02f, FUSE, 6);
    // The band is 0.008 wider than the body's radius and runs from y 0.2 to 0.3 around the
    // equator, so it shows just outside the sphere.
    if (band) m.Tube({0, BODY_RADIUS - 0.05f, 0}, {0, BODY_RADIUS + 0.05f, 0}, BODY_RADIUS + 0.008f, BAND, 18);
    return m;
}

}  // namespace

// Rows 48 to 63 are written, so size must be at least 64 and pixels must hold size × size entries.
void DrawBombStrips(std::vector<std::uint32_t>& pixels, int size) {
    for (int s = 0; s < BOMB_STRIP_NUM; ++s) {
        for (int x = 0; x < size; ++x) {
            // The first 70% of the width mixes shadow into middle, the rest middle into highlight.
            // With size 64, x = 44 gives t ≈ 0.698, still in the first part; x = 45 gives t ≈
            // 0.714, which is 0.048 of the way into the second part.
            const float t = static_cast<float>(x) / static_cast<float>(size - 1);
            const std::uint32_t colour =
                t < 0.7f ? Lerp(kStrips[s][0], kStrips[s][1], t / 0.7f) : Lerp(kStrips[s][1], kStrips[s][2], (t - 0.7f) / 0.3f);
            // The same colour fills every row of the strip, so any v inside it samples the same
            // shade column.
            for (int r = 0; r < BOMB_STRIP_ROWS; ++r) {
                const int y = BOMB_STRIP_FIRST_ROW + s * BOMB_STRIP_ROWS + r;
                pixels[static_cast<std::size_t>(y * size + x)] = colour;
            }
        }
    }
}

bool WriteBombModels(const std::filesystem::path& folder) {
    MCB mcb;
    mcb.Init(g_bombMemory, g_bombMemory + sizeof g_bombMemory, 7, 7, 7, 7);
    const std::filesystem::path path = folder / BOMB_MESH_FILE_NAME;
    MeshFile bombs;
    // Create reports how many items it made; anything short of both items counts as failure.
    bool ok = bombs.Create(BOMB_MESH_ITEM_NUM, mcb) == BOMB_MESH_ITEM_NUM;
    for (int i = 0; ok && i < BOMB_MESH_ITEM_NUM; ++i) {
        // Item 0 is the plain bomb; item 1 adds the red band.
        const Model m = Bomb(i == 1);
        ok = StoreMeshItem(*bombs.Get(i), m.vertices, m.indices, mcb);
    }
    ok = ok && Saved(SaveMeshFile(bombs, path.string().c_str()), path);
    // Runs even on failure, so the file's memory goes back to mcb every time.
    bombs.Release(mcb);
    return ok;
}
