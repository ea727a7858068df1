#include "system/tools/geometry_hit3d.h"

#include <gtest/gtest.h>

namespace {

TEST(Sphere, ContainmentAndOverlapAreStrict) {
    Sphere s;
    s.Set(1.0f, 2.0f, 3.0f, 2.0f);
    EXPECT_TRUE(s.ContainsPoint(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(s.ContainsPoint(2.9f, 2.0f, 3.0f));
    EXPECT_FALSE(s.ContainsPoint(3.0f, 2.0f, 3.0f));  // on the surface
    EXPECT_FALSE(PointInSphere({1.0f, 4.0f, 3.0f}, s));

    Sphere touching;
    touching.Set(1.0f, 2.0f, 6.0f, 1.0f);  // centres 3 apart, radii 2 + 1
    EXPECT_FALSE(s.Overlaps(touching));
    EXPECT_FALSE(SpheresOverlap(touching, s));
    touching.Set(1.0f, 2.0f, 5.99f, 1.0f);
    EXPECT_TRUE(s.Overlaps(touching));
    EXPECT_TRUE(SpheresOverlap(touching, s));
}

TEST(Sphere, TouchesSegmentWithinItsEnds) {
    Sphere unit;
    unit.Set(0.0f, 0.0f, 0.0f, 1.0f);
    struct Case {
        Segment3D segment;
        bool touches;
    } cases[] = {
        {{{-2.0f, 0.5f, 0.0f}, {2.0f, 0.5f, 0.0f}}, true},   // passing through
        {{{-2.0f, 1.0f, 0.0f}, {2.0f, 1.0f, 0.0f}}, true},   // tangent: touching counts
        {{{-2.0f, 1.01f, 0.0f}, {2.0f, 1.01f, 0.0f}}, false},
        {{{0.0f, -3.0f, 0.5f}, {0.0f, 3.0f, 0.5f}}, true},   // along y
        {{{0.5f, 0.5f, -3.0f}, {0.5f, 0.5f, 3.0f}}, true},   // along z
        {{{2.0f, 0.5f, 0.0f}, {4.0f, 0.5f, 0.0f}}, false},   // the foot beyond the ends
        {{{0.5f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}}, true},    // an end inside
        {{{-3.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}}, true},   // through the centre
    };
    for (const Case& c : cases) EXPECT_EQ(c.touches, SphereTouchesSegment(unit, c.segment)) << c.segment.a.y;
    EXPECT_TRUE(PointNearSegment3D({0.0f, 0.9f, 0.0f}, {{-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}));
    EXPECT_FALSE(PointNearSegment3D({0.0f, 1.1f, 0.0f}, {{-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}));

    const Ray ray = SegmentToRay({{1.0f, 2.0f, 3.0f}, {2.0f, 4.0f, 6.0f}});
    EXPECT_EQ(1.0f, ray.origin.x);
    EXPECT_EQ(3.0f, ray.direction.z);
}

TEST(SegmentCrossesTriangle, OnlyStrictlyInsideAndWithinTheSegment) {
    const Triangle t{{{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}}};
    struct Case {
        Vector3 a, b;
        bool crosses;
    } cases[] = {
        {{0.2f, 0.2f, -1.0f}, {0.2f, 0.2f, 1.0f}, true},
        {{0.2f, 0.2f, 1.0f}, {0.2f, 0.2f, -1.0f}, true},    // from the other side
        {{0.2f, 0.2f, 0.0f}, {0.2f, 0.2f, 1.0f}, true},     // starting on the plane
        {{0.2f, 0.2f, 1.0f}, {0.2f, 0.2f, 0.5f}, false},    // ends before the plane
        {{0.5f, 0.5f, -1.0f}, {0.5f, 0.5f, 1.0f}, false},   // on the long edge
        {{0.0f, 0.3f, -1.0f}, {0.0f, 0.3f, 1.0f}, false},   // on a short edge
        {{0.8f, 0.8f, -1.0f}, {0.8f, 0.8f, 1.0f}, false},   // outside
        {{-1.0f, 0.2f, 0.0f}, {1.0f, 0.2f, 0.0f}, false},   // in the plane: parallel
        {{-1.0f, 0.2f, 1.0f}, {1.0f, 0.2f, 1.0f}, false},   // parallel above it
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.crosses, SegmentCrossesTriangle({c.a, c.b}, t)) << c.a.x << "," << c.a.y << "," << c.a.z;
}

// The unit cube as a frustum: x, y and z from 0 to 1.
Frustum UnitCube(float offset) {
    Frustum f;
    int i = 0;
    for (float x : {0.0f, 1.0f})
        for (float y : {0.0f, 1.0f})
            for (float z : {0.0f, 1.0f}) f.corners[i++] = {x + offset, y, z};
    f.planes[0] = {1, 0, 0, -offset};
    f.planes[1] = {-1, 0, 0, 1 + offset};
    f.planes[2] = {0, 1, 0, 0};
    f.planes[3] = {0, -1, 0, 1};
    f.planes[4] = {0, 0, 1, 0};
    f.planes[5] = {0, 0, -1, 1};
    return f;
}

TEST(Frustum, InsideAllSixPlanes) {
    const Frustum cube = UnitCube(0.0f);
    EXPECT_TRUE(PointInFrustum({0.5f, 0.5f, 0.5f}, cube));
    EXPECT_TRUE(PointInFrustum({1.0f, 0.0f, 0.5f}, cube));  // on a face
    EXPECT_FALSE(PointInFrustum({1.1f, 0.5f, 0.5f}, cube));
    EXPECT_TRUE(SegmentInFrustum({{0.5f, 0.5f, 0.5f}, {5.0f, 5.0f, 5.0f}}, cube));
    EXPECT_FALSE(SegmentInFrustum({{-1.0f, 0.5f, 0.5f}, {2.0f, 0.5f, 0.5f}}, cube));  // crossing is not tested
    EXPECT_TRUE(FrustaOverlap(cube, UnitCube(0.5f)));
    EXPECT_TRUE(FrustaOverlap(cube, UnitCube(1.0f)));  // sharing a face
    EXPECT_FALSE(FrustaOverlap(cube, UnitCube(1.5f)));
}

}  // namespace
