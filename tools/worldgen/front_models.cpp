#include "front_models.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "file_written.h"
#include "models_build.h"
#include "typesafeprocess/p_system/mcb.h"
#include "system/tools/geometry_vector.h"
#include "xgy/keyfile.h"
#include "xgy/mesh.h"
#include "xgy/motion_tree.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The memory the sets are built in before they are written.
alignas(MCB_UNIT_SIZE) std::byte g_frontMemory[1u << 20];

// Vertices and triangles of one mesh item; triangles are wound as front faces (clockwise seen
// from the side their vertex normals face).
struct ItemBuilder {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;

    int Add(Vector3 position, Vector3 normal, std::uint32_t colour) {
        MeshVertex vertex;
        vertex.position = position;
        vertex.normal = normal;
        vertex.color = colour;
        vertices.push_back(vertex);
        return static_cast<int>(vertices.size()) - 1;
    }
    void Triangle(int a, int b, int c) {
        const Vector3 pa = vertices[a].position, pb = vertices[b].position, pc = vertices[c].position;
        const Vector3 facing = vertices[a].normal + vertices[b].normal + vertices[c].normal;
        if (Dot3(Cross3(pb - pa, pc - pa), facing) < 0.0f) std::swap(b, c);
        indices.push_back(static_cast<std::uint16_t>(a));
        indices.push_back(static_cast<std::uint16_t>(b));
        indices.push_back(static_cast<std::uint16_t>(c));
    }
    bool Store(MeshItem& item, MCB& mcb) const { return StoreMeshItem(item, vertices, indices, mcb); }
};

// A ring in the xy plane: a torus of the given radii.
ItemBuilder BuildRing(float radius, float tube, std::uint32_t colour) {
    ItemBuilder ring;
    constexpr int SEGMENTS = 40, SIDES = 10;
    for (int s = 0; s <= SEGMENTS; ++s) {
        const float a = 2.0f * kPi * static_cast<float>(s) / SEGMENTS;
        const Vector3 centre{radius * std::cos(a), radius * std::sin(a), 0.0f};
        const Vector3 out{std::cos(a), std::sin(a), 0.0f};
        for (int k = 0; k <= SIDES; ++k) {
            const float b = 2.0f * kPi * static_cast<float>(k) / SIDES;
            const Vector3 normal = out * std::cos(b) + Vector3{0.0f, 0.0f, std::sin(b)};
            ring.Add(centre + normal * tube, normal, colour);
        }
    }
    for (int s = 0; s < SEGMENTS; ++s) {
        for (int k = 0; k < SIDES; ++k) {
            const int a = s * (SIDES + 1) + k, b = a + SIDES + 1;
            ring.Triangle(a, b, b + 1);
            ring.Triangle(a, b + 1, a + 1);
        }
    }
    return ring;
}

// The title emblem: a star of six spikes along the axes, each a four-sided pyramid with flat
// facets shaded light or dark in turn; the spikes reach out of the sphere around it.
ItemBuilder BuildStar(float length, float base) {
    ItemBuilder star;
    const Vector3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int a = 0; a < 6; ++a) {
        const Vector3 axis = axes[a];
        const Vector3 side1 = std::fabs(axis.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
        const Vector3 side2 = Cross3(axis, side1);
        const Vector3 tip = axis * length;
        const Vector3 corners[4] = {side1 * base, side2 * base, side1 * -base, side2 * -base};
        for (int k = 0; k < 4; ++k) {
            const Vector3 p0 = corners[k], p1 = corners[(k + 1) % 4];
            Vector3 normal = Normalized(Cross3(p1 - p0, tip - p0));
            if (Dot3(normal, p0 + p1 + tip) < 0.0f) normal = normal * -1.0f;
            const std::uint32_t colour = (a + k) % 2 == 0 ? 0xFFFFFFFF : 0xFFB8B0C8;
            star.Triangle(star.Add(p0, normal, colour), star.Add(p1, normal, colour), star.Add(tip, normal, colour));
        }
    }
    return star;
}

// The sphere-map pass reads a cell of the sphere-map sheet through the vertices' texture
// coordinates: each vertex looks up the spot of the pictured sphere that faces its normal.
void MapNormalsToSphere(MeshItem& item) {
    for (int i = 0; i < item.nVerticesNum; ++i) {
        MeshVertex& vertex = item.pVertices[i];
        vertex.u = 0.5f + 0.48f * vertex.normal.x;
        vertex.v = 0.5f - 0.48f * vertex.normal.y;
    }
}

