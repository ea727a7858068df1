/*
 * Builds the sample world's field objects and fir trees as flat-shaded triangle meshes. Shape
 * gathers unshared vertices, three per triangle, each carrying its face normal, a colour already
 * lit by a fixed light, and the white patch's texture coordinates, so the vertex colour shows
 * unchanged. Grass, Tree, Rock, Pot and the other makers assemble Shapes from Triangle, Quad, Box
 * and Frustum. StoreFieldModels stores them into chosen items of a mesh file the caller created,
 * while WriteTreeModels creates its own file in a static memory block, fills items 4 to 6 with
 * three wind poses and saves it.
 */
#include "field_models.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "field_pictures.h"
#include "file_written.h"
#include "models_build.h"
#include "system/tools/geometry_vector.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Memory pool for WriteTreeModels' MCB, 1 << 18 = 262144 bytes, aligned to MCB_UNIT_SIZE as the
// MCB requires.
alignas(MCB_UNIT_SIZE) std::byte g_treeMemory[1u << 18];

// A model of flat-shaded triangles, each wound so that (b − a) × (c − a) points outward.
struct Shape {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;

    // The brightness factor s runs from 0.55 for faces turned away from the light to 1.0 for faces
    // facing it. Each channel is scaled and clamped to 255, and alpha is forced opaque. Example:
    // an upward normal gives a dot of about 0.842, so s ≈ 0.929 and a channel of 128 becomes 118
    // after truncation.
    static std::uint32_t Shade(std::uint32_t colour, Vector3 normal) {
        const Vector3 light = Normalized({0.4f, 1.0f, -0.5f});
        const float s = 0.55f + 0.45f * std::max(0.0f, Dot3(normal, light));
        const auto channel = [&](int shift) {
            return static_cast<std::uint32_t>(std::min(255.0f, static_cast<float>((colour >> shift) & 0xFF) * s)) << shift;
        };
        return 0xFF000000u | channel(16) | channel(8) | channel(0);
    }
    // The caller's vertex order does not matter. If the computed normal points against `outward`,
    // b and c are swapped and the normal flipped, so the stored winding always faces outward.
    // Vertices are never shared, so each call appends three vertices and three indices.
    void Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 outward, std::uint32_t colour) {
        Vector3 n = Normalized(Cross3(b - a, c - a));
        if (Dot3(n, outward) < 0.0f) {
            std::swap(b, c);
            n = n * -1.0f;
        }
        const std::uint32_t shaded = Shade(colour, n);
        for (const Vector3& p : {a, b, c}) {
            MeshVertex v;
            v.position = p;
            v.normal = n;
            v.color = shaded;
            v.u = FIELD_WHITE_U;
            v.v = FIELD_WHITE_V;
            indices.push_back(static_cast<std::uint16_t>(vertices.size()));
            vertices.push_back(v);
        }
    }
    // Both sides of a thin triangle.
    void TwoSided(Vector3 a, Vector3 b, Vector3 c, std::uint32_t colour) {
        const Vector3 n = Normalized(Cross3(b - a, c - a));
        Triangle(a, b, c, n, colour);
        Triangle(a, b, c, n * -1.0f, colour);
    }
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward, std::uint32_t colour) {
        Triangle(a, b, c, outward, colour);
        Triangle(a, c, d, outward, colour);
    }
    // Each Quad lists its corners in whatever order is convenient, because Triangle rewinds them
    // against the axis normal passed alongside.
    void Box(Vector3 centre, Vector3 size, std::uint32_t colour) {
        const Vector3 h = size * 0.5f;
        const auto p = [&](float x, float y, float z) { return Vector3{centre.x + x * h.x, centre.y + y * h.y, centre.z + z * h.z}; };
        Quad(p(-1, 1, -1), p(1, 1, -1), p(1, 1, 1), p(-1, 1, 1), {0, 1, 0}, colour);
        Quad(p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1), {0, -1, 0}, colour);
        Quad(p(-1, -1, -1), p(1, -1, -1), p(1, 1, -1), p(-1, 1, -1), {0, 0, -1}, colour);
        Quad(p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), {0, 0, 1}, colour);
        Quad(p(-1, -1, -1), p(-1, 1, -1), p(-1, 1, 1), p(-1, -1, 1), {-1, 0, 0}, colour);
        Quad(p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1), {1, 0, 0}, colour);
    }
    // A frustum about the vertical axis from (x, y0, z) radius r0 to y1 radius r1 (0: a cone),
    // with a cap of its own colour on top when r1 > 0; `lean(y)` shifts the rings along x.
    template <class Lean>
    void Frustum(Vector3 base, float r0, float height, float r1, int segments, std::uint32_t colour, std::uint32_t cap,
                 Lean lean) {
        // The apex or top ring is shifted by lean(y1) and the base ring by lean(base.y), so a lean
        // that grows with height tilts the whole stack. The base is never capped.
        const float y1 = base.y + height;
        const Vector3 top{base.x + lean(y1), y1, base.z};
        for (int s = 0; s < segments; ++s) {
            const float a0 = 2.0f * kPi * s / segments, a1 = 2.0f * kPi * (s + 1) / segments;
            const Vector3 d0{std::cos(a0), 0.0f, std::sin(a0)}, d1{std::cos(a1), 0.0f, std::sin(a1)};
            const Vector3 b0 = Vector3{base.x + lean(base.y), base.y, base.z} + d0 * r0;
            const Vector3 b1 = Vector3{base.x + lean(base.y), base.y, base.z} + d1 * r0;
            const Vector3 t0 = top + d0 * r1, t1 = top + d1 * r1;
            // The side's outward hint is the direction halfway between the segment's two edges.
            const Vector3 out = Normalized(d0 + d1);
            Triangle(b0, b1, t1, out, colour);
            // With r1 == 0 every side triangle meets at the apex, so the second side triangle and
            // the cap are left out.
            if (r1 > 0.0f) {
                Triangle(b0, t1, t0, out, colour);
                Triangle(top, t0, t1, {0, 1, 0}, cap);
            }
        }
    }
    // The same frustum with no lean.
    void Frustum(Vector3 base, float r0, float height, float r1, int segments, std::uint32_t colour, std::uint32_t cap) {
        Frustum(base, r0, height, r1, segments, colour, cap, [](float) { return 0.0f; });
    }

    bool Store(MeshItem& item, MCB& mcb) const { return StoreMeshItem(item, vertices, indices, mcb); }
};

