/*
 * Collects shapes into one shared vertex, bone and index list, with BuiltPart records marking each
 * material's slice of it, then copies the result into the mesh library's sets through an MCB.
 * BeginPart must come before any shape, since every vertex and triangle updates the last part's
 * counts and takes its colour. The three Store methods read the same lists, so the material ranges
 * and per-vertex bones line up with the stored vertices.
 */
#include "models_build.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "system/tools/geometry_vector.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Two unit vectors across a direction.
void Across(Vector3 axis, Vector3* u, Vector3* w) {
    // Within about 26 degrees of y, crossing with y would give a near-zero vector, so x is used
    // instead; for axis (0,1,0), u is y×x normalised, and w = u×axis is already unit because both
    // are unit and perpendicular.
    const Vector3 helper = std::fabs(axis.y) < 0.9f ? Vector3{0, 1, 0} : Vector3{1, 0, 0};
    *u = Normalized(Cross3(axis, helper));
    *w = Cross3(*u, axis);
}

}  // namespace

bool StoreMeshItem(MeshItem& item, const std::vector<MeshVertex>& vertices, const std::vector<std::uint16_t>& indices,
                   MCB& mcb) {
    // The triangle count is the index count over three; any result from CreateMeshItem other than
    // 1 counts as failure.
    if (CreateMeshItem(item, static_cast<int>(vertices.size()), static_cast<int>(indices.size() / 3), mcb) != 1)
        return false;
    std::memcpy(item.pVertices, vertices.data(), vertices.size() * sizeof(MeshVertex));
    std::memcpy(item.pIndices, indices.data(), indices.size() * sizeof(std::uint16_t));
    return true;
}

bool StoreSingleItemMesh(MeshFile& mesh, const std::vector<MeshVertex>& vertices,
                         const std::vector<std::uint16_t>& indices, MCB& mcb) {
    // Sixteen-bit indices reach 0..65535, so 65536 vertices is the most one item can address.
    if (vertices.size() > 65536 || mesh.Create(1, mcb) != 1) return false;
    return StoreMeshItem(*mesh.Get(0), vertices, indices, mcb);
}

void SetMaterialColour(Material& m, std::uint32_t colour) {
    // Shift 16 is red, 8 green and 0 blue, and alpha is ignored; for example, 0xFF2E7A2A gives red
    // 46/255 ≈ 0.18, green 0.48 and blue 0.16, with the ambient colour at half of each.
    const auto channel = [&](int shift) { return static_cast<float>((colour >> shift) & 0xFF) / 255.0f; };
    m.material.Diffuse = {channel(16), channel(8), channel(0), 1.0f};
    m.material.Ambient = {channel(16) * 0.5f, channel(8) * 0.5f, channel(0) * 0.5f, 1.0f};
}

void ModelBuilder::BeginPart(const char* name, std::uint32_t colour) {
    BuiltPart part{name, colour};
    // The part's ranges start at the current ends of the lists; AddVertex and AddTriangle grow its
    // counts.
    part.firstVertex = VertexCount();
    part.firstIndex = static_cast<int>(indices_.size());
    parts_.push_back(part);
}

void ModelBuilder::PinPartUv(float u, float v) {
    const BuiltPart& part = parts_.back();
    // Only the last part's vertices change, so this must run before the next BeginPart.
    for (int i = part.firstVertex; i < part.firstVertex + part.vertexCount; ++i) {
        vertices_[static_cast<std::size_t>(i)].u = u;
        vertices_[static_cast<std::size_t>(i)].v = v;
    }
}

int ModelBuilder::AddVertex(Vector3 position, Vector3 normal, float u, float v, int bone) {
    MeshVertex vertex;
    vertex.position = position;
    vertex.normal = normal;
    vertex.color = parts_.back().colour;
    vertex.u = u;
    vertex.v = v;
    vertices_.push_back(vertex);
    bones_.push_back(static_cast<std::uint8_t>(bone));
    parts_.back().vertexCount++;
    return VertexCount() - 1;
}

void ModelBuilder::AddTriangle(int a, int b, int c) {
    indices_.push_back(static_cast<std::uint16_t>(a));
    indices_.push_back(static_cast<std::uint16_t>(b));
    indices_.push_back(static_cast<std::uint16_t>(c));
    parts_.back().faceCount++;
}

