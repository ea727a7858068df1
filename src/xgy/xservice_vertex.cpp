/*
 * Rewrites the vertices of mesh items on the processor: texture coordinates from screen position
 * or view-space normal, planar shadows, morphs between two items, and vertex colours from a light.
 * Every public function that writes an item calls MeshItemChanged on it before the writes. The two
 * lighting functions carry the light into model space through the inverse world matrix, and the
 * range-based ones check material ranges with IsMaterialInMesh first.
 */
#include <cmath>

#include "common/report.h"
#include "xgy/motion_matrix.h"
#include "xgy/xservice.h"

namespace {

std::uint32_t OpaqueColour(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // Alpha 0xFF in the top byte, then red, green and blue: (0x12, 0x34, 0x56) becomes 0xFF123456.
    return 0xFF000000u | (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | b;
}

// Truncates a float to an int and keeps 8 bits; values beyond the int range give 0.
int TruncateToInt(float value) {
    // NaN fails both comparisons and so also gives 0.
    if (!(value > -2147483648.0f && value < 2147483648.0f)) return 0;
    return static_cast<int>(value);
}

// The light direction in the model's space: through the inverse world matrix, normalised.
Vector3 ModelSpaceLight(const Matrix4& world, Vector3 light) {
    return Normalized(TransformCoord(light, InverseMatrix(world)));
}

void SphereMapVertices(MeshItem& item, const Matrix4& world, const Matrix4& view, int first, int count) {
    MeshItemChanged(item);
    const Matrix4 r = MultiplyMatrix(world, view);
    for (int i = first; i < first + count; ++i) {
        MeshVertex& v = item.pVertices[i];
        const Vector3 n = v.normal;
        // The normal's z in view space comes from the third column of the rotation part; row 3,
        // the translation, plays no part for a direction.
        const float facing = n.x * r.m[0][2] + n.y * r.m[1][2] + n.z * r.m[2][2];
        if (facing > 0.0f) continue;  // the normal faces away from the viewer
        // Maps view-space x of the normal from [-1, 1] to [0, 1]: a normal with view x of 0 gets u
        // = 0.5.
        v.u = (n.x * r.m[0][0] + n.y * r.m[1][0] + n.z * r.m[2][0] + 1.0f) / 2.0f;
        v.v = (n.x * r.m[0][1] + n.y * r.m[1][1] + n.z * r.m[2][1] + 1.0f) / 2.0f;
    }
}

// An integer power by repeated squaring; a negative exponent gives the reciprocal.
float IntegerPower(float base, int exponent) {
    const bool negative = exponent < 0;
    // Negating in unsigned arithmetic handles INT_MIN, whose negation overflows int: an exponent
    // of -2147483648 gives n = 2147483648.
    unsigned n = negative ? 0u - static_cast<unsigned>(exponent) : static_cast<unsigned>(exponent);
    float result = 1.0f;
    while (n != 0) {
        // Exponent 5, binary 101, multiplies in base and base⁴ to give base⁵.
        if ((n & 1u) != 0) result *= base;
        base *= base;
        n >>= 1;
    }
    return negative ? 1.0f / result : result;
}

}  // namespace

void ScreenSpaceTexCoords(MeshItem& item, Matrix4 world, Matrix4 view, Matrix4 projection) {
    MeshItemChanged(item);
    const Matrix4 m = MultiplyMatrix(MultiplyMatrix(world, view), projection);
    for (int i = 0; i < item.nVerticesNum; ++i) {
        MeshVertex& v = item.pVertices[i];
        const Vector3 p = v.position;
        // Only x, y and w are needed for u and v, so z is never computed.
        const float x = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
        const float y = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1];
        const float w = p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3];
        // x / w of 1 gives u = 1.03, lowered to 0.9; x / w of -1 gives 0.03.
        v.u = (x / w + 1.0f) / 2.0f + 0.03f;
        v.v = (1.0f - y / w) / 2.0f + 0.03f;
        if (v.u > 0.9f) v.u = 0.9f;
        if (v.v > 0.9f) v.v = 0.9f;
    }
}

void SphereMapTexCoords(MeshItem& item, Matrix4 world, Matrix4 view) {
    SphereMapVertices(item, world, view, 0, item.nVerticesNum);
}

