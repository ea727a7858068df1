// The acrobatics in play on the sample world's motions: the front flip from running and its
// landing half, stopped by an obstacle before it lands; back flips chained while run/hold is held;
// side flips around a lock-on target, chained, ended by its loss, and aimed at the hero's own point;
// every way out of a flip leaves his direction along his facing (a leap off an edge once it lands).
#include <gtest/gtest.h>

#include <cmath>

#include "moves_fixture.h"
#include "orvcore_direction.h"
#include "system/tools/geometry_vector.h"
#include "task/game/objpchar/pchar_flip.h"

namespace {

class FlipTest : public MovesTest {
protected:
    void SetUp() override {
        MovesTest::SetUp();
        if (HasFatalFailure()) return;
        // A rise of 0.5 (a hop) north of x 60.
        SetUpOn(TestGround{}.Floor(58, 41.2f, 62, 45, 0.5f), -5.0f);
    }
    // Standing at (x, z), then running north until z passes `z`.
    void RunNorthTo(float x, float z0, float z) {
        PlaceStanding(x, z0);
        Hold({CTLID_UP});
        Frames(1);
        Hold({CTLID_B});
        ASSERT_GT(RunUntil([&] { return Position().z >= z; }, 200), 0);
        ASSERT_EQ(&DescRun, Row());
    }
    // View pressed for one frame.
    void PressView() {
        Hold({CTLID_RS});
        Frames(1);
        Hold({CTLID_RS}, false);
    }
    static float FramePhase(int motion, int frame) { return MotionPhaseOfFrame(motion, frame); }
};

TEST_F(FlipTest, FromRunningTheFrontFlipSomersaultsOnThenItsLandingHalfStrikes) {
    RunNorthTo(40, 30, 36);
    TakeLog();
    PressView();
    ASSERT_EQ(&DescFrontFlip1, Row());
    EXPECT_EQ(FramePhase(MOTION_ZENNCYUU, 12), s_fMotionPhase);
    float z = Position().z;
    int first = 0;
    while (Phase() == &PlayerStateFrontFlip && first < 20) {
        Frames(1);
        if (Phase() != &PlayerStateFrontFlip) break;
        ++first;
        EXPECT_NEAR(0.16f, Position().z - z, 1e-5f) << first;
        EXPECT_EQ(0u, Work().cEntry.dwAttribute & 1u);
        z = Position().z;
    }
    EXPECT_EQ(7, first);  // frame 12 to 24 of 40 at 0.04
    ASSERT_EQ(&PlayerStateFrontFlipLand, Phase());
    EXPECT_EQ(1u, Work().cEntry.dwAttribute & 1u) << "the landing half strikes";
    const std::vector<std::string> log = TakeLog();
    EXPECT_EQ(1, Count(log, 35));
    EXPECT_EQ(1, Count(log, 0));
    Frames(1);
    EXPECT_EQ(1, Played(0)) << "again in its first frame";
    ASSERT_GT(RunUntil([] { return Row() != &DescFrontFlip1; }, 30), 0);
    EXPECT_EQ(&DescRun, Row());
    EXPECT_EQ(0u, Work().cEntry.dwAttribute & 1u);
    EXPECT_EQ(40.0f, Position().x);
}

TEST_F(FlipTest, AFrontFlipStopsAtAnObstacleAndNeverLands) {
    RunNorthTo(60, 30, 40.6f);
    TakeLog();
    PressView();
    ASSERT_EQ(&DescFrontFlip1, Row());
    float z = Position().z;
    int steps = 0;
    while (Row() == &DescFrontFlip1 && steps < 20) {
        Frames(1);
        EXPECT_NE(&PlayerStateFrontFlipLand, Phase());
        EXPECT_EQ(0u, Work().cEntry.dwAttribute & 1u);
        if (Position().z != z) {
            EXPECT_NEAR(0.16f, Position().z - z, 1e-5f);
            ++steps;
        }
        z = Position().z;
    }
    EXPECT_LT(steps, 7);
    EXPECT_EQ(&DescRun, Row()) << "the end bit, in the frame it stopped";
    EXPECT_LT(Position().z, 41.2f);
    EXPECT_GT(Position().z, 41.2f - 0.16f);
    EXPECT_EQ(0.0f, Position().y);
    EXPECT_EQ(0, Count(TakeLog(), 35)) << "no landing half";
}

TEST_F(FlipTest, HeldRunChainsBackFlipsFromFrameTwentyOneAndEachLandsWithDust) {
    PlaceStanding(40, 40);
    Hold({CTLID_B});
    Frames(2);
    TakeLog();
    Hold({CTLID_RS});
    Frames(1);
    Hold({CTLID_RS}, false);
    ASSERT_EQ(&DescBackFlip1, Row());
    EXPECT_NEAR(-1.0f, Work().vDir.z, 1e-6f);
    EXPECT_EQ(0.0f, Work().fYaw) << "facing forward";
    // Still until frame 20 of 60, then backwards 0.16 a frame.
    float z = Position().z;
    for (int frame = 1; frame <= 4; ++frame) {
        Frames(1);
        EXPECT_EQ(z, Position().z) << frame;
    }
    int chained = 0;
    for (int frame = 5; frame <= 80; ++frame) {  // landing in frames 17, 30, 43, 56 and 69
        const float before = s_fMotionPhase;
        Frames(1);
        ASSERT_EQ(&DescBackFlip1, Row()) << frame;
        if (s_fMotionPhase < before) {
            ++chained;
            EXPECT_EQ(FramePhase(MOTION_BAKUTEN, 21), s_fMotionPhase) << frame;
        }
        EXPECT_NEAR(-0.16f, Position().z - z, 1e-5f) << frame;
        z = Position().z;
    }
    EXPECT_EQ(5, chained);  // one every 13 frames: frame 21 to past 50 at 0.04
    const std::vector<std::string> chain = TakeLog();
    EXPECT_EQ(chained, Count(chain, 2)) << "a thump at each landing";
    EXPECT_EQ(1 + chained, Count(chain, 0)) << "the first flip's, and each chained one's";
    // Let go: this flip lands, finishes and stands.
    Hold({CTLID_B}, false);
    ASSERT_GT(RunUntil([] { return Row() != &DescBackFlip1; }, 30), 0);
    EXPECT_EQ(&DescWait, Row());
    EXPECT_EQ(1, Played(2));
    EXPECT_EQ(0.0f, Work().fYaw);
}

TEST_F(FlipTest, ABackFlipOffAnEdgeLeapsOnBackwardsAndLandsFacingTheWayHeWent) {
    PlaceStanding(60, 41.5f);  // on the rise, its edge 0.3 behind him
    Hold({CTLID_B});
    Frames(2);
    Hold({CTLID_RS});
    Frames(1);
    Hold({CTLID_RS, CTLID_B}, false);
    ASSERT_EQ(&DescBackFlip1, Row());
    ASSERT_GT(RunUntil([] { return Row() != &DescBackFlip1; }, 60), 0);
    ASSERT_EQ(&DescJump3, Row()) << "over the edge: a leap";
    EXPECT_NEAR(-1.0f, Work().vDir.z, 1e-4f) << "the leap goes on backwards";
    const float z = Position().z;
    ASSERT_GT(RunUntil([] { return Row() != &DescJump3; }, 60), 0);
    EXPECT_LT(Position().z, z);
    const Vector3 facing = DirectionFromYaw(Work().fYaw);
    EXPECT_NEAR(-1.0f, facing.z, 1e-4f) << "landed facing the way he went";
    EXPECT_NEAR(facing.x, Work().vDir.x, 1e-4f);
    EXPECT_NEAR(facing.z, Work().vDir.z, 1e-4f);
}

class SideFlipTest : public FlipTest {
protected:
    void SetUp() override {
        FlipTest::SetUp();
        if (HasFatalFailure()) return;
        PlaceStanding(40, 40);
        ASSERT_EQ(1, Run("@CAMERA ITEM CAMERA PCHR"));
        target.Place({40, 0, 43});
        Frames(2);
        HoldControl(CTLID_LS, true);
        Frames(1);
        HoldControl(CTLID_LS, false);
        ASSERT_EQ(target.hTask, GetLockOnTarget());
        Frames(1);
        ASSERT_EQ(&DescLockOn, Row());
    }
    void TearDown() override {
        target.Remove();
        FlipTest::TearDown();
    }
    LockOnCandidate target;
};

TEST_F(SideFlipTest, SideFlipsCircleTheTargetFacingItChainAndEndWithIt) {
    Hold({CTLID_RIGHT, CTLID_B});
    Frames(1);
    ASSERT_EQ(&DescSideFlipRight, Row());
    Vector3 p = Position();
    for (int frames = 0; frames < 100; ++frames) {  // run and right held: flip after flip
        Frames(1);
        ASSERT_EQ(&DescSideFlipRight, Row()) << frames;
        const Vector3 q = Position();
        EXPECT_NEAR(0.16f, std::hypot(q.x - p.x, q.z - p.z), 1e-4f) << frames;
        const Vector2 toTarget = DirectionXZ(q, target.pos);
        EXPECT_GT(toTarget.x * (q.x - p.x) + toTarget.y * (q.z - p.z), -0.02f) << "sideways, not away";
        if (frames == 10) {
            EXPECT_GT(q.x, 41.0f) << "round to the right of the target";
        }
        p = q;
    }
    EXPECT_NEAR(YawOfDirection(DirectionXZ(p, target.pos)), Work().fYaw, 0.06f);
    // Losing the target ends the flip at once.
    Hold({CTLID_RIGHT, CTLID_B}, false);
    target.Remove();
    Frames(1);
    EXPECT_EQ(&DescLockOn, Row());
    Frames(2);
    EXPECT_EQ(&DescWait, Row());
}

TEST_F(SideFlipTest, EveryWayOutOfAFlipAtLockOnLeavesHimFacingAlongHisDirection) {
    struct Case {
        const char* what;
        std::initializer_list<int> controls;
        const StateDesc* flip;
        bool loseTarget;
    } cases[] = {
        {"a back flip", {CTLID_DOWN, CTLID_B}, &DescBackFlip2, false},
        {"a side flip to the right, let go", {CTLID_RIGHT, CTLID_B}, &DescSideFlipRight, false},
        {"a side flip to the left, its target lost", {CTLID_LEFT, CTLID_B}, &DescSideFlipLeft, true},
    };
    // His direction (what his lift, talk and push probes use, and what he answers for it) agrees
    // with his facing.
    const auto expectFacingAlongDirection = [](const char* what, float tolerance) {
        const Vector3 facing = DirectionFromYaw(Work().fYaw);
        EXPECT_NEAR(facing.x, Work().vDir.x, tolerance) << what;
        EXPECT_NEAR(facing.z, Work().vDir.z, tolerance) << what;
        const Vector3 answered = *MsgGetDirection.Send(Hero(), Handle());
        EXPECT_NEAR(facing.x, answered.x, tolerance) << what;
        EXPECT_NEAR(facing.z, answered.z, tolerance) << what;
    };
    for (const Case& c : cases) {
        ASSERT_EQ(&DescLockOn, Row()) << c.what;
        Hold(c.controls);
        Frames(1);
        Hold(c.controls, false);
        ASSERT_EQ(c.flip, Row()) << c.what;
        Frames(3);
        if (c.loseTarget) target.Remove();
        ASSERT_GT(RunUntil([&] { return Row() != c.flip; }, 100), 0) << c.what;
        EXPECT_EQ(&DescLockOn, Row()) << c.what;
        expectFacingAlongDirection(c.what, 1e-4f);
        if (!c.loseTarget) {
            const Vector2 toTarget = DirectionXZ(Position(), target.pos);
            EXPECT_NEAR(toTarget.x, Work().vDir.x, 0.05f) << c.what << ": he probes towards the target";
            EXPECT_NEAR(toTarget.y, Work().vDir.z, 0.05f) << c.what;
        }
        // The lock-on state keeps him towards the target (his direction trails its turn by a frame).
        Frames(1);
        if (!c.loseTarget) expectFacingAlongDirection(c.what, 0.05f);
    }
}

TEST_F(SideFlipTest, LetGoAFlipFinishesAtFrameFifty) {
    Hold({CTLID_LEFT, CTLID_B});
    Frames(1);
    ASSERT_EQ(&DescSideFlipLeft, Row());
    Hold({CTLID_LEFT, CTLID_B}, false);
    const int frames = RunUntil([] { return Row() != &DescSideFlipLeft; }, 100);
    EXPECT_EQ(42, frames);  // 0.02 a frame past frame 50 of 60
    EXPECT_EQ(&DescLockOn, Row());
}

TEST_F(SideFlipTest, ATargetAtHisOwnPointKeepsTheAimHeHad) {
    // Fault mended: aimed at his own point the flip had no direction; he stopped facing a made-up
    // angle.
    Hold({CTLID_RIGHT, CTLID_B});
    Frames(5);
    ASSERT_EQ(&DescSideFlipRight, Row());
    const float yaw = Work().fYaw;
    Vector3 p = Position();
    const Vector3 side = Work().vDir;
    for (int frame = 0; frame < 5; ++frame) {
        target.pos = Position();
        Frames(1);
        ASSERT_EQ(&DescSideFlipRight, Row());
        const Vector3 q = Position();
        EXPECT_NEAR(0.16f, std::hypot(q.x - p.x, q.z - p.z), 1e-4f) << frame;
        EXPECT_NEAR(side.x, Work().vDir.x, 1e-4f) << frame;
        EXPECT_NEAR(side.z, Work().vDir.z, 1e-4f) << frame;
        EXPECT_EQ(yaw, Work().fYaw) << frame;
        p = q;
    }
}

}  // namespace
