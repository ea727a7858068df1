// Bugs and butterflies: a bug crawls 150 frames, burrows and is deleted on its 181st frame; an
// insect never leaves the band of ground around its creation height (a wall turns it back); a
// butterfly bobs 0.75 to 1.25 above its position; neither answers to a name.
#include <gtest/gtest.h>

#include <algorithm>

#include "field_fixture.h"
#include "task/game/objfield/obj_bug.h"
#include "task/game/objfield/obj_butterfly.h"

namespace {

class InsectTest : public FieldObjectTest {
protected:
    static InsectWork& Insect(Handle h) { return FieldWork<InsectWork>(h); }
};

TEST_F(InsectTest, ABugIsDeletedOnItsHundredAndEighty_FirstFrame) {
    const Handle h = CreateBug(20, 0, 20, "Root");
    for (int n = 1; n <= 180; ++n) {
        Frames(1);
        ASSERT_TRUE(Alive(h)) << n;
        EXPECT_EQ(n <= 150 ? &BugCrawlingState : &BugBurrowingState, ProcessOf(h)) << n;
    }
    EXPECT_NEAR(-0.145f, Insect(h).position.y, 1e-4f);
    Frames(1);
    EXPECT_FALSE(Alive(h));
    EXPECT_FALSE(Registered(h));
}

TEST_F(InsectTest, AnInsectTurnsBackAtAWallAndKeepsItsSphere) {
    // Three bugs by the block 2 high from x 40: none climbs it.
    Handle bugs[3];
    for (Handle& b : bugs) b = CreateBug(39.5f, 0, 45, "Root");
    for (int n = 0; n < 150; ++n) {
        Frames(1);
        for (Handle b : bugs) {
            EXPECT_EQ(0.0f, Insect(b).position.y);
            EXPECT_FALSE(Insect(b).position.x > 40.0f && Insect(b).position.z > 40.0f && Insect(b).position.z < 50.0f);
        }
    }
    for (Handle b : bugs) {
        EXPECT_EQ(39.5f, Insect(b).sphere.sphere.x);  // the sphere stays at the creation point
        EXPECT_EQ(0, MsgIsName.Send(b, "", Handle()));
    }
}

TEST_F(InsectTest, AButterflyBobsBetweenThreeQuartersAndOneAndAQuarter) {
    const Handle h = CreateButterfly(20, 0, 20, "Root");
    float low = 10.0f, high = -10.0f;
    for (int n = 0; n < 130; ++n) {
        Frames(1);
        const float lift = Insect(h).pSprite->rec.world.matrix.m[3][1] - Insect(h).position.y;
        low = std::min(low, lift);
        high = std::max(high, lift);
    }
    EXPECT_NEAR(0.75f, low, 0.01f);
    EXPECT_NEAR(1.25f, high, 0.01f);
    EXPECT_EQ(2, Insect(h).pSprite->rec.axisMask);
    EXPECT_EQ(9, Insect(h).pSprite->rec.textureSlot);
    EXPECT_EQ(&ButterflyFlutterState, ProcessOf(h));
}

}  // namespace
