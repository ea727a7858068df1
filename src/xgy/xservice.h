// Vertex services: rewriting the vertices of a mesh item on the processor (texture coordinates
// from the screen or the view-space normal, planar shadows, morphs, vertex lighting) and the
// small vector and projection functions used across the system.
//
// Matrices are row-vector 4×4 matrices passed by value; vectors are three floats. The cross
// product, exact vector equality and the squared length are the geometry helpers' `Cross3`,
// `VectorEquals` and `LengthSquared` (system/tools/geometry_vector.h).
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "system/tools/geometry_vector.h"
#include "xgy/mesh.h"
#include "xgy/xmaterial.h"

// A drawing area in pixels (only its width and height are used here).
struct ScreenViewport {
    std::uint32_t x = 0, y = 0, width = 0, height = 0;
    float minZ = 0.0f, maxZ = 1.0f;
};

// acos of the dot product of two unit vectors, the product clamped to [-1, 1] first; radians.
float AngleBetween(Vector3 a, Vector3 b);
Vector3 ScaleVector(float s, Vector3 v);
// The general 4×4 inverse; a singular matrix gives the identity.
Matrix4 InverseMatrix(const Matrix4& m);
// (v, 1) × m divided by its fourth component.
Vector3 TransformCoord(Vector3 v, const Matrix4& m);
// (x / w, y / w, z / w) of (point, 1) × world × view × projection.
Vector3 ProjectPoint(Vector3 point, const Matrix4& world, const Matrix4& view, const Matrix4& projection);
// u = (x / w + 1) / 2, v = (1 - y / w) / 2: 0 to 1 across the screen, v growing downwards.
Vector2 ProjectToScreenUV(Vector3 point, const Matrix4& world, const Matrix4& view, const Matrix4& projection);
// ProjectToScreenUV times the viewport's width and height (its origin is not added).
Vector2 ProjectToScreen(Vector3 point, const Matrix4& world, const Matrix4& view, const Matrix4& projection,
                        const ScreenViewport& viewport);
// c × 255 truncated and kept to 8 bits (a value beyond the int range gives 0).
std::uint8_t ColourToByte(float c);

// u = (x / w + 1) / 2 + 0.03 and v = (1 - y / w) / 2 + 0.03 of each position, each lowered to
// 0.9 when above (no lower bound).
void ScreenSpaceTexCoords(MeshItem& item, Matrix4 world, Matrix4 view, Matrix4 projection);
// Sphere mapping: with R the 3×3 part of world × view, each vertex whose normal n has
// n · (R's third column) ≤ 0 gets u = (n · first column + 1) / 2, v = (n · second column + 1) / 2;
// the others keep their texture coordinates.
void SphereMapTexCoords(MeshItem& item, Matrix4 world, Matrix4 view);
// The same over the material's vertex range only; a range outside the item is reported and
// nothing changes.
void SphereMapTexCoordsInRange(MeshItem& item, Matrix4 world, Matrix4 view, const Material& material);
// Each source position p (through TransformCoord with the matrix) projected along the light
// direction L onto y = 0: (p.x - p.y / L.y × L.x, 0, p.z - p.y / L.y × L.z); colours become
// 0x80323232. Items of different vertex counts are reported and nothing changes.
void FlattenToShadow(MeshItem& dst, MeshItem& src, Matrix4 matrix, Vector3 light);
// position = t × A + (1 - t) × B for each destination vertex; sources with fewer vertices than
// the destination are reported and nothing changes.
void MorphVertices(MeshItem& dst, MeshItem& a, MeshItem& b, float t);
// Per material, per vertex of its range: d = 0.4 × max(n · L, 0) and each of red, green, blue =
// ColourToByte(diffuse × 0.6 + d), opaque. L is the light direction through the inverse world
// matrix (TransformCoord), normalised. Ranges outside the item are reported and skipped.
void LightMeshByMaterials(MeshItem& item, MaterialSet& materials, Matrix4 world, Matrix4 view, Vector3 light);
// For every vertex: b = max(n · L, 0) to the integer exponent (a negative one gives the
// reciprocal); each channel = (ramp × b, truncated) + base, kept to 8 bits; opaque.
void LightMeshRamp(MeshItem& item, Matrix4 world, Matrix4 view, Vector3 light, int baseRed, int baseGreen,
                   int baseBlue, int rampRed, int rampGreen, int rampBlue, int exponent);
