#include "field_models.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "chest_door_models.h"
#include "field_pictures.h"
#include "field_shape.h"
#include "file_written.h"
#include "models_build.h"
#include "system/tools/geometry_vector.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

alignas(MCB_UNIT_SIZE) std::byte g_treeMemory[1u << 18];

// The tuft: seven blades from the foot leaning out, their tips moved along x by the wind.
Shape Grass(float wind) {
    Shape s;
    const std::uint32_t greens[3] = {0xFF3C9A2A, 0xFF58B236, 0xFF2E7F22};
    for (int i = 0; i < 7; ++i) {
        const float a = 2.0f * kPi * i / 7.0f + 0.3f;
        const Vector3 d{std::cos(a), 0.0f, std::sin(a)};
        const Vector3 side{-d.z, 0.0f, d.x};
        const float height = 0.42f + 0.08f * static_cast<float>(i % 3);
        const Vector3 foot = d * 0.06f;
        Vector3 tip = d * 0.22f + Vector3{wind * height, height, 0.0f};
        s.TwoSided(foot + side * 0.05f, foot - side * 0.05f, tip, greens[i % 3]);
    }
    return s;
}

// The fir: a trunk under three cones, whose rings move along x by the wind in proportion to
// their height.
Shape Tree(float wind) {
    Shape s;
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
    constexpr int SEGMENTS = 9;
    constexpr float RADII[5] = {0.55f, 0.78f, 0.72f, 0.45f, 0.0f};
    constexpr float HEIGHTS[5] = {0.0f, 0.3f, 0.7f, 1.0f, 1.15f};
    Shape s;
    Vector3 ring[5][SEGMENTS];
    for (int r = 0; r < 5; ++r) {
        for (int k = 0; k < SEGMENTS; ++k) {
            const float a = 2.0f * kPi * static_cast<float>(k) / SEGMENTS + 0.3f * static_cast<float>(r);
            const float lump = 0.85f + 0.3f * static_cast<float>((k * 7 + r * 5) % 6) / 5.0f;
            ring[r][k] = Vector3{std::cos(a), 0.0f, std::sin(a)} * (RADII[r] * lump * size) + Vector3{0.0f, HEIGHTS[r] * size, 0.0f};
        }
    }
    const std::uint32_t greys[2] = {0xFF8C8478, 0xFF9C9488};
    for (int r = 0; r < 4; ++r) {
        for (int k = 0; k < SEGMENTS; ++k) {
            const Vector3 &a = ring[r][k], &b = ring[r][(k + 1) % SEGMENTS], &c = ring[r + 1][(k + 1) % SEGMENTS], &d = ring[r + 1][k];
            const Vector3 out = (a + b + c + d) * 0.25f - Vector3{0.0f, 0.55f * size, 0.0f};
            s.Triangle(a, b, c, out, greys[(r + k) % 2]);
            if (r < 3) s.Triangle(a, c, d, out, greys[(r + k + 1) % 2]);
        }
    }
    return s;
}

}  // namespace

bool StoreFieldModels(MeshFile& objects, MCB& mcb) {
    struct Entry {
        int item;
        Shape shape;
    };
    const Entry entries[] = {
        {0, WoodenBox()},
        {1, Signboard()},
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
        {27, Disc(0.6f, 0xFF101010)},
    };
    for (const Entry& e : entries)
        if (!e.shape.Store(*objects.Get(e.item), mcb)) return false;
    return StoreChestAndDoorModels(objects, mcb);
}

bool WriteTreeModels(const std::filesystem::path& folder) {
    MCB mcb;
    mcb.Init(g_treeMemory, g_treeMemory + sizeof g_treeMemory, 7, 7, 7, 7);
    const std::filesystem::path path = folder / TREE_MESH_FILE_NAME;
    MeshFile trees;
    bool ok = trees.Create(TREE_MESH_ITEM_NUM, mcb) == TREE_MESH_ITEM_NUM;
    const Shape poses[3] = {Tree(0.0f), Tree(0.12f), Tree(-0.12f)};
    for (int i = 0; i < 3 && ok; ++i) ok = poses[i].Store(*trees.Get(4 + i), mcb);
    ok = ok && Saved(SaveMeshFile(trees, path.string().c_str()), path);
    trees.Release(mcb);
    return ok;
}
