// ZelHead: the spawn with its flash, the wait that rises near the camera, the rise, the flight
// and the descent that lands or, over a pit, flies again; one hit of any grade kills it.
#include <gtest/gtest.h>

#include <cmath>

#include "mons_fixture.h"
#include "task/game/task_fielditem.h"

namespace {

using ZelHeadTest = MonsterTest;

TEST_F(ZelHeadTest, ASpawnedHeadBlinksCannotBeHurtAndRisesOnItsThirtyFirstFrame) {
    LoadSets();
    // A spawned head starts 0.7 up, with its colour enabled, and has 1 hit point.
    zelhead::Work& w = SpawnHead("H1", 10.0f, 0.7f, 12.0f);
    EXPECT_EQ(&zelhead::StartProc, AiState(w.hAI));
    EXPECT_EQ(&zelhead::Kind::FlashProc, AiState(w.hFlash));
    EXPECT_NE(0u, w.pSprite->rec.attribute & ATR_ENABLE_COLOR);
    EXPECT_EQ(0xC8FF0000u, w.pSprite->rec.colour);
    EXPECT_EQ(1, w.nHitPoints);
    int rose = 0;
    // A strike every frame checks that the start takes no damage. The loop records the first frame
    // spent in RiseProc.
    for (int frame = 1; frame <= 40 && rose == 0; ++frame) {
        Strike(w.cSphere, 0x200);
        Frames(1);
        if (AiState(w.hAI) == &zelhead::RiseProc) rose = frame;
    }
    EXPECT_EQ(31, rose);
    EXPECT_EQ(1, w.nHitPoints) << "no damage while spawning";
    // The flash ends 30 frames later; its idle entry restarts the rise's count: 120 frames in all.
    int flying = 0;
    for (int frame = rose + 1; frame <= 200 && flying == 0; ++frame) {
        // No strikes are made during the rise. The loop records the first frame spent in FlyProc,
        // within 200.
        FramesLatched(w.cSphere, 1, 0);
        if (AiState(w.hAI) == &zelhead::FlyProc) flying = frame;
    }
    // The 30 flash frames plus the rise's 90 after the restart put the flight at about rose + 121,
    // give or take one frame. By then it is more than 3 above its start.
    EXPECT_NEAR(rose + 121, flying, 1);
    EXPECT_GT(w.vPos.y, 0.7f + 3.0f);
}

TEST_F(ZelHeadTest, APlacedHeadWaitsOnTheGroundAndRisesOnlyNearTheCamera) {
    LoadSets();
    // A placed head waits on the ground with the idle flash and no colour.
    zelhead::Work& w = PlaceHead("H1", 10.0f, 0.0f, 12.0f);
    EXPECT_EQ(&zelhead::WaitProc, AiState(w.hAI));
    EXPECT_EQ(&zelhead::Kind::FlashIdleProc, AiState(w.hFlash));
    EXPECT_EQ(0u, w.pSprite->rec.attribute & ATR_ENABLE_COLOR);
    // Near the camera it takes 30 frames to rise: after 29 it still waits.
    FramesLatched(w.cSphere, 29, MONS_ATTR_NEAR_VIEW, MONS_HIT_VIEW);
    EXPECT_EQ(&zelhead::WaitProc, AiState(w.hAI));
    FramesLatched(w.cSphere, 1, MONS_ATTR_NEAR_VIEW, MONS_HIT_VIEW);
    EXPECT_EQ(&zelhead::RiseProc, AiState(w.hAI));

    zelhead::Work& v = PlaceHead("H2", 14.0f, 0.0f, 12.0f);
    // Drawn but not near, it waits 60 frames and walks on the 61st.
    FramesLatched(v.cSphere, 60, MONS_ATTR_DRAWN, MONS_HIT_VIEW);
    EXPECT_EQ(&zelhead::WaitProc, AiState(v.hAI));
    FramesLatched(v.cSphere, 1, MONS_ATTR_DRAWN, MONS_HIT_VIEW);
    ASSERT_EQ(&zelhead::WalkProc, AiState(v.hAI));
    // Unlike Zel's, the head's vDir is a unit vector. Ten frames cover 0.2, which is 0.02 per
    // frame.
    EXPECT_NEAR(1.0f, std::hypot(v.vDir.x, v.vDir.z), 1e-5f) << "a unit direction";
    const Vector3 from = v.vPos;
    Frames(10);
    EXPECT_NEAR(0.2f, std::hypot(v.vPos.x - from.x, v.vPos.z - from.z), 1e-4f);
}

TEST_F(ZelHeadTest, RisingItClimbsFasterUpToPointFourAndThenFlies240Frames) {
    LoadSets();
    zelhead::Work& w = PlaceHead("H1", 10.0f, 0.0f, 12.0f);
    PG::ChangeTaskProcess(w.hAI, &zelhead::RiseProc);
    Frames(1);
    // The first frame of the rise moves with speed 0 and only then sets fSpeed to 0.02.
    EXPECT_EQ(0.0f, w.vPos.y) << "speed 0 in the first frame";
    EXPECT_FLOAT_EQ(0.02f, w.fSpeed);
    Frames(89);
    // After 90 frames of rising, fSpeed has grown to 0.4, and the height reached is above 2.5.
    EXPECT_FLOAT_EQ(0.4f, w.fSpeed);
    const float top = w.vPos.y;
    EXPECT_GT(top, 2.5f);
    Frames(1);
    ASSERT_EQ(&zelhead::FlyProc, AiState(w.hAI));
    // The flight lasts 240 frames at a fixed height. The 241st frame starts the descent.
    Frames(240);
    EXPECT_EQ(&zelhead::FlyProc, AiState(w.hAI));
    EXPECT_FLOAT_EQ(top, w.vPos.y) << "level flight";
    Frames(1);
    EXPECT_EQ(&zelhead::DescendProc, AiState(w.hAI));
}

TEST_F(ZelHeadTest, DescendingItLandsOnGroundOrOverAPitFliesAgainAfter90Frames) {
    LoadSets();
    struct Case {
        float x, z;
        bool lands;
    } cases[] = {{10.0f, 12.0f, true}, {45.0f, 45.0f, false}};
    for (const Case& c : cases) {
        zelhead::Work& w = PlaceHead("H1", c.x, 1.0f, c.z);
        w.fSpeed = 0.4f;
        PG::ChangeTaskProcess(w.hAI, &zelhead::DescendProc);
        int changed = 0;
        TaskProc to = nullptr;
        for (int frame = 1; frame <= 120 && changed == 0; ++frame) {
            // vDir is cleared every frame so that the head descends straight down.
            w.vDir = {};  // keep it over the case's ground
            Frames(1);
            if (AiState(w.hAI) != &zelhead::DescendProc) {
                changed = frame;
                to = AiState(w.hAI);
            }
        }
        if (c.lands) {
            EXPECT_EQ(&zelhead::WaitProc, to);
            EXPECT_LT(changed, 90);
            EXPECT_EQ(0.0f, w.vPos.y);
        } else {
            EXPECT_EQ(&zelhead::FlyProc, to);
            // Over the pit it sinks 0.04 per frame for 90 frames, from 1 to 1 - 3.6 = -2.6, and
            // flies again on the 91st.
            EXPECT_EQ(91, changed);
            EXPECT_NEAR(1.0f - 90 * 0.04f, w.vPos.y, 1e-3f);
        }
        DeleteGameObject(w.entry);
    }
}

TEST_F(ZelHeadTest, OneHitKillsItForTenLeavesAHeartAndThreeMagic) {
    LoadSets();
    zelhead::Work& w = PlaceHead("H1", 10.0f, 0.0f, 12.0f);
    const int leaves = CountProcess(&LeafFallProc);
    Strike(w.cSphere, 0x200);
    // After two frames the head is gone, leaving 10 more leaves, one heart and three magic items.
    Frames(2);
    EXPECT_TRUE(Task("H1").IsNull());
    EXPECT_EQ(leaves + 10, CountProcess(&LeafFallProc));
    EXPECT_EQ(1, CountProcess(&FieldItemHeartFallProc));
    EXPECT_EQ(3, CountProcess(&FieldItemMagicBounceProc));
}

TEST_F(ZelHeadTest, WithoutItsSetANamedHeadIsReportedAndNotMade) {
    WriteZelSet();
    ASSERT_EQ(1, Run("@ZEL DOC CREATE"));
    // PG::GetCcbFreeCount is the same before and after, so the failed creation keeps none. It
    // returns a null handle and makes exactly one report.
    const int ccbs = PG::GetCcbFreeCount();
    ReportCapture reports;
    EXPECT_TRUE(CreateZelHeadNamed("dummy", 10.0f, 0.0f, 12.0f, "Root", 1).IsNull());
    EXPECT_EQ(1u, reports.Count());
    EXPECT_EQ(ccbs, PG::GetCcbFreeCount());
}

}  // namespace
