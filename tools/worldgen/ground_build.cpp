#include "ground_build.h"

#include <algorithm>
#include <cstring>

#include "models_build.h"
#include "system/tools/geometry_vector.h"

void GroundBuilder::BeginPart(const char* name, const char* surface, std::uint32_t colour) {
    GroundPart part{name, surface, colour};
    part.firstVertex = static_cast<int>(vertices_.size());
    part.firstIndex = static_cast<int>(indices_.size());
    parts_.push_back(part);
}

void GroundBuilder::AddTriangle(Vector3 p, Vector3 q, Vector3 r) {
    const Vector3 normal = Normalized(Cross3(q - p, r - p));
    GroundPart& part = parts_.back();
    for (const Vector3& corner : {p, q, r}) {
        indices_.push_back(static_cast<std::uint16_t>(vertices_.size()));
        MeshVertex vertex;
        vertex.position = corner;
        vertex.normal = normal;
        vertex.color = part.colour;
        vertex.u = corner.x / 10.0f;
        vertex.v = corner.z / 10.0f;
        vertices_.push_back(vertex);
    }
    ++part.faceCount;
}

void GroundBuilder::AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    AddTriangle(a, b, c);
    AddTriangle(c, b, d);
}

void GroundBuilder::AddFloor(float x0, float z0, float x1, float z1, float y) {
    AddQuad({x0, y, z0}, {x0, y, z1}, {x1, y, z0}, {x1, y, z1});
}

void GroundBuilder::AddWall(float x0, float z0, float x1, float z1, float y0, float y1) {
    AddQuad({x0, y0, z0}, {x0, y1, z0}, {x1, y0, z1}, {x1, y1, z1});
}

bool GroundBuilder::StoreMesh(MeshFile& mesh, MCB& mcb) const {
    return StoreSingleItemMesh(mesh, vertices_, indices_, mcb);
}

bool GroundBuilder::StoreMaterials(MaterialSet& set, MCB& mcb) const {
    const int count = static_cast<int>(parts_.size());
    if (set.Create(count, mcb) != count) return false;
    for (int i = 0; i < count; ++i) {
        const GroundPart& part = parts_[static_cast<std::size_t>(i)];
        const bool last = i + 1 == count;
        const int vertexEnd = last ? static_cast<int>(vertices_.size()) : parts_[static_cast<std::size_t>(i) + 1].firstVertex;
        Material& m = *set.Get(i);
        SetMaterialColour(m, part.colour);
        m.nStartVertex = part.firstVertex;
        m.nVertexCount = vertexEnd - part.firstVertex;
        m.nStartIndex = part.firstIndex;
        m.nFaceCount = part.faceCount;
        std::memcpy(m.name, part.name.data(), std::min(part.name.size(), sizeof(m.name) - 1));
        std::memcpy(m.surfaceName, part.surface.data(), std::min(part.surface.size(), sizeof(m.surfaceName) - 1));
    }
    return true;
}
