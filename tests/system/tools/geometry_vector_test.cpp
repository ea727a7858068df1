/*
 * Checks four groups of geometry helpers against hand-worked values: the play-time split, the
 * choice of quadrant around a heading, the extraction of matrix axes and the small vector helpers.
 * Each test builds its own inputs and shares no state.
 */
#include "system/tools/geometry_vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// 4294967295 ms is 1193 hours (4294800000 ms) with 167295 ms left, which gives 2 minutes and 47
// seconds. The leftover 295 ms is dropped, just as 999 ms gives 0 seconds.
TEST(SplitPlayTime, SplitsHoursMinutesAndSeconds) {
    struct Case {
        std::uint32_t ms, h, m, s;
    } cases[] = {
        {3723000u, 1, 2, 3},
        {0u, 0, 0, 0},
        {999u, 0, 0, 0},
        {3599999u, 0, 59, 59},
        {3600000u, 1, 0, 0},
        {4294967295u, 1193, 2, 47},
    };
    for (const Case& c : cases) {
        const PlayTimeParts t = SplitPlayTime(c.ms);
        EXPECT_EQ(c.h, t.hours) << c.ms;
        EXPECT_EQ(c.m, t.minutes) << c.ms;
        EXPECT_EQ(c.s, t.seconds) << c.ms;
    }
}

// With the heading along +x, the quadrants fall as follows: x ≥ 0 with z ≤ 0 is quadrant 2, and
// that includes the origin; x ≥ 0 with z > 0 is 1; x < 0 with z ≤ 0 is 0; x < 0 with z > 0 is 3.
// The boundary cases fix which side takes each tie.
TEST(QuadrantOf, PicksTheQuarterAroundTheHeading) {
    const Vector3 east{1.0f, 0.0f, 0.0f};
    struct Case {
        Vector3 p;
        int quadrant;
    } cases[] = {
        {{1.0f, 0.0f, -1.0f}, 2}, {{1.0f, 0.0f, 0.0f}, 2},  {{0.0f, 0.0f, 0.0f}, 2}, {{1.0f, 0.0f, 1.0f}, 1},
        {{0.0f, 0.0f, 1.0f}, 1},  {{-1.0f, 0.0f, -1.0f}, 0}, {{-1.0f, 0.0f, 0.0f}, 0}, {{-1.0f, 0.0f, 1.0f}, 3},
        {{1.0f, 5.0f, -1.0f}, 2},  // height plays no part
    };
    for (const Case& c : cases) EXPECT_EQ(c.quadrant, QuadrantOf(east, c.p)) << c.p.x << "," << c.p.z;
    EXPECT_EQ(1, QuadrantOf({0.0f, 0.0f, 1.0f}, {-1.0f, 0.0f, 1.0f}));  // heading +z: ahead and to −x
}

TEST(ExtractMatrixAxes, TakesColumnsIntoRowsByFlag) {
    Matrix4 view;
    // Each entry encodes its own place as 10 × (row + 1) + (column + 1), so m[1][2] is 23, and a
    // swapped row and column would show up as 32.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) view.m[r][c] = static_cast<float>(10 * (r + 1) + (c + 1));

    const Matrix4 all = ExtractMatrixAxes(view, 7);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(view.m[c][r], all.m[r][c]) << r << c;
    for (int i = 0; i < 3; ++i) {  // the fourth row and column stay identity
        EXPECT_EQ(0.0f, all.m[3][i]);
        EXPECT_EQ(0.0f, all.m[i][3]);
    }
    EXPECT_EQ(1.0f, all.m[3][3]);

    // Flag 2 → first row, 1 → second row, 4 → third row.
    struct Case {
        unsigned flag;
        int row;
    } cases[] = {{2, 0}, {1, 1}, {4, 2}};
    for (const Case& c : cases) {
        const Matrix4 one = ExtractMatrixAxes(view, c.flag);
        for (int r = 0; r < 4; ++r)
            for (int col = 0; col < 4; ++col) {
                // A selected row r takes column r of the upper 3×3 of view. Every other place
                // keeps the identity.
                const float expected = (r == c.row && col < 3) ? view.m[col][r] : (r == col ? 1.0f : 0.0f);
                EXPECT_EQ(expected, one.m[r][col]) << "flag " << c.flag << " at " << r << col;
            }
    }
    const Matrix4 none = ExtractMatrixAxes(view, 0);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(r == c ? 1.0f : 0.0f, none.m[r][c]);
}

TEST(VectorHelpers, DirectionsAndProducts) {
    const float half = std::numbers::pi_v<float> / 2;
    // A yaw of π/2 lands on +x, so the yaw direction is (sin, cos) in x and z. DirectionFromAngle
    // below gives (cos, sin) instead.
    const Vector3 yaw = DirectionFromYaw(half);
    EXPECT_FLOAT_EQ(1.0f, yaw.x);
    EXPECT_NEAR(0.0f, yaw.z, 1e-6f);
    const Vector3 angle = DirectionFromAngle(half);
    EXPECT_NEAR(0.0f, angle.x, 1e-6f);
    EXPECT_FLOAT_EQ(1.0f, angle.z);
    // (3, −4) has length 5, so it normalizes to (0.6, −0.8).
    const Vector3 xz = DirectionFromXZ(3.0f, -4.0f);
    EXPECT_FLOAT_EQ(0.6f, xz.x);
    EXPECT_FLOAT_EQ(-0.8f, xz.z);

    const Vector3 z = Cross3({1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    EXPECT_TRUE(VectorEquals({0.0f, 0.0f, 1.0f}, z));
    // Equality is exact: a value one float step above 1 already counts as different.
    EXPECT_FALSE(VectorEquals({0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, std::nextafter(1.0f, 2.0f)}));
    EXPECT_EQ(14.0f, LengthSquared({1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(5.0f, Length3({0.0f, 3.0f, 4.0f}));
    // 1 × (−2) − 0 × 0 = −2.
    EXPECT_EQ(-2.0f, Cross2D({1.0f, 0.0f}, {0.0f, -2.0f}));
    EXPECT_EQ(5.0f, Length2D({3.0f, 4.0f}));

    Vector3 v{0.0f, 0.0f, 2.0f};
    Normalize3(v);
    EXPECT_TRUE(VectorEquals({0.0f, 0.0f, 1.0f}, v));
    // A zero vector stays zero instead of becoming NaN.
    EXPECT_TRUE(VectorEquals({}, Normalized({})));
    const Vector2 zero2 = Normalize2D({});
    EXPECT_EQ(0.0f, zero2.x);
    EXPECT_EQ(0.0f, zero2.y);
    EXPECT_EQ(3.0f, Sqrt(9.0f));
}

}  // namespace
