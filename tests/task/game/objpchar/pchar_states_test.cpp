// The hero's built states in play: walking in, resting until told, standing, walking, running,
// moving around a lock-on target and being pushed back by a solid.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "pchar_fixture.h"
#include "task/game/camwork/camwork_steer.h"
#include "task/game/effect_fixture.h"
#include "spacesystem/spaceentry.h"
#include "task/game/objpchar/pchar_task.h"

namespace {

class StateTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        StartOn(TestGround{}.Floor(0, 0, 5, 5, 0.5f));
        GetGameRun().SetWaterLevel(-5);
    }
};

// The walk-in advances 0.11 a frame along +z, the walking speed: after 20 frames z is 40 + 20 ×
// 0.11 = 42.2. The 21st frame adds another 0.11 to reach 42.31 and hands over to the wait row. The
// play lock is lifted at that handover, and x stays at the placed 125 throughout.
TEST_F(StateTest, TheWalkInWalksTwentyOneFramesWithTheControlsLocked) {
    ASSERT_EQ(1, Place("125 0 40 0"));
    EXPECT_EQ(&DescWalkIn1, Row());
    EXPECT_NE(0, GetGameRun().IsPlayStateLocked());
    EXPECT_EQ(CAMERA_MODE_BACK, GetPlayerCameraRequest().mode);
    EXPECT_EQ(0, GetPlayerCameraRequest().flag);  // a cut: behind the hero at once
    Frames(20);
    EXPECT_EQ(&DescWalkIn1, Row());
    EXPECT_NEAR(42.2f, Position().z, 1e-4f);
    Frames(1);
    EXPECT_EQ(&DescWait, Row());
    EXPECT_NEAR(42.31f, Position().z, 1e-4f);
    EXPECT_EQ(125.0f, Position().x);
    EXPECT_EQ(0, GetGameRun().IsPlayStateLocked());
}

// Five frames at 0.11 take z from 40 to 40.55, and the row switches to wait on the fifth.
TEST_F(StateTest, TheShortWalkInTakesFiveFrames) {
    ASSERT_EQ(1, Place("125 0 40 0 BIT(0,1)"));  // both bits: the short one
    EXPECT_EQ(&DescWalkIn2, Row());
    Frames(5);
    EXPECT_EQ(&DescWait, Row());
    EXPECT_NEAR(40.55f, Position().z, 1e-4f);
}

// With BIT(1) alone the hero starts resting. His y is snapped to the 0.5 floor under (1, 2) even
// though the placing gave y as 5.
TEST_F(StateTest, ARestingStartStandsOnTheGroundUntilTold) {
    ASSERT_EQ(1, Place("1 5 2 0 BIT(1)"));
    EXPECT_EQ(&DescRestStart, Row());
    EXPECT_EQ(0.5f, Position().y);  // the ground under (1, 2), whatever y said
    Frames(60);
    EXPECT_EQ(&DescRestStart, Row());
    EXPECT_EQ(0.5f, Position().y);
    // Sending TASKMSG_NUMBER2 with 1 keeps him resting. Only a later send with 0 releases him, and
    // he is standing within one frame. Both sends return 0.
    EXPECT_EQ(0, PG::SendTaskMessage(Hero(), TASKMSG_NUMBER2, 1, Handle()));
    Frames(2);
    EXPECT_EQ(&DescRestStart, Row());
    EXPECT_EQ(0, PG::SendTaskMessage(Hero(), TASKMSG_NUMBER2, 0, Handle()));
    Frames(1);
    EXPECT_EQ(&DescWait, Row());
    EXPECT_EQ(1.0f, Position().x);
    EXPECT_EQ(2.0f, Position().z);
}

// The hero is placed at (40, 40), outside the 0.5 patch that covers 0–5, so he stands at y 0. He
// walks 0.11 a frame, and after B has been held for two frames he runs 0.16 a frame.
TEST_F(StateTest, WalkingAndRunningCoverTheirSpeedsOnTheGround) {
    PlaceStanding(40, 40);
    Hold({CTLID_UP});
    Frames(1);  // turned to the stick, the walk takes over
    ASSERT_EQ(&DescWalk, Row());
    float z = Position().z;
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        EXPECT_NEAR(0.11f, Position().z - z, 1e-4f);
        EXPECT_EQ(0.0f, Position().y);
        z = Position().z;
    }
    // Up stays held here; it is only released further down, so B is added to it.
    Hold({CTLID_B});
    Frames(2);
    ASSERT_EQ(&DescRun, Row());
    z = Position().z;
    Frames(1);
    EXPECT_NEAR(0.16f, Position().z - z, 1e-4f);
    // Running with no direction held goes straight on.
    Hold({CTLID_UP}, false);
    z = Position().z;
    // Three frames at the running speed: 3 × 0.16 = 0.48, with x unchanged at 40.
    Frames(3);
    EXPECT_EQ(&DescRun, Row());
    EXPECT_NEAR(0.48f, Position().z - z, 1e-4f);
    EXPECT_EQ(40.0f, Position().x);
    Hold({CTLID_B}, false);
    Frames(2);
    EXPECT_EQ(&DescWait, Row());
}