bool WriteLogoMesh(const std::string& path, MCB& mcb) {
    // Mesh 0: the "V", two rounded bars meeting at the foot.
    ModelBuilder letter;
    letter.BeginPart("v", 0xFFFFE6A0);
    const Vector3 foot{0.0f, -0.13f, 0.0f};
    letter.AddCapsule({-0.11f, 0.12f, 0.0f}, foot, 0.035f, 0, 12, 3);
    letter.AddCapsule({0.11f, 0.12f, 0.0f}, foot, 0.035f, 0, 12, 3);
    MeshFile letterFile;
    MeshFile logo;
    bool ok = letter.StoreMesh(letterFile, mcb) && logo.Create(2, mcb) == 2 &&
              CopyMeshItem(*logo.Get(0), *letterFile.Get(0), mcb) == 1 &&
              BuildRing(0.2f, 0.022f, 0xFFA8D8FF).Store(*logo.Get(1), mcb);
    if (ok) {
        MapNormalsToSphere(*logo.Get(0));
        MapNormalsToSphere(*logo.Get(1));
    }
    ok = ok && Saved(SaveMeshFile(logo, path.c_str()), path);
    logo.Release(mcb);
    letterFile.Release(mcb);
    return ok;
}

bool WriteLogoTree(const std::string& path) {
    std::int32_t children[1] = {1};
    MotionTreeNode nodes[2];
    nodes[0].pChildren = children;
    nodes[0].nChildNum = 1;
    MotionTree tree;
    tree.pNodes = nodes;
    tree.nItemNum = 2;
    tree.nTopItem = 0;
    return Saved(SaveMotionTree(tree, path.c_str()), path);
}

// Track 0 (the "V", at the model's centre raised by 0.1): one turn about y with a hop; track 1
// (the ring, relative to the "V"): one turn about x.
bool WriteLogoKeys(const std::string& path, MCB& mcb) {
    constexpr int KEY_NUM = 5;
    KeyFile keys;
    bool ok = CreateKeyFile(keys, 2, LOGO_MOTION_LENGTH, mcb) == 1;
    for (int track = 0; ok && track < 2; ++track) ok = keys.pTracks[track].Create(KEY_NUM, mcb) == KEY_NUM;
    for (int k = 0; ok && k < KEY_NUM; ++k) {
        const float share = static_cast<float>(k) / (KEY_NUM - 1);
        const float time = share * LOGO_MOTION_LENGTH;
        MotionKey& letter = *keys.pTracks[0].Get(k);
        letter.time = time;
        letter.translation = {0.0f, 0.1f + 0.04f * std::sin(share * kPi), 0.0f};
        letter.rotation = {0.0f, 2.0f * kPi * share, 0.0f};
        letter.scale = {1.0f, 1.0f, 1.0f};
        MotionKey& ring = *keys.pTracks[1].Get(k);
        ring.time = time;
        ring.translation = {0.0f, 0.0f, 0.0f};
        ring.rotation = {2.0f * kPi * share, 0.0f, 0.0f};
        ring.scale = {1.0f, 1.0f, 1.0f};
    }
    ok = ok && Saved(SaveKeyFile(keys, path.c_str()), path);
    ReleaseKeyFile(keys, mcb);
    return ok;
}

bool WriteTitleMesh(const std::string& path, MCB& mcb) {
    MeshFile title;
    bool ok = title.Create(1, mcb) == 1 && BuildStar(1.15f, 0.22f).Store(*title.Get(0), mcb);
    ok = ok && Saved(SaveMeshFile(title, path.c_str()), path);
    title.Release(mcb);
    return ok;
}

}  // namespace

bool WriteFrontModels(const std::filesystem::path& folder) {
    MCB mcb;
    mcb.Init(g_frontMemory, g_frontMemory + sizeof g_frontMemory, 6, 6, 6, 6);
    const std::filesystem::path common = folder / "common";
    std::filesystem::create_directories(common);
    return WriteLogoMesh((common / "logo.mgy").string(), mcb) && WriteLogoTree((common / "logo.tgy").string()) &&
           WriteLogoKeys((common / "logo.kgy").string(), mcb) && WriteTitleMesh((common / "title.mgy").string(), mcb);
}
