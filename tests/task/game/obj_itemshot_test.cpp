// The item shot: it grows to 0.64 by its sixth frame, flies 40 frames and ends on the 41st without
// a burst, bursts against rising ground and on touching a solid, and draws the image table its
// kind picks.
#include "task/game/obj_itemshot.h"

#include <gtest/gtest.h>

#include "effect_fixture.h"

namespace {

class ItemShotTest : public EffectTest {
protected:
    Handle Fire(int kind, Vector3 from, Vector3 velocity) {
        CreateItemShot(kind, from.x, from.y, from.z, velocity.x, velocity.y, velocity.z);
        const Handle h = Newest();
        EXPECT_EQ(ItemShotTask, ProcessOf(h));
        return h;
    }
    static float ScaleOf(const ItemShotWork& w) { return w.pSpr->rec.world.matrix.m[0][0]; }
};

TEST_F(ItemShotTest, GrowsToItsFullSizeOnTheSixthFrameAndEndsOnThe41stWithoutABurst) {
    const Handle h = Fire(3, {10, 1, 10}, {0.2f, 0, 0});
    ItemShotWork& w = WorkOf<ItemShotWork>(h);
    EXPECT_EQ(ITEMSHOT_CATEGORY, w.cEntry.nCategory);
    EXPECT_FLOAT_EQ(0.5f, w.cEntry.sphere.radius);
    for (int frame = 1; frame <= 40; ++frame) {
        Frames(1);
        ASSERT_EQ(ItemShotTask, ProcessOf(h)) << frame;
        const float expected = frame < 6 ? 0.1f * (frame + 1) : 0.64f;
        EXPECT_NEAR(expected, w.fScale, 1e-5f) << frame;
        EXPECT_NEAR(expected, ScaleOf(w), 1e-5f) << frame;
        // Kind 3 draws the table of the kinds other than 1 and 2.
        const SpriteImageRec& image = kItemShotImages[2][frame % 4];
        EXPECT_EQ(image.x, w.pSpr->rec.srcX) << frame;
        EXPECT_EQ(image.y, w.pSpr->rec.srcY) << frame;
    }
    EXPECT_NEAR(18.0f, w.cEntry.GetPosition().x, 1e-3f) << "the entry follows the shot";
    Frames(1);
    EXPECT_EQ(ItemShotEnd, ProcessOf(h)) << "the 41st frame";
    EXPECT_EQ(h, Newest()) << "no burst";
    Frames(1);
    EXPECT_FALSE(Alive(h));
    EXPECT_FALSE(Registered(h));
}

TEST_F(ItemShotTest, BurstsInTheFirstFrameOverGroundAboveItsLastHeight) {
    // The block rises to 2 from x = 40; the shot flies level at 1 from x = 38.1.
    const Handle h = Fire(1, {38.1f, 1, 45}, {0.2f, 0, 0});
    for (int frame = 1; frame <= 9; ++frame) {
        Frames(1);
        ASSERT_EQ(ItemShotTask, ProcessOf(h)) << frame;
    }
    Frames(1);
    EXPECT_EQ(ItemShotEnd, ProcessOf(h));
    EXPECT_NE(h, Newest()) << "the bursts";
    Frames(1);
    EXPECT_FALSE(Alive(h));
}

TEST_F(ItemShotTest, KindsOneAndTwoHaveTablesOfTheirOwn) {
    for (int kind : {1, 2}) {
        const Handle h = Fire(kind, {10, 1, 10 + kind * 5.0f}, {0.2f, 0, 0});
        Frames(1);
        const ItemShotWork& w = WorkOf<ItemShotWork>(h);
        EXPECT_EQ(kItemShotImages[kind - 1][1].x, w.pSpr->rec.srcX) << kind;
        EXPECT_EQ(kItemShotImages[kind - 1][1].y, w.pSpr->rec.srcY) << kind;
    }
}

TEST_F(ItemShotTest, BurstsOnTouchingASolid) {
    struct Block {
        SpaceEntry entry;
        static Param Proc(Handle) { return 0; }
    } block;
    const Handle hBlock = PG::CreateTask(&Block::Proc, 14, &block);
    block.entry.Attach(GetGameRun().GetSpaceSystem().GetRoot(), 4, hBlock, 12, 1, 10, 0.5f);
    const Handle h = Fire(0, {10, 1, 10}, {0.2f, 0, 0});
    int frames = 0;
    while (ProcessOf(h) == ItemShotTask && frames < 40) {
        Frames(1);
        ++frames;
    }
    EXPECT_LT(frames, 10);
    EXPECT_NE(h, Newest()) << "the bursts";
    block.entry.Detach();
    PG::KillTask(hBlock);
}

}  // namespace
