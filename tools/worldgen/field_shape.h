// The flat-shaded shapes the field objects' models are built of: triangles wound outward, each
// face shaded by a fixed light, every vertex sampling the white patch of texture slot 2.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "field_pictures.h"
#include "models_build.h"
#include "system/tools/geometry_vector.h"
#include "xgy/mesh.h"

// A model of flat-shaded triangles, each wound so that (b − a) × (c − a) points outward.
struct Shape {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;

    static std::uint32_t Shade(std::uint32_t colour, Vector3 normal) {
        const Vector3 light = Normalized({0.4f, 1.0f, -0.5f});
        return ScaledColour(colour, 0.55f + 0.45f * std::max(0.0f, Dot3(normal, light)));
    }
    void Triangle(Vector3 a, Vector3 b, Vector3 c, Vector3 outward, std::uint32_t colour) {
        Vector3 n = Normalized(Cross3(b - a, c - a));
        if (Dot3(n, outward) < 0.0f) {
            std::swap(b, c);
            n = n * -1.0f;
        }
        const std::uint32_t shaded = Shade(colour, n);
        for (const Vector3& p : {a, b, c}) {
            MeshVertex v;
            v.position = p;
            v.normal = n;
            v.color = shaded;
            v.u = FIELD_WHITE_U;
            v.v = FIELD_WHITE_V;
            indices.push_back(static_cast<std::uint16_t>(vertices.size()));
            vertices.push_back(v);
        }
    }
    // Both sides of a thin triangle.
    void TwoSided(Vector3 a, Vector3 b, Vector3 c, std::uint32_t colour) {
        const Vector3 n = Normalized(Cross3(b - a, c - a));
        Triangle(a, b, c, n, colour);
        Triangle(a, b, c, n * -1.0f, colour);
    }
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward, std::uint32_t colour) {
        Triangle(a, b, c, outward, colour);
        Triangle(a, c, d, outward, colour);
    }
    void Box(Vector3 centre, Vector3 size, std::uint32_t colour) {
        const Vector3 h = size * 0.5f;
        const auto p = [&](float x, float y, float z) { return Vector3{centre.x + x * h.x, centre.y + y * h.y, centre.z + z * h.z}; };
        Quad(p(-1, 1, -1), p(1, 1, -1), p(1, 1, 1), p(-1, 1, 1), {0, 1, 0}, colour);
        Quad(p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1), {0, -1, 0}, colour);
        Quad(p(-1, -1, -1), p(1, -1, -1), p(1, 1, -1), p(-1, 1, -1), {0, 0, -1}, colour);
        Quad(p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), {0, 0, 1}, colour);
        Quad(p(-1, -1, -1), p(-1, 1, -1), p(-1, 1, 1), p(-1, -1, 1), {-1, 0, 0}, colour);
        Quad(p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1), {1, 0, 0}, colour);
    }
    // A frustum about the vertical axis from (x, y0, z) radius r0 to y1 radius r1 (0: a cone),
    // with a cap of its own colour on top when r1 > 0; `lean(y)` shifts the rings along x.
    template <class Lean>
    void Frustum(Vector3 base, float r0, float height, float r1, int segments, std::uint32_t colour, std::uint32_t cap,
                 Lean lean) {
        const float y1 = base.y + height;
        const Vector3 top{base.x + lean(y1), y1, base.z};
        for (int s = 0; s < segments; ++s) {
            const float a0 = 2.0f * std::numbers::pi_v<float> * s / segments, a1 = 2.0f * std::numbers::pi_v<float> * (s + 1) / segments;
            const Vector3 d0{std::cos(a0), 0.0f, std::sin(a0)}, d1{std::cos(a1), 0.0f, std::sin(a1)};
            const Vector3 b0 = Vector3{base.x + lean(base.y), base.y, base.z} + d0 * r0;
            const Vector3 b1 = Vector3{base.x + lean(base.y), base.y, base.z} + d1 * r0;
            const Vector3 t0 = top + d0 * r1, t1 = top + d1 * r1;
            const Vector3 out = Normalized(d0 + d1);
            Triangle(b0, b1, t1, out, colour);
            if (r1 > 0.0f) {
                Triangle(b0, t1, t0, out, colour);
                Triangle(top, t0, t1, {0, 1, 0}, cap);
            }
        }
    }
    void Frustum(Vector3 base, float r0, float height, float r1, int segments, std::uint32_t colour, std::uint32_t cap) {
        Frustum(base, r0, height, r1, segments, colour, cap, [](float) { return 0.0f; });
    }

    bool Store(MeshItem& item, MCB& mcb) const { return StoreMeshItem(item, vertices, indices, mcb); }
};
