/*
 * Tests Bounce, a vertical hop that Start launches, Step advances one frame and Land rebounds a
 * set number of times, and BounceOffset, which hops on an offset above the ground until it
 * settles. With the default settings, gravity takes 0.078 per step and the fall is capped at 0.2.
 * A start speed not above the gravity is dropped to zero. Each rebound rises at half the start
 * speed.
 */
#include "system/tools/bounce.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TEST(Bounce, ASpeedNotAboveTheGravityOnlyFalls) {
    Bounce b;
    b.Start(0.05f);
    EXPECT_EQ(0.0f, b.startSpeed());
    EXPECT_FLOAT_EQ(-0.078f, b.Step());
    // The check is strictly greater, so a start speed equal to the gravity also becomes zero.
    b.Start(0.078f);  // equal is not above
    EXPECT_EQ(0.0f, b.startSpeed());
}

TEST(Bounce, FallNeverExceedsTheTerminalSpeed) {
    Bounce b;
    b.Start(0.5f);
    float lowest = 0.0f;
    for (int i = 0; i < 200; ++i) lowest = std::min(lowest, b.Step());
    EXPECT_EQ(-0.2f, lowest);
    EXPECT_EQ(-0.2f, b.velocity());
}

TEST(Bounce, EveryReboundRisesAtTheSameSpeedAndTheThirdLandingEnds) {
    Bounce b;
    b.Start(0.5f);
    // Land ignores a body that is still moving up, so neither the velocity nor the count changes.
    EXPECT_EQ(0, b.Land());  // still rising: ignored
    EXPECT_EQ(0.5f, b.velocity());
    EXPECT_EQ(3, b.bouncesLeft());

    // Hop over flat ground at height 0 and record what each landing returns.
    float y = 0.0f;
    std::vector<int> landings;
    std::vector<float> reboundSpeeds;
    // The 200-frame bound only guards the loop; three landings come much sooner.
    for (int frame = 0; frame < 200 && landings.size() < 3; ++frame) {
        y += b.Step();
        if (y <= 0.0f) {
            y = 0.0f;
            landings.push_back(b.Land());
            reboundSpeeds.push_back(b.velocity());
        }
    }
    // Three bounces allowed: the first two landings return 1 and rebound, and the third returns 0.
    EXPECT_EQ((std::vector<int>{1, 1, 0}), landings);
    // Each rebound is half the 0.5 start speed, 0.25, whatever the speed at landing.
    EXPECT_EQ((std::vector<float>{0.25f, 0.25f, 0.25f}), reboundSpeeds);
}

// Start sets the count back to 3, so a count set before it is lost and must be set afterwards.
TEST(Bounce, StartResetsTheCountSoOwnersSetItAfterwards) {
    Bounce b;
    b.SetBounceCount(8);
    b.Start(0.5f);
    EXPECT_EQ(3, b.bouncesLeft());
    b.SetBounceCount(1);
    while (b.Step() > 0.0f) {
    }
    EXPECT_EQ(0, b.Land());  // one bounce: the first landing is the last

    Bounce rock;
    rock.SetGravity(0.039f);
    rock.SetRebound(0.8f);
    rock.Start(0.05f);  // above the lowered gravity
    EXPECT_EQ(0.05f, rock.startSpeed());
    while (rock.Step() > 0.0f) {
    }
    rock.Land();
    // Rebound 0.8 times the 0.05 start speed gives 0.04.
    EXPECT_FLOAT_EQ(0.04f, rock.velocity());
}

TEST(BounceOffset, HopsAtHalfTheLandingSpeedUntilItSettles) {
    BounceOffset b;
    b.Start(0.05f);
    int landings = 0;
    int frames = 0;
    float lastLanding = 0.0f;
    for (; frames < 1000; ++frames) {
        const float before = b.velocity();
        const int inAir = b.Step();
        if (inAir == 1) {
            EXPECT_GT(b.offset(), 0.0f);
            continue;
        }
        EXPECT_EQ(0.0f, b.offset());
        if (before == 0.0f) break;  // settled: velocity and offset both 0
        ++landings;
        // A landing reverses half the speed it arrived with; a result not above 0.0049 counts as
        // settled and becomes 0.
        const float up = before * -0.5f;
        EXPECT_EQ(up > 0.0049f ? up : 0.0f, b.velocity()) << "landing " << landings;
        lastLanding = before;
    }
    EXPECT_LT(frames, 1000);
    EXPECT_GE(landings, 2);
    EXPECT_LE(lastLanding * -0.5f, 0.0049f);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(0, b.Step());  // stays on the ground
    EXPECT_EQ(0.0f, b.offset());
}

TEST(BounceOffset, SlowStartsAndOffsets) {
    BounceOffset b;
    // 0.0049 is not above the settling limit, so the start speed becomes 0 and Step reports the
    // body on the ground.
    b.Start(0.0049f);
    EXPECT_EQ(0.0f, b.velocity());
    EXPECT_EQ(0, b.Step());
    // A negative offset is clamped to the ground, 0.
    b.SetOffset(-1.0f);
    EXPECT_EQ(0.0f, b.offset());
    b.SetOffset(0.5f);
    EXPECT_EQ(0.5f, b.offset());
    EXPECT_EQ(1, b.Step());  // falls from the offset
    // The first step from rest takes off 0.0049, so that is BounceOffset's gravity per step.
    EXPECT_FLOAT_EQ(-0.0049f, b.velocity());
}

}  // namespace