// Each face gets four vertices of its own, so the six faces give 24 vertices and 12 triangles with
// flat normals.
void ModelBuilder::AddBox(Vector3 centre, Vector3 size, int bone) {
    // Each face: its normal and two axes spanning it, wound clockwise seen from outside (the
    // left-handed front face).
    const struct {
        Vector3 n, a, b;
    } faces[] = {
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    const Vector3 half = size * 0.5f;
    const auto scaled = [&](Vector3 v) { return Vector3{v.x * half.x, v.y * half.y, v.z * half.z}; };
    for (const auto& f : faces) {
        // The face centre lies half the size out along the face's normal; for a 0.7 × 0.05 × 0.3
        // leaf, the top face centre is 0.025 above the box centre.
        const Vector3 c = centre + scaled(f.n);
        const int v0 = AddVertex(c - scaled(f.a) - scaled(f.b), f.n, 0, 1, bone);
        const int v1 = AddVertex(c - scaled(f.a) + scaled(f.b), f.n, 0, 0, bone);
        const int v2 = AddVertex(c + scaled(f.a) + scaled(f.b), f.n, 1, 0, bone);
        const int v3 = AddVertex(c + scaled(f.a) - scaled(f.b), f.n, 1, 1, bone);
        AddTriangle(v0, v1, v2);
        AddTriangle(v0, v2, v3);
    }
}

void ModelBuilder::AddCapsule(Vector3 a, Vector3 b, float radius, int bone, int slices, int rings) {
    const Vector3 axis = Normalized(b - a);
    Vector3 u, w;
    Across(axis, &u, &w);
    // Rings from the half-sphere at a, along the tube, to the half-sphere at b.
    std::vector<int> ringStart;
    const int capRings = rings;
    // There are 2 × rings + 2 rows: the lower rows run from the pole at a (-90°) to its equator,
    // and the upper rows from b's equator to its pole. With rings 2, rows 2 and 3 are the two
    // equators, and the tube is the band of triangles between them.
    for (int r = 0; r <= 2 * capRings + 1; ++r) {
        const bool lower = r <= capRings;
        const float angle = lower ? -kPi / 2 + kPi / 2 * static_cast<float>(r) / static_cast<float>(capRings)
                                  : kPi / 2 * static_cast<float>(r - capRings - 1) / static_cast<float>(capRings);
        const Vector3 centre = lower ? a : b;
        const float along = std::sin(angle), out = std::cos(angle);
        ringStart.push_back(VertexCount());
        // Each ring has slices + 1 vertices, the last repeating the first position so that u
        // reaches 1 at the seam.
        for (int s = 0; s <= slices; ++s) {
            const float t = 2 * kPi * static_cast<float>(s) / static_cast<float>(slices);
            const Vector3 n = axis * along + (u * std::cos(t) + w * std::sin(t)) * out;
            AddVertex(centre + n * radius, n, static_cast<float>(s) / static_cast<float>(slices),
                      static_cast<float>(r) / static_cast<float>(2 * capRings + 1), bone);
        }
    }
    for (std::size_t r = 0; r + 1 < ringStart.size(); ++r)
        for (int s = 0; s < slices; ++s) {
            const int p = ringStart[r] + s, q = ringStart[r + 1] + s;
            AddTriangle(p, q, p + 1);
            AddTriangle(p + 1, q, q + 1);
        }
}

void ModelBuilder::AddSphere(Vector3 centre, float radius, int bone, int slices, int stacks) {
    // (stacks + 1) × (slices + 1) vertices run from the +y pole down; the defaults give 13 × 17 =
    // 221 vertices and 384 triangles, with those at the poles degenerate.
    const int first = VertexCount();
    for (int i = 0; i <= stacks; ++i) {
        const float phi = kPi * static_cast<float>(i) / static_cast<float>(stacks);  // from the top
        for (int s = 0; s <= slices; ++s) {
            const float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(slices);
            const Vector3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            AddVertex(centre + n * radius, n, static_cast<float>(s) / static_cast<float>(slices),
                      static_cast<float>(i) / static_cast<float>(stacks), bone);
        }
    }
    for (int i = 0; i < stacks; ++i)
        for (int s = 0; s < slices; ++s) {
            const int p = first + i * (slices + 1) + s, q = p + slices + 1;
            AddTriangle(p, p + 1, q);
            AddTriangle(p + 1, q + 1, q);
        }
}

void ModelBuilder::AddFrontQuad(Vector3 centre, float width, float height, float u0, float v0, float u1, float v1,
                                int bone) {
    const Vector3 n{0, 0, -1};
    const float hw = width / 2, hh = height / 2;
    // Corner order and winding match AddBox's -z face, with v0 on the top edge and v1 on the
    // bottom edge.
    const int a = AddVertex(centre + Vector3{-hw, -hh, 0}, n, u0, v1, bone);
    const int b = AddVertex(centre + Vector3{-hw, hh, 0}, n, u0, v0, bone);
    const int c = AddVertex(centre + Vector3{hw, hh, 0}, n, u1, v0, bone);
    const int d = AddVertex(centre + Vector3{hw, -hh, 0}, n, u1, v1, bone);
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

bool ModelBuilder::StoreMesh(MeshFile& mesh, MCB& mcb) const {
    return StoreSingleItemMesh(mesh, vertices_, indices_, mcb);
}

bool ModelBuilder::StoreMaterials(MaterialSet& set, MCB& mcb) const {
    const int count = static_cast<int>(parts_.size());
    // Create must return exactly the part count, otherwise nothing is filled.
    if (set.Create(count, mcb) != count) return false;
    for (int i = 0; i < count; ++i) {
        const BuiltPart& part = parts_[static_cast<std::size_t>(i)];
        Material& m = *set.Get(i);
        SetMaterialColour(m, part.colour);
        m.material.Power = 8.0f;
        m.nStartVertex = part.firstVertex;
        m.nVertexCount = part.vertexCount;
        m.nStartIndex = part.firstIndex;
        m.nFaceCount = part.faceCount;
        std::memcpy(m.name, part.name, strnlen(part.name, MATERIAL_NAME_SIZE));  // may fill the field
    }
    return true;
}

bool ModelBuilder::StoreAttachments(AttachSet& set, MCB& mcb) const {
    if (set.Create(VertexCount(), mcb) != VertexCount()) return false;
    for (int i = 0; i < VertexCount(); ++i) {
        VertexAttach& a = *set.Get(i);
        const std::uint8_t bone = bones_[static_cast<std::size_t>(i)];
        // All three bone slots name the same bone, and only the first weight is set here.
        a.bone[0] = a.bone[1] = a.bone[2] = bone;
        a.weight[0] = 1.0f;
    }
    return true;
}
