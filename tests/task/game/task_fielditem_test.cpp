// Pick-ups: the timelines of each kind (gold collectible only after its third touch, magic in the
// air, the heart at its spawn point, gone 120 frames after resting, the container never), the
// wall rule and the collection that hands the code to the collector.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "objfield/field_fixture.h"
#include "task/game/task_fielditem.h"

namespace {

std::vector<int> g_codes;
Param CollectorProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    if (message.GetType() == MsgPickUp.GetId()) g_codes.push_back(MsgPickUp.FromParam(message));
    return 0;
}

class FieldItemTest : public FieldObjectTest {
protected:
    void SetUp() override {
        FieldObjectTest::SetUp();
        g_codes.clear();
    }
    static FieldItemWork& Item(Handle h) { return FieldWork<FieldItemWork>(h); }
    static int Test(Handle h, Vector3 p) {
        const HitTestParam probe{0, p.x, p.y, p.z};
        return MsgHitTest.Send(h, &probe, Handle());
    }
    // Frames until the item leaves the process (at most `limit`); the frames run, -1 when it never did.
    int FramesIn(Handle h, TaskProc process, int limit) {
        for (int n = 1; n <= limit; ++n) {
            Frames(1);
            if (!Alive(h) || ProcessOf(h) != process) return n;
        }
        return -1;
    }
};

TEST_F(FieldItemTest, GoldIsCollectibleOnlyAfterItsThirdTouchAndGoes120FramesLater) {
    const Handle h = CreateFieldItemGold(10, 0, 10, 0, 0);
    int touches = 0;
    for (int n = 0; n < 200 && ProcessOf(h) == &FieldItemGoldBounceProc; ++n) {
        EXPECT_EQ(0, Test(h, Item(h).position)) << "frame " << n;
        const float before = Item(h).position.y;
        Frames(1);
        if (Item(h).position.y == 0.0f && before > 0.0f) ++touches;
    }
    ASSERT_EQ(&FieldItemRestProc, ProcessOf(h));
    EXPECT_EQ(3, touches);
    EXPECT_EQ(1, Test(h, Item(h).position));
    EXPECT_EQ(1, Test(h, Item(h).position + Vector3{0.9f, 0, 0}));
    EXPECT_EQ(0, Test(h, Item(h).position + Vector3{1.1f, 0, 0}));
    // 60 frames at rest, then 60 of blinking with the picture toggled every third, then gone.
    EXPECT_EQ(60, FramesIn(h, &FieldItemRestProc, 200));
    ASSERT_EQ(&FieldItemBlinkProc, ProcessOf(h));
    int toggles = 0;
    std::uint32_t hidden = Item(h).pSprite->rec.attribute & ATR_HIDE;
    for (int n = 1; n < 60; ++n) {
        Frames(1);
        const std::uint32_t now = Item(h).pSprite->rec.attribute & ATR_HIDE;
        if (now != hidden) {
            EXPECT_EQ(0, n % 3) << n;
            ++toggles;
        }
        hidden = now;
    }
    EXPECT_EQ(19, toggles);  // the 20th comes on the frame it goes
    EXPECT_TRUE(Alive(h));
    Frames(1);
    EXPECT_FALSE(Alive(h));
    EXPECT_FALSE(Registered(h));
}

TEST_F(FieldItemTest, MagicIsCollectibleInTheAirAndTellsTheCollectorItsCode) {
    const Handle h = CreateFieldItemMagic(10, 0, 10, 0.02f, 0);
    Frames(3);
    ASSERT_EQ(&FieldItemMagicBounceProc, ProcessOf(h));
    const Vector3 p = Item(h).position;
    ASSERT_GT(p.y, 0.2f);
    EXPECT_EQ(1, Test(h, p));
    EXPECT_EQ(0, Test(h, {p.x, 0.0f, p.z - 1.0f}));
    const Handle collector = PG::CreateTask(&CollectorProc, 14, nullptr);
    MsgCollect.Send(h, collector);
    EXPECT_EQ(std::vector<int>{PICKUP_MAGIC}, g_codes);
    EXPECT_FALSE(Alive(h));
    EXPECT_FALSE(Registered(h));
    PG::KillTask(collector);
}

