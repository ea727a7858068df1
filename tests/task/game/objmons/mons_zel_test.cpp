// Zel: its wait and walk, the shots while the camera is near, stepping back from the hero, turning
// at rising ground, and its death with the leaves, the heart, the gold and the head.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mons_fixture.h"
#include "system/sound/played_sounds.h"
#include "system/tools/random_table.h"
#include "task/game/task_fielditem.h"

namespace {

using ZelTest = MonsterTest;

TEST_F(ZelTest, ItWaits60FramesThenWalks90InOneOfEightDirections) {
    LoadSets();
    // Zel's vDir holds the step taken each frame: its length is 0.02, not 1.
    zel::Work& w = PlaceZel("Z1", 10.0f, 12.0f);
    Frames(60);
    EXPECT_EQ(&zel::WaitProc, AiState(w.hAI));
    Frames(1);
    ASSERT_EQ(&zel::WalkProc, AiState(w.hAI));
    EXPECT_NEAR(0.02f, std::hypot(w.vDir.x, w.vDir.z), 1e-6f);
    const Vector3 start = w.vPos, step = w.vDir;
    // Ninety walk frames move vPos by exactly 90 * vDir. The sphere and the sprite's translation
    // follow vPos.
    Frames(90);
    EXPECT_EQ(&zel::WalkProc, AiState(w.hAI));
    EXPECT_NEAR(start.x + 90 * step.x, w.vPos.x, 1e-3f);
    EXPECT_NEAR(start.z + 90 * step.z, w.vPos.z, 1e-3f);
    EXPECT_EQ(w.vPos.x, w.cSphere.sphere.x);
    EXPECT_NEAR(w.vPos.x, w.pSprite->rec.world.matrix.m[3][0], 1e-5f);
    // The 91st frame ends the walk and goes back to WaitProc.
    Frames(1);
    EXPECT_EQ(&zel::WaitProc, AiState(w.hAI));
}

// The shots draw their count from the replay-safe table; a frame without shots draws nothing.
TEST_F(ZelTest, ItFiresOnlyAtMultiplesOf30WhileTheCamerasNearSphereTouchesIt) {
    LoadSets();
    // Only the view category together with the near-view attribute fires. The drawn attribute
    // alone does not, and neither does the near attribute without the view category.
    struct Case {
        std::uint32_t categories, attributes;
        bool fires;
    } cases[] = {{MONS_HIT_VIEW, MONS_ATTR_NEAR_VIEW, true},
                 {MONS_HIT_VIEW, MONS_ATTR_DRAWN, false},
                 {0, MONS_ATTR_NEAR_VIEW, false},
                 {0, 0, false}};
    for (const Case& c : cases) {
        zel::Work& w = PlaceZel("Z1", 10.0f, 12.0f);
        std::vector<int> drawing;
        for (int frame = 1; frame <= 60; ++frame) {
            // The latch is set again before every frame.
            Latch(w.cSphere, c.attributes, c.categories);
            Frames(1);
            // A frame counts as firing when it draws from the random table. Over 60 frames that
            // should be frames 30 and 60 only.
            if (GetRandomTableState().drawCount > 0) drawing.push_back(frame);
        }
        EXPECT_EQ(c.fires ? (std::vector<int>{30, 60}) : std::vector<int>{}, drawing) << std::hex << c.attributes;
        // The Zel is deleted so that the next case places a fresh Z1.
        DeleteGameObject(w.entry);
    }
}

TEST_F(ZelTest, TouchingTheHeroPutsItBackEachFrameAndRisingGroundTurnsIt) {
    LoadSets();
    zel::Work& w = PlaceZel("Z1", 10.0f, 12.0f);
    PG::ChangeTaskProcess(w.hAI, &zel::WalkProc);
    w.vDir = {0.0f, 0.0f, 0.02f};
    Frames(5);
    const float held = w.vPos.z;
    // While the hero's category is latched, vPos is put back to where it was each frame. The 10
    // frames end where they started.
    FramesLatched(w.cSphere, 10, 0, MONS_HIT_HERO);
    EXPECT_NEAR(held, w.vPos.z, 1e-5f) << "back to the previous position each frame";
    FramesLatched(w.cSphere, 10, 0, 0x10);  // a blocking object of category 4
    EXPECT_NEAR(held, w.vPos.z, 1e-5f);
    // Once the latch stops, it walks on: 3 frames give 3 * 0.02.
    Frames(3);
    EXPECT_NEAR(held + 3 * 0.02f, w.vPos.z, 1e-5f);

    // The step (0.5 high from x 20) in its way: it turns back and never climbs it.
    zel::Work& v = PlaceZel("Z2", 19.5f, 20.0f);
    PG::ChangeTaskProcess(v.hAI, &zel::WalkProc);
    v.vDir = {0.02f, 0.0f, 0.0f};
    // Heading +x at 0.02 from 19.5, it would pass the step within 40 frames. Instead it stays
    // before kStepX0, its step is reversed and y stays 0.
    Frames(40);
    EXPECT_LT(v.vPos.x, kStepX0);
    EXPECT_FLOAT_EQ(-0.02f, v.vDir.x);
    EXPECT_EQ(0.0f, v.vPos.y);
}

TEST_F(ZelTest, DyingItShedsLeavesAHeartAGoldAndOneRisingHeadInRoot) {
    LoadSets();
    ASSERT_EQ(1, Run("@GAME SECTOR 0 -5 0 50 5 50 Box"));
    ASSERT_EQ(1, Run("@ZEL VIEW Z1 10 0 12 Box"));
    zel::Work& w = *MonsterWorkOf<zel::Work>(Task("Z1"));
    const Handle h = Task("Z1");
    const int leaves = CountProcess(&LeafFallProc);
    PlayedSounds sounds;
    // Five points from 3 leave -2, and it dies in the next frame.
    Strike(w.cSphere, 0x800, 0x200);  // a blast: 5 points
    Frames(1);
    EXPECT_EQ(-2, w.nHitPoints);
    ASSERT_EQ(&zel::Kind::DeathProc, AiState(w.hAI));
    Frames(1);
    EXPECT_FALSE(PG::EnableTaskHandle(h));
    // One frame later the Zel is gone, with sound 4 played once, 18 more leaves, one heart and one
    // gold.
    EXPECT_EQ(1, sounds.Count(4));
    EXPECT_EQ(leaves + 18, CountProcess(&LeafFallProc));
    EXPECT_EQ(1, CountProcess(&FieldItemHeartFallProc));
    EXPECT_EQ(1, CountProcess(&FieldItemGoldBounceProc));
    ASSERT_EQ(1, CountProcess(&zelhead::Kind::MainProc)) << "exactly one head";
    // The head is named "zelhDmy". It starts at the Zel's x and z, 0.7 up, in the StartProc and
    // FlashProc of a spawned head.
    const Handle hHead = Task("zelhDmy");
    ASSERT_FALSE(hHead.IsNull());
    const zelhead::Work& head = *MonsterWorkOf<zelhead::Work>(hHead);
    EXPECT_EQ(&zelhead::StartProc, AiState(head.hAI));
    EXPECT_FLOAT_EQ(10.0f, head.vPos.x);
    EXPECT_FLOAT_EQ(0.7f, head.vPos.y);
    EXPECT_FLOAT_EQ(12.0f, head.vPos.z);
    // The Zel stood in sector Box, but its head is put in the Root space.
    EXPECT_EQ(GetGameRun().GetSpaceSystem().FindSpace("Root"), head.cSphere.pSpace);
    EXPECT_EQ(&zelhead::Kind::FlashProc, AiState(head.hFlash));
}

TEST_F(ZelTest, WithoutTheHeadsSetItDiesWithoutAHead) {
    WriteZelSet();
    ASSERT_EQ(1, Run("@ZEL DOC CREATE"));
    zel::Work& w = PlaceZel("Z1", 10.0f, 12.0f);
    // With one hit point, one soft strike is enough to kill it.
    w.nHitPoints = 1;
    Strike(w.cSphere, 0x200);
    ReportCapture reports;
    Frames(2);
    EXPECT_TRUE(Task("Z1").IsNull());
    EXPECT_TRUE(Task("zelhDmy").IsNull());
    // Without the heads' set, exactly one report comes out and no head is made.
    EXPECT_EQ(1u, reports.Count());
    EXPECT_EQ(1, CountProcess(&FieldItemGoldBounceProc)) << "the rest of the death as ever";
}

}  // namespace
