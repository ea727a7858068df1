// The ground's triangles: each carries its plane (unit normal), centroid, a surface value and 64
// attribute bits that tell the walking code what kind of ground it is. `FieldData` is the answer
// of a ground query.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/math3d.h"
#include "system/datastruct/bitarray.h"

using FieldAttributes = BitArray<64>;

// Attribute bits of a field triangle.
enum FieldAttributeBit : int {
    FIELDATR_FLOOR = 0,    // normal y > 0.6
    FIELDATR_SLOPE = 1,    // 0.2 < normal y ≤ 0.6
    FIELDATR_WALL = 2,     // normal y ≤ 0.2 (wall or ceiling)
    FIELDATR_D = 10,       // surface letter D
    FIELDATR_G = 12,       // letter G
    FIELDATR_W = 15,       // letter W
    FIELDATR_S = 16,       // letter S
    FIELDATR_L0 = 20,      // letters L0
    FIELDATR_L1 = 21,      // letters L1
    FIELDATR_CA = 30,      // letters CA
    FIELDATR_CB = 31,      // letters CB
    FIELDATR_CC = 32,      // letters CC
};

// 72 bytes in memory and in files.
struct FieldTriangle {
    Vector3 vP;                  // vertex P
    Vector3 vQ;                  // vertex Q
    Vector3 vR;                  // vertex R
    FieldAttributes attributes;  // bit n in word n / 32
    std::uint32_t dwSurface = 0; // surface value (the converter stores an ARGB colour)
    Vector3 vNml;                // normalise((Q - P) × (R - P))
    Vector3 vCenter;             // (P + Q + R) / 3

    // Stores the vertices, clears attributes and surface value, computes normal and centroid.
    void Set(Vector3 p, Vector3 q, Vector3 r);
    // The point-in-polygon test on the triangle's x and z (points on an edge are inside, for
    // either winding).
    bool ContainsXZ(float x, float z) const;
    // The height of the triangle's plane at (x, z); stops on a vertical triangle (normal y 0).
    float HeightAt(float x, float z) const;
    // A vertical triangle (a wall seen edge-on from above) has no height anywhere.
    bool IsVertical() const { return vNml.y == 0.0f; }
};
constexpr std::size_t FIELD_TRIANGLE_SIZE = 72;
static_assert(sizeof(FieldTriangle) == FIELD_TRIANGLE_SIZE, "a field triangle is 72 bytes");

// The answer of a ground query. The empty answer has height 0, value 0 and no bits.
struct FieldData {
    float fHeight = 0.0f;
    std::uint32_t dwSurface = 0;
    FieldAttributes attributes;

    void Assign(const FieldData& source) {
        fHeight = source.fHeight;
        dwSurface = source.dwSurface;
        attributes = source.attributes;
    }
    void Clear() {
        fHeight = 0.0f;
        dwSurface = 0;
        attributes.ClearAll();
    }
};
