/*
 * Fills the effect items of the resident object mesh file and then lets StoreFieldModels fill the
 * field objects' items before saving. Each chunk of debris is an octahedron scaled to size. Every
 * face gets fresh vertices, a flat normal and one of two stone colours, with its winding fixed by
 * testing the face against the origin. The light column is three rings of vertices whose grey
 * colour fades upward. The file lives in a static arena handed out through MCB and is released
 * whether or not the save worked.
 */
#include "effect_models.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "field_models.h"
#include "field_pictures.h"
#include "file_written.h"
#include "models_build.h"
#include "system/tools/geometry_vector.h"
#include "typesafeprocess/p_system/mcb.h"
#include "xgy/mesh.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int DEBRIS_LARGE_ITEM = 2;
constexpr int DEBRIS_SMALL_ITEM = 10;
constexpr int LIGHT_COLUMN_ITEM = 19;
constexpr std::uint32_t STONE_COLOURS[2] = {0xFFB0A490, 0xFF8A7F6E};
// The middle of the blob-shadow disc at (0, 176) of the 256 × 256 effect sheet.
constexpr float DISC_U = 16.0f / 256.0f;
constexpr float DISC_V = 192.0f / 256.0f;

// The arena MCB hands the object file's memory out of: 1 << 18 = 262144 bytes, aligned to the MCB
// unit.
alignas(MCB_UNIT_SIZE) std::byte g_objectMemory[1u << 18];

using Item = MeshItemLists;

// A chunk: an octahedron squashed and pushed out of shape, every face flat and its own shade, its
// triangles wound clockwise seen from outside.
Item BuildChunk(float size) {
    const Vector3 corners[6] = {{0.55f, 0.05f, 0.1f},  {-0.5f, -0.05f, 0.05f}, {0.05f, 0.38f, -0.08f},
                                {-0.02f, -0.3f, 0.0f}, {0.1f, 0.02f, 0.5f},    {-0.08f, 0.0f, -0.52f}};
    const int faces[8][3] = {{0, 2, 4}, {4, 2, 1}, {1, 2, 5}, {5, 2, 0}, {0, 4, 3}, {4, 1, 3}, {1, 5, 3}, {5, 0, 3}};
    Item chunk;
    for (int f = 0; f < 8; ++f) {
        const Vector3 a = corners[faces[f][0]] * size, b = corners[faces[f][1]] * size, c = corners[faces[f][2]] * size;
        Vector3 normal = Normalized(Cross3(b - a, c - a));
        int i1 = 1, i2 = 2;
        // The corners surround the origin, so a normal pointing toward it (a negative dot with the
        // face's corner sum) is flipped. b and c then swap to match.
        if (Dot3(normal, a + b + c) < 0.0f) {
            normal = normal * -1.0f;
            std::swap(i1, i2);
        }
        const Vector3 p[3] = {a, b, c};
        // Even faces take the lighter stone and odd faces the darker, so neighbouring faces in
        // each half differ.
        const std::uint32_t colour = STONE_COLOURS[f % 2];
        // Every vertex samples the white patch of texture slot 2, which the chunk is drawn with.
        const float u = FIELD_WHITE_U, v = FIELD_WHITE_V;
        // Three new vertices per face keep the shading flat: 8 faces make 24 vertices.
        chunk.Triangle(chunk.Add(p[0], normal, colour, u, v), chunk.Add(p[i1], normal, colour, u, v), chunk.Add(p[i2], normal, colour, u, v));
    }
    return chunk;
}

// The open tube of the light column: rings at y 0, 0.5 and 1 with the brightness 1, 0.45 and 0.
Item BuildLightColumn() {
    constexpr int SEGMENTS = 24;
    constexpr float HEIGHTS[3] = {0.0f, 0.5f, 1.0f};
    constexpr float SHADES[3] = {1.0f, 0.45f, 0.0f};
    Item column;
    for (int ring = 0; ring < 3; ++ring) {
        // Gives levels 255, 114 (0.45 × 255 = 114.75, truncated) and 0.
        const auto level = static_cast<std::uint32_t>(SHADES[ring] * 255.0f);
        const std::uint32_t colour = 0xFF000000u | level << 16 | level << 8 | level;
        // Each ring has 25 vertices, with the last repeating the first at the seam, for 75 in all.
        // The loop below makes 2 × 24 × 2 = 96 triangles.
        for (int s = 0; s <= SEGMENTS; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / SEGMENTS;
            const Vector3 out{std::cos(a), 0.0f, std::sin(a)};
            column.Add(out * 0.5f + Vector3{0.0f, HEIGHTS[ring], 0.0f}, out, colour, DISC_U, DISC_V);
        }
    }
    for (int ring = 0; ring < 2; ++ring) {
        for (int s = 0; s < SEGMENTS; ++s) {
            // a is on the lower ring and b is the same segment one ring up; the two triangles fill
            // the quad between them.
            const int a = ring * (SEGMENTS + 1) + s, b = a + SEGMENTS + 1;
            column.Triangle(a, b, b + 1);
            column.Triangle(a, b + 1, a + 1);
        }
    }
    return column;
}

}  // namespace

bool WriteEffectModels(const std::filesystem::path& folder) {
    MCB mcb;
    mcb.Init(g_objectMemory, g_objectMemory + sizeof g_objectMemory, 7, 7, 7, 7);
    // The common folder must exist before the save can open its file there.
    std::filesystem::create_directories(folder / "common");
    const std::filesystem::path path = folder / OBJECT_MESH_FILE;
    MeshFile objects;
    bool ok = objects.Create(OBJECT_MESH_ITEM_NUM, mcb) == OBJECT_MESH_ITEM_NUM;
    const Item large = BuildChunk(0.3f), small = BuildChunk(0.12f), column = BuildLightColumn();
    // The && chain stops at the first item that fails to store, and a failed Create skips storing
    // altogether.
    ok = ok && StoreMeshItem(*objects.Get(DEBRIS_LARGE_ITEM), large.vertices, large.indices, mcb) &&
         StoreMeshItem(*objects.Get(DEBRIS_SMALL_ITEM), small.vertices, small.indices, mcb) &&
         StoreMeshItem(*objects.Get(LIGHT_COLUMN_ITEM), column.vertices, column.indices, mcb) &&
         StoreFieldModels(objects, mcb);
    ok = ok && Saved(SaveMeshFile(objects, path.string().c_str()), path);
    objects.Release(mcb);
    return ok;
}
