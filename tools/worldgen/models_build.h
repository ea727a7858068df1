// Building simple models for the sample world: boxes, capsules, spheres and quads collected per
// material into one vertex and triangle list, each vertex bound to one bone, then stored as the
// mesh library's sets.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/math3d.h"
#include "typesafeprocess/p_system/mcb.h"
#include "xgy/mesh.h"
#include "xgy/xmaterial.h"
#include "xgy/xskin_attach.h"

// The vertices and triangles into a mesh item taken from mcb; false when it has no room.
bool StoreMeshItem(MeshItem& item, const std::vector<MeshVertex>& vertices, const std::vector<std::uint16_t>& indices,
                   MCB& mcb);
// The same as the only item of a fresh mesh file; false also when the vertices outgrow 16-bit
// indices.
bool StoreSingleItemMesh(MeshFile& mesh, const std::vector<MeshVertex>& vertices,
                         const std::vector<std::uint16_t>& indices, MCB& mcb);
// A material's diffuse colour from an ARGB colour (opaque), its ambient colour half of it.
void SetMaterialColour(Material& m, std::uint32_t colour);

// The colour's red, green and blue scaled (each kept to 0..255), opaque: how the generated
// models shade a face by its light.
inline std::uint32_t ScaledColour(std::uint32_t colour, float scale) {
    std::uint32_t scaled = 0xFF000000u;
    for (int shift : {16, 8, 0}) {
        const float channel = static_cast<float>(colour >> shift & 0xFFu) * scale;
        scaled |= static_cast<std::uint32_t>(std::clamp(channel, 0.0f, 255.0f)) << shift;
    }
    return scaled;
}

// One mesh item's vertex and triangle lists, built a vertex and a triangle at a time.
struct MeshItemLists {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;

    // The vertex's index.
    int Add(Vector3 position, Vector3 normal, std::uint32_t colour, float u, float v) {
        MeshVertex vertex;
        vertex.position = position;
        vertex.normal = normal;
        vertex.color = colour;
        vertex.u = u;
        vertex.v = v;
        vertices.push_back(vertex);
        return static_cast<int>(vertices.size()) - 1;
    }
    void Triangle(int a, int b, int c) {
        for (int i : {a, b, c}) indices.push_back(static_cast<std::uint16_t>(i));
    }
};

struct BuiltPart {
    const char* name;
    std::uint32_t colour;  // ARGB, also the material's diffuse colour
    int firstVertex = 0;
    int vertexCount = 0;
    int firstIndex = 0;
    int faceCount = 0;
};

class ModelBuilder {
public:
    // Starts the next material; shapes added from now on belong to it.
    void BeginPart(const char* name, std::uint32_t colour);
    // Shapes in model space, their vertices bound to `bone` with weight 1.
    void AddBox(Vector3 centre, Vector3 size, int bone);
    // A capsule from a to b: a tube with half-sphere ends.
    void AddCapsule(Vector3 a, Vector3 b, float radius, int bone, int slices = 8, int rings = 3);
    void AddSphere(Vector3 centre, float radius, int bone, int slices = 16, int stacks = 12);
    // A quad facing -z (toward the model's front) with the given texture rectangle.
    void AddFrontQuad(Vector3 centre, float width, float height, float u0, float v0, float u1, float v1, int bone);

    // Every vertex of the current part samples the one texel at (u, v) (a part coloured by its
    // vertices on a textured model).
    void PinPartUv(float u, float v);
    int VertexCount() const { return static_cast<int>(vertices_.size()); }
    const std::vector<BuiltPart>& Parts() const { return parts_; }

    // The vertices and triangles as the only item of a fresh mesh file.
    bool StoreMesh(MeshFile& mesh, MCB& mcb) const;
    // One material per part, diffuse from its colour, its ranges from the part.
    bool StoreMaterials(MaterialSet& set, MCB& mcb) const;
    // One record per vertex: its bone with weight 1.
    bool StoreAttachments(AttachSet& set, MCB& mcb) const;

private:
    int AddVertex(Vector3 position, Vector3 normal, float u, float v, int bone);
    void AddTriangle(int a, int b, int c);
    void EndVertex();

    std::vector<MeshVertex> vertices_;
    std::vector<std::uint8_t> bones_;
    std::vector<std::uint16_t> indices_;
    std::vector<BuiltPart> parts_;
};
