// Lifting, carrying, putting down and throwing, against a stand-in liftable object that answers the
// protocol and records what the hero tells it: the light lift and its slow form, the throw's
// charge, the put-down's set-down moment by the step ahead, the heavy lift with and without mask 3,
// and a held object that is lost (with `MsgHeldLost` or without a word).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "common/report.h"
#include "liftable_standin.h"
#include "pchar_fixture.h"
#include "support/generated_world.h"
#include "system/sound/played_sounds.h"
#include "orvcore_direction.h"
#include "task/game/objpchar/pchar_direction.h"
#include "task/game/objpchar/pchar_lift.h"
#include "task/gamedata_record.h"

namespace {

// The fixture runs on a generated world. SetUp stops if the base setup failed fatally, and
// otherwise copies the world's "chr" folder into the test folder.
class LiftTest : public GeneratedWorldTest<PlayerTest> {
protected:
    void SetUp() override {
        GeneratedWorldTest<PlayerTest>::SetUp();
        if (HasFatalFailure()) return;
        CopyWorldFolder("chr", folder.path());
    }
    void TearDown() override {
        Hold({CTLID_UP, CTLID_A, CTLID_B, CTLID_C}, false);
        object.Vanish();
        PlayerTest::TearDown();
    }
    void Start(const TestGround& ground = TestGround{}, float y = 0.0f) {
        StartOn(ground);
        PlaceStanding(40, 40);
        // The object stands 0.35 ahead of the hero along +z, which is his facing (HoldOverhead
        // asserts it), at height y.
        object.position = {40, y, 40.35f};
        object.hTask = PG::CreateTask(&Liftable::Proc, 14, &object);
        object.entry.Attach(GetGameRun().GetSpaceSystem().GetRoot(), 2, object.hTask, 40, y, 40.35f, 0.2f);
    }
    // Run/hold pressed for one frame beside the object: the lift (or heavy-lift) row is current.
    void PressRun() {
        Hold({CTLID_B});
        Frames(1);
        Hold({CTLID_B}, false);
    }
    void Press(int id) {
        Hold({id});
        Frames(1);
        Hold({id}, false);
    }
    // Frames until the row is current, -1 when not within the limit.
    int FramesUntil(const StateDesc* row, int limit = 200) {
        for (int n = 1; n <= limit; ++n) {
            Frames(1);
            if (Row() == row) return n;
        }
        return -1;
    }
    // These are ASSERTs inside a helper, so a failure returns only from Carry. A caller that must
    // stop checks HasFatalFailure, as the drop test does.
    void Carry() {
        PressRun();
        ASSERT_EQ(&DescLift, Row());
        ASSERT_GT(FramesUntil(&DescCarry, 20), 0);
    }
    static float PhaseOf(int motion, int frame) { return MotionPhaseOfFrame(motion, frame); }
    // The state system's process task is the task the object must see as the sender of every
    // message.
    static Handle StateTask() { return s_cStateSystem.GetProcessTask(); }

