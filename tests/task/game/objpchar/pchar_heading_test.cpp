// Directions from vectors that may have no horizontal part: the push-out of a swim bump, the aim of
// a side flip or of the swim lock-on at a target.
#include "task/game/objpchar/pchar_heading.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayerHeading, AVectorWithoutAHorizontalPartKeepsThePreviousDirection) {
    const Vector3 previous{0.6f, 0.0f, 0.8f};
    const struct {
        Vector3 v;
        Vector3 expected;
        const char* what;
    } pushOuts[] = {{{0, 0.5f, 0}, previous, "straight up"},
                    {{0, 0, 0}, previous, "none"},
                    {{-3, 7, -4}, {-0.6f, 0, -0.8f}, "slanted: its horizontal part"},
                    {{0, -1, -2}, {0, 0, -1}, "down and back"}};
    for (const auto& c : pushOuts) {
        const Vector3 d = PushOutDirection(c.v, previous);
        EXPECT_NEAR(c.expected.x, d.x, 1e-6f) << c.what;
        EXPECT_EQ(0.0f, d.y) << c.what;
        EXPECT_NEAR(c.expected.z, d.z, 1e-6f) << c.what;
    }
    // The aim: at the point itself or straight above it, the previous one; else the unit vector.
    const Vector3 at{40, 0, 40};
    const Vector3 before{0, 0, 1};
    for (const Vector3 target : {Vector3{40, 0, 40}, Vector3{40, 2, 40}, Vector3{40, -1, 40}}) {
        const Vector3 d = AimDirection(at, target, before);
        EXPECT_EQ(0.0f, d.x);
        EXPECT_EQ(1.0f, d.z);
    }
    const Vector3 aimed = AimDirection(at, {43, 0, 44}, before);
    EXPECT_NEAR(0.6f, aimed.x, 1e-6f);
    EXPECT_NEAR(0.8f, aimed.z, 1e-6f);
}

}  // namespace