// The tuft: seven blades from the foot leaning out, their tips moved along x by the wind.
Shape Grass(float wind) {
    Shape s;
    const std::uint32_t greens[3] = {0xFF3C9A2A, 0xFF58B236, 0xFF2E7F22};
    for (int i = 0; i < 7; ++i) {
        // Blade i stands at angle 2πi/7 + 0.3. Heights cycle through 0.42, 0.50 and 0.58 by i % 3,
        // and so do the greens.
        const float a = 2.0f * kPi * i / 7.0f + 0.3f;
        const Vector3 d{std::cos(a), 0.0f, std::sin(a)};
        const Vector3 side{-d.z, 0.0f, d.x};
        const float height = 0.42f + 0.08f * static_cast<float>(i % 3);
        const Vector3 foot = d * 0.06f;
        // The wind moves the tip in proportion to the blade's height. For example, wind 0.18 on a
        // 0.58 blade shifts the tip by 0.104 along x.
        Vector3 tip = d * 0.22f + Vector3{wind * height, height, 0.0f};
        s.TwoSided(foot + side * 0.05f, foot - side * 0.05f, tip, greens[i % 3]);
    }
    return s;
}

// The fir: a trunk under three cones, whose rings move along x by the wind in proportion to
// their height.
Shape Tree(float wind) {
    Shape s;
    // The lean grows with the square of the height, so the trunk's foot stays put. The top cone's
    // apex at y = 3.2 with wind 0.12 moves about 0.123.
    const auto lean = [wind](float y) { return wind * y * y / 10.0f; };
    s.Frustum({0, 0, 0}, 0.22f, 0.9f, 0.16f, 8, 0xFF6B4423, 0xFF5A3A1E, lean);
    s.Frustum({0, 0.6f, 0}, 1.2f, 1.2f, 0.0f, 10, 0xFF2F7D32, 0, lean);
    s.Frustum({0, 1.3f, 0}, 0.95f, 1.1f, 0.0f, 10, 0xFF388E3C, 0, lean);
    s.Frustum({0, 2.1f, 0}, 0.7f, 1.1f, 0.0f, 10, 0xFF43A047, 0, lean);
    return s;
}