    Liftable object;
};

struct LiftCase {
    bool holdRun;
    int minFrames, maxFrames;  // frames of the lift: 0.09 a frame, or 0.009, past 1.0
};
class LightLiftTest : public LiftTest, public ::testing::WithParamInterface<LiftCase> {};

TEST_P(LightLiftTest, TellsTheObjectEveryStepAndIsTenTimesSlowerWhileRunIsHeld) {
    {
        const LiftCase c = GetParam();
        Start();
        PlayedSounds sounds;
        Hold({CTLID_B});
        Frames(1);
        // Whether B stays held decides between the fast and the ten-times-slower lift.
        if (!c.holdRun) Hold({CTLID_B}, false);
        ASSERT_EQ(&DescLift, Row());
        ASSERT_EQ(1, object.Count(MsgLift.GetId()));
        EXPECT_EQ(1, sounds.Count(SOUND_LIFT));
        // The limit of 150 leaves room for the slow case's 113 frames.
        const int frames = FramesUntil(&DescCarry, 150);
        Hold({CTLID_B}, false);
        EXPECT_GE(frames, c.minFrames);
        EXPECT_LE(frames, c.maxFrames);
        EXPECT_EQ(1, object.Count(MsgLiftDone.GetId()));
        // The hands position is sent once per lift frame, so the positions recorded match the
        // frame count exactly.
        EXPECT_EQ(frames, static_cast<int>(object.positions.size())) << "the hands point every frame";
        for (Handle sender : object.senders) EXPECT_EQ(StateTask(), sender) << "the state task sends";
        const Vector3 hands = object.positions.back();
        EXPECT_GT(hands.z, 40.1f) << "ahead of the hero";
        EXPECT_GT(hands.y, 0.2f) << "up in his hands";
        Frames(3);
        EXPECT_EQ(frames + 3, static_cast<int>(object.positions.size())) << "carried: still every frame";
    }
}
INSTANTIATE_TEST_SUITE_P(Speeds, LightLiftTest, ::testing::Values(LiftCase{false, 12, 12}, LiftCase{true, 111, 113}));

struct ThrowCase {
    int heldFrames;  // attack held in the throw state
    bool mask3;
    float growth;    // strength added per charging frame
};
class ThrowChargeTest : public LiftTest, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(ThrowChargeTest, GrowsWhileAttackIsHeldAndATapThrowsAtFrameTenWithPointOneFive) {
    {
        const ThrowCase c = GetParam();
        Start();
        Carry();
        if (c.mask3) s_pGameData->status.mask.equip = 3;
        PlayedSounds sounds;
        Hold({CTLID_A});
        Frames(1);  // the carry accepts the throw: the throw state from the next frame
        ASSERT_EQ(&DescThrow, Row());
        // A heldFrames of 0 releases attack before the first throw frame: a tap with no charge.
        if (c.heldFrames == 0) Hold({CTLID_A}, false);
        int n = 0;
        // Runs until the object records its throw, at most 100 frames, releasing attack after
        // heldFrames of them.
        while (object.throws.empty() && n < 100) {
            Frames(1);
            ++n;
            if (n == c.heldFrames) Hold({CTLID_A}, false);
        }
        Hold({CTLID_A}, false);
        ASSERT_EQ(1u, object.throws.size());
        const ThrowParam& t = object.throws[0];
        EXPECT_NEAR(0.0f, t.x, 1e-6f);
        EXPECT_NEAR(1.0f, t.z, 1e-6f) << "along his facing";
        // Turns the motion phase back into a motion frame by multiplying by the motion's length.
        const float frameAtRelease = s_fMotionPhase * PlayerMotionLength(MOTION_THROWING);
        EXPECT_GT(frameAtRelease, 10.0f);
        if (c.heldFrames == 0) {
            EXPECT_FLOAT_EQ(0.15f, t.strength);
            // A tap advances the phase 0.057 a frame, so the throw lands on the first frame whose
            // phase passes motion frame 10, that is the whole part of phase(10) / 0.057, plus one.
            EXPECT_EQ(static_cast<int>(PhaseOf(MOTION_THROWING, 10) / 0.057f) + 1, n);
        } else {
            // The strength is 0.15 plus the growth times the charging frames. For example, with
            // growth 0.005, a strength of 0.2 means 10 frames. That count must be whole, and those
            // frames at 0.009 of phase each must reach about motion frame 7.
            const float charging = (t.strength - 0.15f) / c.growth;  // frames of the wind-up
            EXPECT_NEAR(std::round(charging), charging, 0.01f);
            EXPECT_NEAR(PhaseOf(MOTION_THROWING, 7), std::round(charging) * 0.009f, 0.0091f)
                << "charged until motion frame 7";
        }
        EXPECT_EQ(1, sounds.Count(0));
        EXPECT_EQ(1, sounds.Count(34));
        // After the throw the hero returns to waiting within 40 frames, and the object is still
        // thrown only once.
        ASSERT_GT(FramesUntil(&DescWait, 40), 0);
        EXPECT_EQ(1u, object.throws.size());
    }
}
INSTANTIATE_TEST_SUITE_P(Charges, ThrowChargeTest,
                         ::testing::Values(ThrowCase{0, false, 0.0f}, ThrowCase{60, false, 0.005f},
                                           ThrowCase{60, true, 0.02f}));

struct PutDownCase {
    float step;  // the ground 0.425 ahead
    int frames;  // of the put-down: below 0 on level ground, 0.7 on a step of class 2, 0.8 of class 3
};
class PutDownTest : public LiftTest, public ::testing::WithParamInterface<PutDownCase> {};

TEST_P(PutDownTest, SetsTheObjectDownSoonerInFrontOfAStepItGoesOnto) {
    {
        const PutDownCase c = GetParam();
        // The raised floor begins at z 40.4, so the put-down point 40.425 lies on it, while the
        // hero at 40 stays on level ground.
        Start(TestGround{}.Floor(35, 40.4f, 45, 45, c.step));
        Carry();
        PlayedSounds sounds;
        Press(CTLID_C);
        ASSERT_EQ(&DescPutDown, Row());
        const int frames = FramesUntil(&DescWait, 30);
        EXPECT_EQ(c.frames, frames);
        ASSERT_EQ(1u, object.putAts.size());
        const Vector3 at = object.putAts[0];
        EXPECT_NEAR(40.0f, at.x, 1e-4f);
        EXPECT_NEAR(40.425f, at.z, 1e-4f) << "vPos + vDir x 0.425";
        EXPECT_TRUE(s_hLiftObject.IsNull()) << "let go of";
        EXPECT_EQ(1, sounds.Count(SOUND_LIFT));
    }
}
// Worked counts: level ground takes 12 frames, a 0.5 step takes 4, and a 1.0 step takes 3.
INSTANTIATE_TEST_SUITE_P(Steps, PutDownTest,
                         ::testing::Values(PutDownCase{0.0f, 12}, PutDownCase{0.5f, 4}, PutDownCase{1.0f, 3}));

TEST_F(LiftTest, APutDownOrThrowIsRefusedInFrontOfAWall) {
    // A rise of 1.5 just ahead, where both put-down and throw are refused, so the hero stays in
    // the carry.
    Start(TestGround{}.Floor(35, 40.4f, 45, 45, 1.5f));
    Carry();
    Press(CTLID_C);
    EXPECT_EQ(&DescCarry, Row());
    Press(CTLID_A);
    EXPECT_EQ(&DescCarry, Row());
    EXPECT_TRUE(object.putAts.empty());
    EXPECT_TRUE(object.throws.empty());
}

TEST_F(LiftTest, WithoutMask3AHeavyObjectIsNeverToldAnythingWhileTheHeroStrains) {
    Start();
    object.heavy = 1;
    PressRun();
    ASSERT_EQ(&DescLiftHeavy, Row());
    // Once the phase reaches motion frame 85, it must stay between frames 85 and 90 while the
    // heavy lift lasts. The 0.011 allows one frame's advance past 90.
    const float bottom = PhaseOf(MOTION_LIFTING, 85), top = PhaseOf(MOTION_LIFTING, 90);
    int frames = 0;
    bool strained = false;
    while (Row() == &DescLiftHeavy && frames < 300) {
        Frames(1);
        ++frames;
        if (s_fMotionPhase >= bottom) strained = true;
        if (strained && Row() == &DescLiftHeavy) {
            EXPECT_GE(s_fMotionPhase, bottom);
            EXPECT_LE(s_fMotionPhase, top + 0.011f);
        }
    }
    EXPECT_TRUE(strained);
    // At 0.01 of phase a frame, the strain ends after about PhaseOf(120) / 0.01 frames, within 1.5
    // frames.
    EXPECT_NEAR(PhaseOf(MOTION_LIFTING, 120) / 0.01f, frames, 1.5f) << "until the clock passes frame 120";
    EXPECT_EQ(&DescBump, Row());
    // The object receives only the probe and a flags query: no MsgLift and no hands positions.
    const std::vector<Param> probes{MsgLiftProbe.GetId(), MsgGetFlags.GetId()};
    EXPECT_EQ(probes, object.messages) << "only the probe";
}

TEST_F(LiftTest, WithMask3AHeavyObjectIsRaisedHeldOverheadAndThrownWithPointTwo) {
    Start();
    object.heavy = 1;
    s_pGameData->status.mask.equip = 3;
    PressRun();
    ASSERT_EQ(&DescLiftHeavy, Row());
    int n = 0;
    while (object.Count(MsgLiftDone.GetId()) == 0 && n < 300) {
        Frames(1);
        ++n;
    }
    ASSERT_EQ(1, object.Count(MsgLift.GetId()));
    ASSERT_EQ(1, object.Count(MsgLiftDone.GetId()));
    // With mask 3, the lift completes exactly at the phase of motion frame 150.
    EXPECT_NEAR(PhaseOf(MOTION_LIFTING, 150), s_fMotionPhase, 1e-6f);
    ASSERT_FALSE(object.positions.empty());
    Frames(3);
    const std::size_t held = object.positions.size();
    EXPECT_EQ(&DescLiftHeavy, Row());
    Press(CTLID_A);
    ASSERT_EQ(1u, object.throws.size());
    EXPECT_FLOAT_EQ(0.2f, object.throws[0].strength);
    // The count taken three frames after the raise must not grow in the throw's frame.
    EXPECT_EQ(held, object.positions.size()) << "no hands point in the frame of the throw";
    EXPECT_GT(FramesUntil(&DescBump, 100), 0);
}

// Held overhead with mask 3: a held direction becomes the facing at once (the hero turns on the
// spot), and attack throws along the facing he had before this frame, even with a direction held.
class HeavyHoldTest : public LiftTest {
protected:
    // Stops at the first frame the object hears MsgLiftDone, then waits two frames so the hero is
    // settled overhead and facing +z.
    void HoldOverhead() {
        Start();
        object.heavy = 1;
        s_pGameData->status.mask.equip = 3;
        PressRun();
        ASSERT_EQ(&DescLiftHeavy, Row());
        for (int n = 0; object.Count(MsgLiftDone.GetId()) == 0 && n < 300; ++n) Frames(1);
        ASSERT_EQ(1, object.Count(MsgLiftDone.GetId()));
        Frames(2);
        ASSERT_EQ(&DescLiftHeavy, Row());
        ASSERT_NEAR(1.0f, Work().vDir.z, 1e-6f) << "facing +z";
    }
};

TEST_F(HeavyHoldTest, AHeldDirectionIsFacedAtOnceWithoutWalking) {
    HoldOverhead();
    // The position is taken before the turn so the test can show the hero did not walk.
    const Vector3 at = Position();
    Hold({CTLID_RIGHT});  // the stick 90 degrees off his facing
    Frames(1);
    Hold({CTLID_RIGHT}, false);
    const Vector2 stick = s_cDirections.vInput;
    ASSERT_NEAR(0.0f, stick.y, 1e-6f) << "the stick across his old facing";
    EXPECT_NEAR(stick.x, Work().vDir.x, 1e-5f);
    EXPECT_NEAR(0.0f, Work().vDir.z, 1e-5f) << "not 0.12 rad of a quarter turn";
    EXPECT_NEAR(YawOfDirection(stick), Work().fYaw, 1e-5f);
    EXPECT_EQ(at.x, Position().x);
    EXPECT_EQ(at.z, Position().z);
    EXPECT_TRUE(object.throws.empty());
}

TEST_F(HeavyHoldTest, AttackThrowsAlongTheFacingOfTheFrameBeforeEvenWithADirectionHeld) {
    HoldOverhead();
    // The facing is captured before the frame in which the direction and attack are pressed
    // together.
    const Vector3 facing = Work().vDir;
    Hold({CTLID_RIGHT, CTLID_A});
    Frames(1);
    Hold({CTLID_RIGHT, CTLID_A}, false);
    ASSERT_EQ(1u, object.throws.size());
    const ThrowParam& t = object.throws[0];
    EXPECT_FLOAT_EQ(0.2f, t.strength);
    EXPECT_NEAR(facing.x, t.x, 1e-6f);
    EXPECT_NEAR(facing.y, t.y, 1e-6f);
    EXPECT_NEAR(facing.z, t.z, 1e-6f);
}

// Faults mended: a held object that vanished without `MsgHeldLost` was sent to every frame, and the
// heavy raise sent `MsgLift` to whatever handle it had.
TEST_F(LiftTest, AHeldObjectThatIsGoneEndsTheCarryAndIsSentNothingMore) {
    Start();
    Carry();
    // The capture counts reports made from here on. Zero reports after the object vanishes means
    // nothing was sent to its dead handle.
    ReportCapture reports;
    object.Vanish();
    Frames(1);
    EXPECT_EQ(&DescBump, Row()) << "the carry ends as on MsgHeldLost";
    Frames(5);
    EXPECT_EQ(0u, reports.Count()) << "no message to a dead handle";
}

TEST_F(LiftTest, AHeavyObjectGoneBeforeTheRaiseIsNotLiftedAndTheLiftEnds) {
    Start();
    object.heavy = 1;
    s_pGameData->status.mask.equip = 3;
    PressRun();
    ASSERT_EQ(&DescLiftHeavy, Row());
    ReportCapture reports;
    // The object vanishes during the strain, before the raise would send MsgLift.
    object.Vanish();
    EXPECT_GT(FramesUntil(&DescBump, 200), 0);
    EXPECT_EQ(0, object.Count(MsgLift.GetId()));
    EXPECT_EQ(0u, reports.Count());
}

struct LostCase {
    const StateDesc* row;  // where the object is lost
    const StateDesc* next;
};
class HeldLostTest : public LiftTest, public ::testing::WithParamInterface<LostCase> {};

TEST_P(HeldLostTest, EndsTheLiftTheCarryAndTheThrowWithNoMoreMessages) {
    {
        const LostCase c = GetParam();
        Start();
        // The lift is reached by pressing run once. The carry and the throw are reached by
        // finishing a lift first.
        if (c.row == &DescLift) {
            PressRun();
        } else {
            Carry();
        }
        if (c.row == &DescThrow) {
            // Attack stays held so the throw is still winding up, with no object released, when
            // the loss arrives.
            Hold({CTLID_A});  // held: the wind-up is slow
            Frames(1);
        }
        ASSERT_EQ(c.row, Row());
        // These counts, taken before the loss, must not grow afterwards.
        const std::size_t positions = object.positions.size();
        const std::size_t messages = object.messages.size();
        MsgHeldLost.Send(StateTask(), object.hTask);
        Frames(1);
        EXPECT_EQ(c.next, Row());
        EXPECT_EQ(positions, object.positions.size());
        EXPECT_TRUE(object.throws.empty());
        EXPECT_EQ(messages, object.messages.size()) << "nothing more is sent";
    }
}
// A loss during the lift or the throw leads to waiting. A loss during the carry leads to the bump.
INSTANTIATE_TEST_SUITE_P(States, HeldLostTest,
                         ::testing::Values(LostCase{&DescLift, &DescWait}, LostCase{&DescCarry, &DescBump},
                                           LostCase{&DescThrow, &DescWait}));

TEST_F(LiftTest, WalkingWithTheObjectWhileRunIsHeldGoesStraightOnAtPointOneSix) {
    Start();
    Carry();
    // While carrying, the hero's entry has at least one of CARRY_ENTRY_FLAGS set.
    EXPECT_NE(0u, Work().cEntry.dwAttribute & CARRY_ENTRY_FLAGS) << "carrying marks his entry";
    Hold({CTLID_UP});
    Frames(2);
    // Run is pressed only after two frames of walking and held with the walk.
    Hold({CTLID_B});
    Frames(1);
    Hold({CTLID_UP}, false);
    const Vector3 before = Position();
    Frames(5);
    // 0.8 in 5 frames is 0.16 a frame, straight along +z.
    EXPECT_NEAR(0.8f, Position().z - before.z, 1e-3f);
    Hold({CTLID_B}, false);
    Frames(2);
    EXPECT_EQ(&DescCarry, Row());
    EXPECT_TRUE(object.throws.empty());
}

TEST_F(LiftTest, WithADirectionHeldTheHeroHopsDownADropWithTheObjectAndCarriesOn) {
    // The hero and the object start on a 0.5 floor that ends at z 41. Walking on along +z leaves
    // it and drops to the ground at 0.
    Start(TestGround{}.Floor(35, 30, 45, 41, 0.5f), 0.5f);
    ASSERT_NEAR(0.5f, Position().y, 1e-4f);
    Carry();
    ASSERT_FALSE(HasFatalFailure());
    PlayedSounds sounds;
    Hold({CTLID_UP});
    ASSERT_GT(FramesUntil(&DescCarryJump1, 60), 0);
    EXPECT_EQ(1, sounds.Count(0)) << "the hop's take-off";
    // The count before the hop, so the hands can be shown to point during it.
    const std::size_t positions = object.positions.size();
    ASSERT_GT(FramesUntil(&DescCarry, 35), 0);
    Hold({CTLID_UP}, false);
    EXPECT_NEAR(0.0f, Position().y, 1e-4f) << "down on the lower ground";
    EXPECT_GT(Position().z, 41.0f);
    EXPECT_GT(object.positions.size(), positions) << "the hands point through the hop";
    EXPECT_TRUE(object.throws.empty()) << "still in his hands";
}

}  // namespace
