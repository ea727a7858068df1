// The hero in deep water and at its edge: surfacing, treading water and the blend into swimming,
// the swimming speeds and the glide, the banks he catches, the phases that may leave the water,
// stepping in and climbing out, and the push-out of a solid straight under him.
#include <gtest/gtest.h>

#include <cmath>

#include "moves_fixture.h"
#include "task/game/objpchar/pchar_climb.h"
#include "task/game/objpchar/pchar_equipment.h"
#include "task/game/objpchar/pchar_swim.h"

namespace {

// The water level is 0. South to north (+z, the way up walks): wading floor at -0.4 (z 20-30), a
// strip of deep water at -0.5 (z 30-32), the pool at -1.5 (z 32-70), then at z 70-75 the banks,
// by x: 1.0, 0.9, 0.1, -0.2 and -0.25 (no floor bit: none is a shore), and from x 55 a shore at
// -0.3 with the floor bit. Beyond, plain ground at 0.
TestGround Pool() {
    return TestGround{}
        .Floor(30, 70, 35, 75, 1.0f)
        .Floor(35, 70, 40, 75, 0.9f)
        .Floor(40, 70, 45, 75, 0.1f)
        .Floor(45, 70, 50, 75, -0.2f)
        .Floor(50, 70, 55, 75, -0.25f)
        .Floor(55, 70, 70, 75, -0.3f, {FIELDATR_FLOOR})
        .Floor(30, 20, 70, 30, -0.4f)
        .Floor(30, 30, 70, 32, -0.5f)
        .Floor(30, 32, 70, 70, -1.5f);
}

class SwimTest : public MovesTest {
protected:
    void SetUp() override {
        MovesTest::SetUp();
        if (HasFatalFailure()) return;
        SetUpOn(Pool(), 0.0f);
        PlaceStanding(10, 10);
    }
    // The standing hero set over the pool at (x, z): standing on its floor, deep under the level,
    // he drops into the water.
    void FallIn(float x, float z) {
        Work().vPos = {x, 0.0f, z};
        Frames(1);
        ASSERT_EQ(&DescSwimEnter, Row());
        ASSERT_EQ(&PlayerStateSwimEnter, Phase());
    }
    // Fallen in at (x, z), surfaced, then swimming with up held (from the 10th frame on).
    void Swimming(float x, float z) {
        FallIn(x, z);
        Frames(20);
        Hold({CTLID_UP});
        Frames(10);
        ASSERT_EQ(&PlayerStateSwim, Phase());
    }
};

TEST_F(SwimTest, FallenInHeSurfacesInTwentyFramesDriftingOnThenTreadsWater) {
    FallIn(50, 40);
    EXPECT_EQ(0.0f, Position().y);  // at the level at once; the model rises from 0.5 under it
    EXPECT_EQ(-0.5f, s_fSecondClock);
    TakeLog();
    float z = Position().z;
    for (int frame = 1; frame <= 19; ++frame) {
        Frames(1);
        ASSERT_EQ(&PlayerStateSwimEnter, Phase()) << frame;
        EXPECT_NEAR(-0.5f + 0.025f * frame, s_fSecondClock, 1e-5f) << frame;
        EXPECT_NEAR(0.04f, Position().z - z, 1e-5f) << frame;
        EXPECT_NEAR(Position().y + s_fSecondClock, Work().pSpr->rec.world.matrix.m[3][1], 1e-5f) << frame;
        z = Position().z;
    }
    EXPECT_EQ(0, Played(29));
    Frames(1);  // the 20th: above the surface
    EXPECT_EQ(&PlayerStateSwimWait, Phase());
    EXPECT_EQ(0.0f, s_fSecondClock);
    EXPECT_EQ(1, Played(29)) << "the surfacing sound plays as the phase ends";
    EXPECT_EQ(&DescSwimEnter, Row()) << "the phases change inside the row";
    Frames(200);  // no breath limit, no sinking
    EXPECT_EQ(&PlayerStateSwimWait, Phase());
    EXPECT_EQ(0.0f, Position().y);
}

TEST_F(SwimTest, AHeldDirectionBlendsIntoSwimmingOnItsTenthFrame) {
    FallIn(50, 40);
    Frames(20);
    ASSERT_EQ(&PlayerStateSwimWait, Phase());
    Hold({CTLID_UP});
    for (int frame = 1; frame <= 9; ++frame) {
        Frames(1);
        ASSERT_EQ(&PlayerStateSwimWait, Phase()) << frame;
    }
    EXPECT_LE(s_fSecondClock, 1.0f);
    Frames(1);
    EXPECT_EQ(&PlayerStateSwim, Phase()) << "0.1 ten times passes 1.0 in single precision";
    float z = Position().z;
    Frames(1);
    EXPECT_NEAR(SWIM_SLOW_SPEED, Position().z - z, 1e-5f);
    // Let go before the tenth frame: the blend falls back by 0.05 a frame, never below 0.
    Hold({CTLID_UP}, false);
    Frames(50);  // a glide, then upright again
    ASSERT_EQ(&PlayerStateSwimWait, Phase());
    ASSERT_EQ(0.0f, s_fSecondClock);
    Hold({CTLID_UP});
    Frames(5);
    Hold({CTLID_UP}, false);
    const float blend = s_fSecondClock;
    EXPECT_NEAR(0.5f, blend, 1e-5f);
    Frames(3);
    EXPECT_NEAR(blend - 0.15f, s_fSecondClock, 1e-5f);
    Frames(20);
    EXPECT_EQ(0.0f, s_fSecondClock);
}

TEST_F(SwimTest, LetGoHeGlidesToAStopWithinTwentyFramesAndTreadsWaterLeaningUp) {
    Swimming(50, 35);
    Frames(5);
    Hold({CTLID_UP}, false);
    float z = Position().z;
    int moving = 0;
    while (Phase() == &PlayerStateSwim && moving < 40) {
        Frames(1);
        if (Phase() != &PlayerStateSwim) break;
        ++moving;
        EXPECT_NEAR(SWIM_SLOW_SPEED - 0.004f * moving, Position().z - z, 1e-5f) << moving;
        z = Position().z;
    }
    EXPECT_LE(moving, 20);
    ASSERT_EQ(&PlayerStateSwimWait, Phase());
    EXPECT_EQ(1.0f, s_fSecondClock) << "treading water starts flat";
    Frames(1);
    EXPECT_NEAR(0.95f, s_fSecondClock, 1e-6f);
    EXPECT_EQ(z, Position().z);
}

TEST_F(SwimTest, RunHoldSwimsFastAndStraightOnWithoutEverSlowing) {
    Swimming(50, 35);
    Hold({CTLID_B});
    Frames(1);
    Hold({CTLID_UP}, false);
    float z = Position().z;
    for (int frame = 1; frame <= 150; ++frame) {
        Frames(1);
        ASSERT_EQ(&PlayerStateSwim, Phase()) << frame;
        ASSERT_NEAR(SWIM_FAST_SPEED, Position().z - z, 1e-4f) << frame;
        EXPECT_EQ(50.0f, Position().x);
        EXPECT_EQ(0.0f, Position().y);
        z = Position().z;
    }
}

TEST_F(SwimTest, OnlyBanksFromJustBelowTheLevelToUnderOneAboveItAreCaught) {
    // The swim move blocked in front of each bank (the side probes too): caught or not.
    struct Case {
        float x;
        const char* bank;
        int caught;
    } cases[] = {{32.5f, "1.0 above", 0}, {37.5f, "0.9 above", 1}, {42.5f, "0.1 above", 1},
                 {47.5f, "0.2 below", 1}, {52.5f, "0.25 below", 0}};
    for (const Case& c : cases) {
        MoveRecord& record = s_cMoveProcResult;
        record.vPos = {c.x, 0.0f, 69.99f};
        record.vMove = {0.0f, 0.0f, 1.0f};
        record.fSpeed = SWIM_SLOW_SPEED;
        record.bMoved = 0;
        MoveSwimming(record, GetGameRun());
        EXPECT_EQ(0, record.bMoved) << c.bank;
        EXPECT_EQ(c.caught, IsEvent_BankClimb()) << c.bank;
        EXPECT_EQ(0, IsEvent_Shore()) << c.bank;
    }
    // In play: against the bank 1.0 above he just stops, swimming.
    Swimming(32.5f, 67);
    Frames(60);
    EXPECT_EQ(&PlayerStateSwim, Phase());
    const Vector3 at = Position();
    EXPECT_LT(at.z, 70.0f);
    EXPECT_GT(at.z, 69.9f);
    Frames(5);
    EXPECT_EQ(at.z, Position().z);
}

TEST_F(SwimTest, CaughtAtABankHeHangsHisBodyHeightBelowItsTop) {
    for (bool mask3 : {false, true}) {  // mask 3 makes him taller
        mask3 ? PlayerSize::SetLarge() : PlayerSize::SetNormal();
        MoveRecord& record = s_cMoveProcResult;
        Work().vPos = {37.5f, 0.0f, 69.99f};
        record.chk.vProbe = {37.5f, 0.0f, 70.07f};
        record.chk.cFDat_.fHeight = 0.9f;
        HangAtLedge();
        EXPECT_EQ(37.5f, s_cClimbArc.vLedge.x);
        EXPECT_EQ(0.9f, s_cClimbArc.vLedge.y);
        EXPECT_EQ(70.07f, s_cClimbArc.vLedge.z);
        EXPECT_NEAR(mask3 ? 0.9f - 1.5f : 0.9f - 1.0f, Position().y, 1e-6f) << mask3;
        EXPECT_EQ(37.5f, Position().x);
        EXPECT_EQ(69.99f, Position().z);
    }
    PlayerSize::SetNormal();
}

TEST_F(SwimTest, OnlySwimmingAndItsBumpMayLeaveTheWater) {
    FallIn(50, 40);
    Frames(20);
    const struct {
        TaskProc phase;
        const char* name;
        bool leaves;
    } phases[] = {{&PlayerStateSwimEnter, "surfacing", false}, {&PlayerStateSwimWait, "treading water", false},
                  {&PlayerStateSwimCamera, "the camera", false}, {&PlayerStateSwimLook, "looking", false},
                  {&PlayerStateSwimLockOn, "locked on", false},  {&PlayerStateSwim, "swimming", true},
                  {&PlayerStateSwimBump, "pushed back", true}};
    const Handle h = Work().hState;
    for (const auto& p : phases) {
        for (StatePredicate predicate : {&IsEvent_BankClimb, &IsEvent_Shore}) {
            PG::ChangeTaskProcess(h, p.phase);
            const StateTransition leave{predicate, {&DescWait}};  // a row that runs, whatever the bank's
            StateEvent event;
            event.Set(leave);
            MsgStateEvent.Send(h, &event, Handle());
            EXPECT_EQ(p.leaves ? 0 : STATE_EVENT_REFUSE, event.answer) << p.name;
        }
    }
}

TEST_F(SwimTest, HeStepsIntoDeepWaterSinkingAndClimbsOutOntoAShore) {
    Work().vPos = {50.0f, 0.0f, 27.0f};
    Frames(1);
    EXPECT_EQ(-0.4f, Position().y);  // wading
    Hold({CTLID_UP});
    ASSERT_GT(RunUntil([] { return Row() == &DescWaterEntry; }, 60), 0);
    float z = Position().z;
    for (int step = 1; step <= 10; ++step) {
        Frames(1);
        ASSERT_EQ(&DescWaterEntry, Row()) << step;
        EXPECT_NEAR(0.11f, Position().z - z, 1e-5f) << step;
        EXPECT_NEAR(-WATER_ENTRY_DEPTH, Position().y, 1e-6f) << step;
        z = Position().z;
    }
    Frames(1);
    EXPECT_EQ(&DescSwim, Row());
    Frames(1);
    EXPECT_EQ(0.0f, Position().y);
    EXPECT_NEAR(SWIM_SLOW_SPEED, Position().z - z, 1e-5f);
    // Across the pool to the shore at its north-east: he steps out at its height.
    Work().vPos.x = 60;
    ASSERT_GT(RunUntil([] { return Row() == &DescWaterExit; }, 600), 0);
    EXPECT_EQ(-0.3f, Position().y);
    EXPECT_LT(Position().z, 70.0f);
    ASSERT_GT(RunUntil([] { return Row() == &DescWait; }, 30), 0);
    EXPECT_GT(Position().z, 70.5f);
    EXPECT_EQ(-0.3f, Position().y);
}

TEST_F(SwimTest, ASolidStraightUnderHimPushesHimOnTheWayHeWasGoing) {
    // Fault mended: a push-out with no horizontal part made unit is zero; he kept no direction and
    // stayed in the solid for ever.
    FallIn(50, 40);
    Frames(20);
    const Vector3 p = Position();
    SolidSphere solid({p.x, -0.5f, p.z}, 0.5f);
    Frames(2);  // the hit pass touches, treading water turns to the bump
    ASSERT_EQ(&PlayerStateSwimBump, Phase());
    float z = Position().z;
    Frames(1);
    EXPECT_NEAR(0.066f, Position().z - z, 1e-5f);
    EXPECT_NEAR(1.0f, Work().vDir.z, 1e-6f);
    ASSERT_GT(RunUntil([] { return Phase() != &PlayerStateSwimBump; }, 30), 0) << "pushed out of it";
    EXPECT_EQ(&PlayerStateSwim, Phase());
    EXPECT_EQ(0.0f, Work().vDir.x) << "facing as before the bump";
    EXPECT_EQ(1.0f, Work().vDir.z);
}

}  // namespace