Shape Gravestone() {
    Shape s;
    s.Box({0, 0.08f, 0}, {0.75f, 0.16f, 0.4f}, 0xFF8A8A80);
    s.Box({0, 0.5f, 0}, {0.55f, 0.7f, 0.18f}, 0xFF9E9E96);
    s.Box({0, 0.88f, 0}, {0.4f, 0.06f, 0.18f}, 0xFF9E9E96);
    s.Box({0, 0.5f, -0.1f}, {0.06f, 0.3f, 0.02f}, 0xFF5C5C56);   // a cross cut into its face
    s.Box({0, 0.55f, -0.1f}, {0.22f, 0.06f, 0.02f}, 0xFF5C5C56);
    return s;
}

Shape Crater() {
    Shape s;
    s.Frustum({0, 0, 0}, 0.8f, 0.45f, 0.35f, 12, 0xFF7A5A3A, 0xFF3A1A0A);
    s.Frustum({0, 0.45f, 0}, 0.3f, 0.01f, 0.3f, 12, 0xFFFF6A1A, 0xFFFF8A2A);
    return s;
}

Shape Box(Vector3 size, std::uint32_t colour) {
    Shape s;
    s.Box({0, size.y / 2, 0}, size, colour);
    return s;
}

Shape Disc(float radius, std::uint32_t colour) {
    Shape s;
    s.Frustum({0, 0, 0}, radius, 0.02f, radius, 12, colour, colour);
    return s;
}

// A wooden crate 0.6 across: boards between darker corner posts and bands.
Shape WoodenBox() {
    Shape s;
    s.Box({0, 0.3f, 0}, {0.6f, 0.6f, 0.6f}, 0xFFA0703A);
    for (float x : {-0.27f, 0.27f})
        for (float z : {-0.27f, 0.27f}) s.Box({x, 0.3f, z}, {0.08f, 0.6f, 0.08f}, 0xFF6A4622);
    for (float y : {0.04f, 0.56f}) s.Box({0, y, 0}, {0.62f, 0.08f, 0.62f}, 0xFF6A4622);
    return s;
}

// A clay pot: a narrow foot, a round belly, a neck and a flared lip round a dark mouth.
Shape Pot() {
    Shape s;
    s.Frustum({0, 0, 0}, 0.15f, 0.08f, 0.24f, 12, 0xFFB5651D, 0xFFB5651D);
    s.Frustum({0, 0.08f, 0}, 0.24f, 0.14f, 0.29f, 12, 0xFFC0702A, 0xFFC0702A);
    s.Frustum({0, 0.22f, 0}, 0.29f, 0.16f, 0.16f, 12, 0xFFA0561A, 0xFFA0561A);
    s.Frustum({0, 0.38f, 0}, 0.16f, 0.06f, 0.13f, 12, 0xFF8E4C18, 0xFF8E4C18);
    s.Frustum({0, 0.44f, 0}, 0.13f, 0.05f, 0.18f, 12, 0xFFB5651D, 0xFF2A160A);
    return s;
}

Shape Signboard() {
    Shape s;
    s.Box({0, 0.4f, 0}, {0.1f, 0.8f, 0.1f}, 0xFF7A5230);
    s.Box({0, 0.9f, 0}, {0.8f, 0.45f, 0.06f}, 0xFFA87A48);
    return s;
}