// Pressing C while standing must write one exact line to stderr. That line carries his x, y and z
// printed with six decimals.
TEST_F(StateTest, PutDownWhileStandingPrintsAReadyLine) {
    PlaceStanding(40, 40);
    testing::internal::CaptureStderr();
    Hold({CTLID_C});
    Frames(1);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, printed.find("@@@@@ @PCHR ITEM PCHR\t40.000000\t0.000000\t40.000000   0.000000\n"))
        << printed;
}

// Water at 0.1 over ground at 0 is shallow; at -5 the ground is dry. For each case the test places
// the hero and lets six frames pass, enters the camera phase if the case asks for it, then watches
// 45 frames. Each frame in which the flat-ring count grows is taken as a new ring. Each new ring
// must sit at the feet' x and z with size 0.96.
TEST_F(StateTest, StandingInShallowWaterSpreadsARingFromTheFeetEveryElevenFrames) {
    struct Case {
        const char* what;
        float waterLevel;
        bool cameraPhase;  // run/hold held with the control camera work running
        const char* placing;
        bool rings;
    } cases[] = {
        {"standing", 0.1f, false, "40 0 40 0 BIT(0)", true},
        {"turning the camera", 0.1f, true, "40 0 40 0 BIT(0)", true},
        {"resting at the start (the talk pose)", 0.1f, false, "40 0 40 0 BIT(1)", true},
        {"standing on dry ground", -5.0f, false, "40 0 40 0 BIT(0)", false},
    };
    for (const Case& c : cases) {
        GetGameRun().SetWaterLevel(c.waterLevel);
        ASSERT_EQ(1, Place(c.placing)) << c.what;
        Frames(6);  // the short walk-in, or the rest's first frames
        if (c.cameraPhase) {
            GetControlCameraWork().active = 1;
            Hold({CTLID_B});
            Frames(1);
        }
        std::vector<int> rings;
        const Vector3 feet = Position();
        // With an 11-frame period the first ring comes by frame 11 at the latest, so 45 frames
        // always leave room for the three that are required.
        for (int frame = 1; frame <= 45; ++frame) {
            const int before = CountProcess(&FlatRingProc);
            Frames(1);
            if (CountProcess(&FlatRingProc) <= before) continue;
            rings.push_back(frame);
            const FlatRingWork& ring = *EffectWorkOf<FlatRingWork>(NewestGameObject());
            EXPECT_EQ(feet.x, ring.x) << c.what;
            EXPECT_EQ(feet.z, ring.z) << c.what;
            EXPECT_EQ(0.96f, ring.fSize) << c.what;
        }
        if (c.cameraPhase) { EXPECT_EQ(&DescWait, Row()) << c.what << ": still in the standing row"; }
        if (c.rings) {
            ASSERT_GE(rings.size(), 3u) << c.what;
            for (std::size_t i = 1; i < rings.size(); ++i) EXPECT_EQ(11, rings[i] - rings[i - 1]) << c.what;
        } else {
            EXPECT_TRUE(rings.empty()) << c.what;
        }
        Hold({CTLID_B}, false);
        GetControlCameraWork().active = 0;
        // The hero is deleted and two frames are run so that the next case's Place starts him
        // afresh.
        MsgDelete.Send(Hero(), Handle());
        Frames(2);
    }
}

// The first frame with B held requests the control camera and sets the run latch. Because nothing
// activates the control camera work, the next frame drops the request back to default and clears
// the latch, and he never moves off z 40.
TEST_F(StateTest, RunPressedWhileStandingEntersTheCameraPhaseEvenWithNothingAhead) {
    PlaceStanding(40, 40);
    Hold({CTLID_B});
    Frames(1);
    EXPECT_EQ(CAMERA_MODE_CONTROL, GetPlayerCameraRequest().mode);
    EXPECT_EQ(1, s_nRunLatch);
    Frames(1);  // no control camera work runs: back to standing
    EXPECT_EQ(CAMERA_MODE_DEFAULT, GetPlayerCameraRequest().mode);
    EXPECT_EQ(0, s_nRunLatch);
    EXPECT_EQ(&DescWait, Row());
    EXPECT_EQ(40.0f, Position().z);
}