TEST_F(FieldItemTest, TheHeartAnswersAtItsSpawnPointWhereverItDriftsAndAtTheGroundOnceDown) {
    const Handle h = CreateFieldItemHeart(20, 1.5f, 20);
    // While it falls the sphere is the spawn point's, 1.5 up: out of reach of feet on the ground.
    EXPECT_EQ(0, Test(h, {20, 0, 20}));
    EXPECT_EQ(1, Test(h, {20, 1.5f, 20}));
    const int falling = FramesIn(h, &FieldItemHeartFallProc, 200);
    // 0.02 down a frame from 1.5: the ground is touched on the 75th or 76th frame.
    EXPECT_GE(falling, 75);
    EXPECT_LE(falling, 76);
    ASSERT_EQ(&FieldItemRestProc, ProcessOf(h));
    EXPECT_EQ(0.0f, Item(h).position.y);
    // Down, it answers round the spawn point's x and z at the ground, wherever it drifted to.
    EXPECT_EQ(1, Test(h, {20, 0, 20}));
    EXPECT_EQ(1, Test(h, {20.9f, 0, 20}));
    EXPECT_EQ(0, Test(h, {21.1f, 0, 20}));
    EXPECT_EQ(0, Test(h, {20, 1.5f, 20}));
    const Handle collector = PG::CreateTask(&CollectorProc, 14, nullptr);
    MsgCollect.Send(h, collector);
    EXPECT_EQ(std::vector<int>{PICKUP_HEART}, g_codes);
    PG::KillTask(collector);
}

TEST_F(FieldItemTest, TheContainerLandsThreeTimesAndNeverGoes) {
    const Handle h = CreateFieldItemHeartContainer("HC-1", 10, 0, 10);
    Frames(600);
    ASSERT_TRUE(Alive(h));
    EXPECT_EQ(&FieldItemHeartContainerTaskProc, ProcessOf(h));
    EXPECT_EQ(0.0f, Item(h).position.y);
    EXPECT_GE(Item(h).counter, 3);
    EXPECT_EQ(1, MsgIsName.Send(h, "HC-1", Handle()));
    EXPECT_EQ(0, MsgIsName.Send(h, "HC-2", Handle()));
    EXPECT_EQ(10.0f, MsgGetPosition.Send(h, Handle())->x);
    EXPECT_EQ(1, Test(h, {10, 0.5f, 10}));
    const Handle collector = PG::CreateTask(&CollectorProc, 14, nullptr);
    MsgCollect.Send(h, collector);
    EXPECT_EQ(std::vector<int>{PICKUP_HEART_CONTAINER}, g_codes);
    EXPECT_FALSE(Alive(h));
    PG::KillTask(collector);
}

TEST_F(FieldItemTest, AnItemThatRunsIntoAWallGoesBackAndTurns) {
    // Toward the block 2 high that begins at x 40: a step of class 3 or more is a wall.
    const Handle h = CreateFieldItemBom(39.7f, 0, 45, 0.2f, 0);
    float furthest = 0.0f;
    for (int n = 0; n < 100 && ProcessOf(h) == &FieldItemBomBounceProc; ++n) {
        Frames(1);
        furthest = std::max(furthest, Item(h).position.x);
    }
    // It touched the wall while still rising, so it rests where the frame before left it.
    EXPECT_EQ(&FieldItemRestProc, ProcessOf(h));
    EXPECT_LT(furthest, 40.0f);
    EXPECT_LT(Item(h).vx, 0.0f);
    EXPECT_GE(Item(h).position.y, 0.0f);
}

TEST_F(FieldItemTest, PicturesFollowTheKindsTable) {
    const Handle hGold = CreateFieldItemGold(10, 0, 10, 0, 0);
    const Handle hCont = CreateFieldItemHeartContainer("C", 12, 0, 10);
    const BillboardDrawRec& gold = Item(hGold).pSprite->rec;
    EXPECT_EQ(2, gold.textureSlot);
    EXPECT_EQ(64, gold.srcX);
    EXPECT_EQ(112, gold.srcY);
    EXPECT_EQ(0x640000u, gold.colour);
    EXPECT_EQ(120, gold.alpha);
    EXPECT_EQ(0x20u, gold.attribute);
    EXPECT_EQ(7, gold.axisMask);
    EXPECT_FLOAT_EQ(0.32f, gold.world.matrix.m[0][0]);
    EXPECT_FLOAT_EQ(0.16f, gold.world.matrix.m[3][1]);
    EXPECT_EQ(21, PriorityOf(Item(hGold).pSprite));
    const BillboardDrawRec& cont = Item(hCont).pSprite->rec;
    EXPECT_FLOAT_EQ(0.96f, cont.world.matrix.m[0][0]);
    EXPECT_FLOAT_EQ(0.32f, cont.world.matrix.m[3][1]);
    EXPECT_EQ(8, Item(hGold).sphere.nCategory);
    EXPECT_EQ(1.0f, Item(hGold).sphere.sphere.radius);
}

}  // namespace