// A boulder: rings of a lumpy lathe (the lumps fixed by a small hash), flat faces shaded apart.
Shape Rock(float size) {
    // Ring 4 has radius 0, so it collapses to a single apex at 1.15 × size; the bottom ring is
    // left open.
    constexpr int SEGMENTS = 9;
    constexpr float RADII[5] = {0.55f, 0.78f, 0.72f, 0.45f, 0.0f};
    constexpr float HEIGHTS[5] = {0.0f, 0.3f, 0.7f, 1.0f, 1.15f};
    Shape s;
    Vector3 ring[5][SEGMENTS];
    for (int r = 0; r < 5; ++r) {
        for (int k = 0; k < SEGMENTS; ++k) {
            // Each ring is turned a further 0.3 rad. The lump factor (7k + 5r) % 6 ranges from
            // 0.85 to 1.15; for example, k = 1, r = 0 gives 0.91.
            const float a = 2.0f * kPi * static_cast<float>(k) / SEGMENTS + 0.3f * static_cast<float>(r);
            const float lump = 0.85f + 0.3f * static_cast<float>((k * 7 + r * 5) % 6) / 5.0f;
            ring[r][k] = Vector3{std::cos(a), 0.0f, std::sin(a)} * (RADII[r] * lump * size) + Vector3{0.0f, HEIGHTS[r] * size, 0.0f};
        }
    }
    const std::uint32_t greys[2] = {0xFF8C8478, 0xFF9C9488};
    for (int r = 0; r < 4; ++r) {
        for (int k = 0; k < SEGMENTS; ++k) {
            const Vector3 &a = ring[r][k], &b = ring[r][(k + 1) % SEGMENTS], &c = ring[r + 1][(k + 1) % SEGMENTS], &d = ring[r + 1][k];
            // The hint points from a point inside the rock, at 0.55 × size height, to the quad's
            // centre, so each face is wound away from the core.
            const Vector3 out = (a + b + c + d) * 0.25f - Vector3{0.0f, 0.55f * size, 0.0f};
            s.Triangle(a, b, c, out, greys[(r + k) % 2]);
            // On the top band, c and d are both the apex, so the second triangle would be
            // degenerate and is skipped.
            if (r < 3) s.Triangle(a, c, d, out, greys[(r + k + 1) % 2]);
        }
    }
    return s;
}

}  // namespace

// Each item listed must exist in `objects`. Items 2, 10 and 19 are not touched here. On the first
// failed store the function returns false, leaving the earlier items filled.
bool StoreFieldModels(MeshFile& objects, MCB& mcb) {
    struct Entry {
        int item;
        Shape shape;
    };
    const Entry entries[] = {
        {0, WoodenBox()},
        {1, Signboard()},
        {3, Box({0.8f, 0.5f, 0.55f}, 0xFF8B5A2B)},
        {4, Box({0.8f, 0.12f, 0.55f}, 0xFFC8A030)},
        {5, Pot()},
        {6, Grass(0.0f)},
        {7, Grass(0.18f)},
        {8, Grass(-0.18f)},
        {9, Rock(1.0f)},
        {11, Rock(0.95f)},
        {12, Rock(0.3f)},
        {13, Rock(0.8f)},
        {14, Rock(0.6f)},
        {15, Disc(0.35f, 0xFFC04040)},
        {16, Disc(0.5f, 0xFF707070)},
        {17, Gravestone()},
        {18, Disc(0.35f, 0xFF4040C0)},
        {20, Box({0.6f, 1.8f, 0.1f}, 0xFF7A4A20)},
        {21, Box({0.6f, 1.8f, 0.1f}, 0xFF7A4A20)},
        {22, Crater()},
        {23, Disc(0.4f, 0xFFFFF080)},
        {24, Box({0.6f, 1.8f, 0.1f}, 0xFF6A6A6A)},
        {25, Box({0.6f, 1.8f, 0.1f}, 0xFF6A6A6A)},
        {26, Box({1.4f, 2.0f, 0.2f}, 0xFF505050)},
        {27, Disc(0.6f, 0xFF101010)},
    };
    // Every Shape is built before any store, when `entries` is initialised.
    for (const Entry& e : entries)
        if (!e.shape.Store(*objects.Get(e.item), mcb)) return false;
    return true;
}

bool WriteTreeModels(const std::filesystem::path& folder) {
    MCB mcb;
    mcb.Init(g_treeMemory, g_treeMemory + sizeof g_treeMemory, 7, 7, 7, 7);
    const std::filesystem::path path = folder / TREE_MESH_FILE_NAME;
    MeshFile trees;
    // If Create falls short, the loop and the save are skipped, and the file is still released.
    bool ok = trees.Create(TREE_MESH_ITEM_NUM, mcb) == TREE_MESH_ITEM_NUM;
    const Shape poses[3] = {Tree(0.0f), Tree(0.12f), Tree(-0.12f)};
    // Items 4 to 6 hold the still, right-leaning and left-leaning poses; items 0 to 3 are created
    // but stay empty.
    for (int i = 0; i < 3 && ok; ++i) ok = poses[i].Store(*trees.Get(4 + i), mcb);
    ok = ok && Saved(SaveMeshFile(trees, path.string().c_str()), path);
    // Released whether or not the save succeeded, so the static pool is not left holding the file.
    trees.Release(mcb);
    return ok;
}