TEST_F(StateTest, TheCamerasLockOnTurnsTheHeroToItsTargetAndUpWinsWithoutADiagonal) {
    PlaceStanding(40, 40);
    ASSERT_EQ(1, Run("@CAMERA ITEM CAMERA PCHR"));
    LockOnCandidate target;
    target.Place({40, 0, 43});
    Frames(2);
    ASSERT_EQ(&DescWait, Row()) << "a candidate alone does not turn the hero";
    HoldControl(CTLID_LS, true);  // camera-behind: the camera locks on
    Frames(1);
    HoldControl(CTLID_LS, false);
    ASSERT_EQ(target.hTask, GetLockOnTarget());
    Frames(1);
    ASSERT_EQ(&DescLockOn, Row());
    Hold({CTLID_UP, CTLID_RIGHT});
    Frames(1);
    const Vector3 before = Position();
    Frames(4);
    EXPECT_NEAR(0.44f, Position().z - before.z, 1e-4f);
    EXPECT_EQ(before.x, Position().x);
    EXPECT_NEAR(0.0f, Work().fYaw, 1e-6f);  // facing the target
    Hold({CTLID_UP}, false);  // right alone: around the target
    Frames(1);
    EXPECT_NEAR(before.x + 0.11f, Position().x, 1e-3f);
    Hold({CTLID_RIGHT}, false);
    HoldControl(CTLID_LS, true);  // camera-behind again: the camera lets go, and so does the hero
    Frames(1);
    HoldControl(CTLID_LS, false);
    EXPECT_TRUE(GetLockOnTarget().IsNull());
    Frames(1);
    EXPECT_EQ(&DescWait, Row());
    target.Remove();
}

// A solid: a category-4 sphere a little ahead of the hero.
Param SolidProc(Handle) { return 0; }
// Only a space entry, so the solid exists solely as a category-4 sphere whose task is SolidProc.
struct Solid {
    SpaceEntry entry;
};

// The hero stands at (40, 40) and the sphere is centred at (40.1, 40.3) in x and z. The horizontal
// distance is √(0.01 + 0.09) ≈ 0.32, inside the 0.5 radius, so they touch. vWork1 is read as the
// direction the bump began with.
TEST_F(StateTest, ABumpEndsAQuarterRadianOffTheDirectionItBeganWith) {
    PlaceStanding(40, 40);
    const Handle hSolid = PG::CreateTask(&SolidProc, 14, nullptr);
    static Solid solid;
    solid.entry.Attach(GetGameRun().GetSpaceSystem().GetRoot(), 4, hSolid, 40.1f, 0, 40.3f, 0.5f);
    Frames(2);  // the hit pass touches, the wait state bumps
    ASSERT_EQ(&DescBump, Row());
    const Vector3 began = s_cMoveProcResult.vWork1;
    solid.entry.Detach();
    // The loop is capped at five frames, so a bump that never ends fails the assertion below
    // instead of looping forever.
    for (int i = 0; i < 5 && Row() == &DescBump; ++i) Frames(1);
    ASSERT_EQ(&DescWalk, Row());  // the bump's end, read in the frame it left
    // atan2(x, z) gives the heading measured from +z toward +x. The difference between the end
    // heading and the start heading must come out at 0.25 radians.
    const float turned = std::atan2(Work().vDir.x, Work().vDir.z) - std::atan2(began.x, began.z);
    EXPECT_NEAR(0.25f, turned, 1e-5f);
}

// The first press, apart − 1 idle frames and then the second press put the two presses exactly
// `apart` frames apart. The tap counts at 31 frames and not at 32. Forty quiet frames afterwards
// clear the flag before the next loop.
TEST_F(StateTest, ADoubleTapCountsUpToThirtyOneFramesApart) {
    PlaceStanding(40, 40);
    for (int apart : {31, 32}) {
        Hold({CTLID_UP});
        Frames(1);
        Hold({CTLID_UP}, false);
        Frames(apart - 1);
        Hold({CTLID_UP});
        Frames(1);
        EXPECT_EQ(apart == 31, IsDoubleTapUp()) << apart;
        Hold({CTLID_UP}, false);
        Frames(40);
        EXPECT_FALSE(IsDoubleTapUp());
    }
}

}  // namespace
