// Building the ground of a stage: triangles collected per material (with the material's surface
// letters), stored as a map mesh and its material set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/math3d.h"
#include "typesafeprocess/p_system/mcb.h"
#include "xgy/mesh.h"
#include "xgy/xmaterial.h"

struct GroundPart {
    std::string name;
    std::string surface;     // the first three characters are a prefix; the letters follow
    std::uint32_t colour;    // ARGB of the vertices and the material's diffuse colour
    std::uint32_t drawn;     // ARGB the shaded vertices start from
    int firstVertex = 0;
    int firstIndex = 0;
    int faceCount = 0;
};

class GroundBuilder {
public:
    // Starts the next material; triangles added from now on belong to it. `drawn`, when not 0, is
    // the colour its vertices are shaded from instead of `colour`.
    void BeginPart(const char* name, const char* surface, std::uint32_t colour, std::uint32_t drawn = 0);
    // One triangle with its face normal normalise((q - p) × (r - p)); a floor is wound so that
    // the normal points up.
    void AddTriangle(Vector3 p, Vector3 q, Vector3 r);
    // The quad a, b, d, c as the triangles (a, b, c) and (c, b, d).
    void AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d);
    // A level rectangle at height y over [x0, x1] × [z0, z1], facing up.
    void AddFloor(float x0, float z0, float x1, float z1, float y);
    // A vertical face along the segment (x0, z0)→(x1, z1) from y0 up to y1.
    void AddWall(float x0, float z0, float x1, float z1, float y0, float y1);

    // Shades every vertex colour once for drawing: its part's drawn colour by its face's slope to a
    // fixed light and a small wobble of its position. The converter takes a triangle's surface word from its first
    // vertex colour, so the cells are converted before this.
    void ShadeVertices();

    int TriangleCount() const { return static_cast<int>(indices_.size() / 3); }
    const std::vector<GroundPart>& Parts() const { return parts_; }

    // The vertices and triangles as the only item of a fresh mesh file, and one material per
    // part; false when the memory block has no room or the vertices outgrow 16-bit indices.
    bool StoreMesh(MeshFile& mesh, MCB& mcb) const;
    bool StoreMaterials(MaterialSet& set, MCB& mcb) const;

private:
    std::vector<MeshVertex> vertices_;
    std::vector<std::uint16_t> indices_;
    std::vector<GroundPart> parts_;
};
