/*
 * Checks single field triangles and ground answers: what Set derives from three corners, height on
 * the triangle's plane, XZ containment for both windings, the stop on a vertical triangle, and
 * FieldData's copy and clear.
 */
#include "fieldsystem/fieldtriangle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/stop_matchers.h"

namespace {

TEST(FieldTriangle, SetComputesNormalAndCentroidAndClearsTheRest) {
    FieldTriangle t;
    t.attributes.Set(40);
    t.dwSurface = 0x12345678;
    // Q - P = (0, 0, 10) and R - P = (10, 0, 0) cross to (0, 100, 0), a normal straight up. The
    // centroid is the mean of the corners, so x = 10/3.
    t.Set({0, 0, 0}, {0, 0, 10}, {10, 0, 0});
    EXPECT_EQ(0.0f, t.vNml.x);
    EXPECT_EQ(1.0f, t.vNml.y);  // (Q - P) × (R - P) points up for this winding
    EXPECT_EQ(0.0f, t.vNml.z);
    EXPECT_FLOAT_EQ(10.0f / 3.0f, t.vCenter.x);
    EXPECT_EQ(0.0f, t.vCenter.y);
    EXPECT_FALSE(t.attributes.Test(40));
    EXPECT_EQ(0u, t.dwSurface);

    t.Set({0, 0, 0}, {10, 0, 0}, {0, 0, 10});  // the other winding faces down
    EXPECT_EQ(-1.0f, t.vNml.y);
}

TEST(FieldTriangle, HeightOnTheTrianglesPlane) {
    FieldTriangle t;
    t.Set({0, 0, 0}, {10, 5, 0}, {0, 0, 10});
    // The corners lie on the plane y = x / 2, so x = 5 gives 2.5 whatever z is.
    EXPECT_FLOAT_EQ(2.5f, t.HeightAt(5, 1));
    EXPECT_FLOAT_EQ(0.0f, t.HeightAt(0, 7));
    EXPECT_FLOAT_EQ(5.0f, t.HeightAt(10, 0));
}

// Edges and corners count as inside for either winding; (5, 5) lies on the edge x + z = 10.
TEST(FieldTriangle, ContainsPointsOnItsEdgesForBothWindings) {
    FieldTriangle up, down;
    up.Set({0, 0, 0}, {0, 0, 10}, {10, 0, 0});
    down.Set({0, 0, 0}, {10, 0, 0}, {0, 0, 10});
    struct Case {
        float x, z;
        bool inside;
    } cases[] = {
        {2, 2, true}, {0, 0, true}, {5, 5, true}, {5, 0, true}, {0, 5, true},  // corner and edges
        {5.1f, 5, false}, {-0.1f, 2, false}, {2, -0.1f, false}, {11, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.inside, up.ContainsXZ(c.x, c.z)) << c.x << "," << c.z;
        EXPECT_EQ(c.inside, down.ContainsXZ(c.x, c.z)) << c.x << "," << c.z;
    }
}

TEST(FieldTriangle, AVerticalTriangleHasNoHeight) {
    FieldTriangle wall;
    wall.Set({0, 0, 0}, {10, 0, 0}, {0, 5, 0});
    EXPECT_TRUE(wall.IsVertical());
    // With vNml.y zero the plane has no height, and HeightAt stops with the check's text.
    EXPECT_STOP(wall.HeightAt(1, 0), "0!=vNml.y");
}

TEST(FieldData, AssignCopiesAllThreeFieldsAndClearEmpties) {
    FieldData a, b;
    a.fHeight = 3.5f;
    a.dwSurface = 0xFF00FF00;
    a.attributes.Set(32);
    b.Assign(a);
    EXPECT_EQ(3.5f, b.fHeight);
    EXPECT_EQ(0xFF00FF00u, b.dwSurface);
    EXPECT_TRUE(b.attributes.Test(32));
    b.Clear();
    EXPECT_EQ(0.0f, b.fHeight);
    EXPECT_EQ(0u, b.dwSurface);
    EXPECT_FALSE(b.attributes.Test(32));
}

}  // namespace