void SphereMapTexCoordsInRange(MeshItem& item, Matrix4 world, Matrix4 view, const Material& material) {
    const bool inMesh = IsMaterialInMesh(material, item);
    VM_ASSERT(inMesh);
    // VM_ASSERT reports the bad range; the return then leaves the item untouched where execution
    // carries on.
    if (!inMesh) return;
    SphereMapVertices(item, world, view, material.nStartVertex, material.nVertexCount);
}

void FlattenToShadow(MeshItem& dst, MeshItem& src, Matrix4 matrix, Vector3 light) {
    const bool sameCount = dst.nVerticesNum == src.nVerticesNum;
    VM_ASSERT(sameCount);
    if (!sameCount) return;
    MeshItemChanged(dst);
    for (int i = 0; i < src.nVerticesNum; ++i) {
        const Vector3 p = TransformCoord(src.pVertices[i].position, matrix);
        MeshVertex& out = dst.pVertices[i];
        // The point moves along L until y reaches 0: with L = (1, -2, 0) and p = (3, 4, 5), p.y /
        // L.y is -2 and the result is (5, 0, 5).
        out.position = {p.x - p.y / light.y * light.x, 0.0f, p.z - p.y / light.y * light.z};
        out.color = 0x80323232u;
    }
}

void MorphVertices(MeshItem& dst, MeshItem& a, MeshItem& b, float t) {
    // The sources only need at least the destination's count; vertices past it are ignored.
    const bool enough = a.nVerticesNum >= dst.nVerticesNum && b.nVerticesNum >= dst.nVerticesNum;
    VM_ASSERT(enough);
    if (!enough) return;
    MeshItemChanged(dst);
    for (int i = 0; i < dst.nVerticesNum; ++i)
        dst.pVertices[i].position = a.pVertices[i].position * t + b.pVertices[i].position * (1.0f - t);
}

void LightMeshByMaterials(MeshItem& item, MaterialSet& materials, Matrix4 world, Matrix4 view, Vector3 light) {
    MeshItemChanged(item);
    const Vector3 l = ModelSpaceLight(world, light);
    for (int k = 0; k < materials.GetNum(); ++k) {
        const Material& material = *materials.Get(k);
        const bool inMesh = IsMaterialInMesh(material, item);
        VM_ASSERT(inMesh);
        if (!inMesh) continue;
        const MaterialColor& diffuse = material.material.Diffuse;
        for (int i = material.nStartVertex; i < material.nStartVertex + material.nVertexCount; ++i) {
            MeshVertex& v = item.pVertices[i];
            // With n · L of 0.5, d is 0.2; a diffuse red of 0.5 then gives 0.3 + 0.2 = 0.5 and a
            // byte of 127.
            const float d = 0.4f * std::fmax(Dot3(v.normal, l), 0.0f);
            v.color = OpaqueColour(ColourToByte(diffuse.r * 0.6f + d), ColourToByte(diffuse.g * 0.6f + d),
                                   ColourToByte(diffuse.b * 0.6f + d));
        }
    }
}

void LightMeshRamp(MeshItem& item, Matrix4 world, Matrix4 view, Vector3 light, int baseRed, int baseGreen,
                   int baseBlue, int rampRed, int rampGreen, int rampBlue, int exponent) {
    MeshItemChanged(item);
    const Vector3 l = ModelSpaceLight(world, light);
    for (int i = 0; i < item.nVerticesNum; ++i) {
        MeshVertex& v = item.pVertices[i];
        // An exponent of 0 gives b = 1 for every vertex, including those facing away from the
        // light.
        const float b = IntegerPower(std::fmax(Dot3(v.normal, l), 0.0f), exponent);
        const auto channel = [b](int ramp, int base) {
            // The sum is taken in long long so the ramp product plus base cannot overflow int. A
            // ramp of 200 with b of 0.5 and a base of 60 gives 160; with a base of 100 it gives
            // 300, kept to 44.
            return static_cast<std::uint8_t>((static_cast<long long>(TruncateToInt(static_cast<float>(ramp) * b)) + base) & 0xFF);
        };
        v.color = OpaqueColour(channel(rampRed, baseRed), channel(rampGreen, baseGreen), channel(rampBlue, baseBlue));
    }
}
