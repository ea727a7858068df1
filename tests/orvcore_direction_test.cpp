/*
 * Tests the direction helpers. RandomDirection8 takes a draw from the shared random table modulo 8
 * and returns that multiple of 45° as a unit vector in the XZ plane. NormalizeXZ and DirectionXZ
 * drop the height before normalising. YawOfDirection turns a direction into an angle.
 * ClassifyFacing and the side tests map dot products onto small integer classes with strict
 * thresholds. The random tests depend on the global table state, so each one steps and seeds it
 * before drawing.
 */
#include "orvcore_direction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "orvcore_random.h"
#include "system/tools/random_table.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

TEST(Direction, RandomDirection8IsOneOfEightUnitVectorsChosenByTheTable) {
    // The step clears any draw count left by earlier tests, so seeding after it fixes exactly
    // which entry the next draw reads.
    StepRandom();
    SeedRandom(0);  // the next draw is row 0, index 0: 74, and 74 mod 8 = 2
    const Vector3 d = RandomDirection8();
    // Only x gets a tolerance, because cos of the float nearest π/2 is not exactly zero.
    EXPECT_NEAR(0.0f, d.x, 1e-6f);
    EXPECT_EQ(0.0f, d.y);
    EXPECT_FLOAT_EQ(1.0f, d.z);

    for (int i = 0; i < 200; ++i) {
        // This predicts the next draw by reading row 0 at (frameIndex + drawCount) mod 300, so it
        // relies on the row staying 0 after SeedRandom(0).
        const int k = RANDOM_TABLE[0][(GetRandomTableState().frameIndex + GetRandomTableState().drawCount) % 300] % 8;
        const Vector3 v = RandomDirection8();
        // The angle is computed in double and then cast, and the checks use exact equality, so the
        // helper has to produce the same floats bit for bit.
        const float angle = static_cast<float>(k * (std::numbers::pi / 4.0));
        EXPECT_EQ(std::cos(angle), v.x);
        EXPECT_EQ(std::sin(angle), v.z);
        EXPECT_NEAR(1.0f, v.x * v.x + v.z * v.z, 1e-6f);
    }
}

TEST(Direction, NormalizeXZDropsTheHeight) {
    const Vector2 n = NormalizeXZ({3.0f, 100.0f, 4.0f});
    EXPECT_FLOAT_EQ(0.6f, n.x);
    EXPECT_FLOAT_EQ(0.8f, n.y);
    // From (1, 5, 1) to (1, −2, −6) the horizontal difference is (0, −7), which normalises to (0,
    // −1).
    const Vector2 d = DirectionXZ({1.0f, 5.0f, 1.0f}, {1.0f, -2.0f, -6.0f});
    EXPECT_FLOAT_EQ(0.0f, d.x);
    EXPECT_FLOAT_EQ(-1.0f, d.y);
    const Vector2 up = NormalizeXZ({0.0f, 1.0f, 0.0f});  // no horizontal part: no direction, no NaN
    EXPECT_EQ(0.0f, up.x);
    EXPECT_EQ(0.0f, up.y);
}

TEST(Direction, YawOfDirectionTurnsFromPlusZTowardsPlusX) {
    struct Case {
        Vector2 d;
        float yaw;
    } cases[] = {
        {{0.0f, 1.0f}, 0.0f},
        {{1.0f, 0.0f}, kPi / 2},
        {{-1.0f, 0.0f}, -kPi / 2},
        {{0.0f, -1.0f}, kPi},
        {{std::sqrt(0.5f), std::sqrt(0.5f)}, kPi / 4},
        {{-std::sqrt(0.5f), -std::sqrt(0.5f)}, -3 * kPi / 4},
    };
    // Every case agrees with atan2(d.x, d.y). For example, (0, −1) gives π and (−√½, −√½) gives
    // −3π/4.
    for (const Case& c : cases) EXPECT_NEAR(c.yaw, YawOfDirection(c.d), 1e-6f) << c.d.x << "," << c.d.y;
}

// b at a given dot product with a = (1, 0): (dot, sqrt(1 − dot²)).
Vector2 AtDot(float dot) { return {dot, std::sqrt(1.0f - dot * dot)}; }

TEST(Direction, ClassifyFacingBoundariesAreStrict) {
    const Vector2 a{1.0f, 0.0f};
    struct Case {
        float dot;
        int facing;
    } cases[] = {
        {1.0f, 1},
        {std::nextafter(0.9f, 1.0f), 1},
        {0.9f, 2},
        {std::nextafter(0.5f, 1.0f), 2},
        {0.5f, 0},
        {0.0f, 0},
        {-1.0f, 0},
    };
    // Facing is 1 above 0.9, 2 above 0.5 up to and including 0.9, and 0 otherwise. nextafter
    // supplies the smallest float past each limit.
    for (const Case& c : cases) EXPECT_EQ(c.facing, ClassifyFacing(a, AtDot(c.dot))) << c.dot;
}

TEST(Direction, SideTestsHaveADeadZoneOfPointTwo) {
    const Vector2 a{1.0f, 0.0f};
    struct Case {
        float dot;
        int side;
    } cases[] = {
        {0.2f, 0},  {std::nextafter(0.2f, 1.0f), 1},   {-0.2f, 0},
        {0.0f, 0},  {std::nextafter(-0.2f, -1.0f), -1}, {1.0f, 1}, {-1.0f, -1},
    };
    // b is not unit length, but with a = (1, 0) the dot product is exactly c.dot. Only values
    // strictly beyond ±0.2 count as a side.
    for (const Case& c : cases) EXPECT_EQ(c.side, SideOfDirection(a, {c.dot, 0.5f})) << c.dot;

    // a = +z turned by a right angle is +x: points towards +x are on side 1, towards −x on −1.
    const Vector2 ahead{0.0f, 1.0f};
    EXPECT_EQ(1, SideOfPerpendicular(ahead, {1.0f, 0.0f}));
    EXPECT_EQ(-1, SideOfPerpendicular(ahead, {-1.0f, 0.0f}));
    EXPECT_EQ(0, SideOfPerpendicular(ahead, {0.0f, 1.0f}));
    // The x component 0.2 lies on the edge of the dead zone and counts as no side.
    EXPECT_EQ(0, SideOfPerpendicular(ahead, {0.2f, 0.9f}));
}

}  // namespace
