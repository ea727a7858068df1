// Doors of type B: the leaves' hinges and the frame's place, the move lengths of codes 0 to 3,
// the hero's touch (fully open runs the label, shut opens fast or rattles when locked, moving
// answers nothing), the lock codes, the struggle (category, priority, overlay, gauge under a
// seeded stream, pushes, bursting open with "~"), directions per door, unknown properties.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "field_fixture.h"
#include "orvcore.h"
#include "orvcore_random.h"
#include "system/control/control_ids.h"
#include "task/game/objfield/field_two_task.h"
#include "task/game/objfield/obj_doorb.h"
#include "task/game/objpchar/pchar_frame.h"
#include "task/game/task_option.h"
#include "xgy/xservice.h"

namespace {

// Yaws below are built from this; kPi / 2 turns a door a quarter turn, which puts its local +x
// along world -z.
constexpr float kPi = 3.14159265f;
// The "nothing happened" touch reply, cast to int so that it compares directly with the int that
// Touch returns.
constexpr int kNone = static_cast<int>(DOORB_TOUCH_NONE);

class DoorBTest : public FieldObjectTest {
protected:
    // Clears the pressed controls before the fixture's own teardown, so that an action bit set in
    // one test cannot reach the next test through the shared system core.
    void TearDown() override {
        GetSystemCore().controlSystem.pressed = 0;
        FieldObjectTest::TearDown();
    }
    // Looks the door's work up from its handle through the pair-task helper; the tests use the
    // reference only while the door is still alive.
    static DoorBWork& Door(Handle h) { return *FieldPairWorkOf<DoorBWork, FieldPcb<DoorBWork>>(h); }
    // The hero's touch, with or without the action control triggered this frame.
    static int Touch(Handle h, bool action) {
        // The action bit is set for exactly this one send and cleared right after it, so a later
        // touch without the action never sees an earlier press.
        GetSystemCore().controlSystem.pressed = action ? ControlBit(CTLID_B) : 0;
        const int reply = MsgGetFlags.Send(h, Handle());
        GetSystemCore().controlSystem.pressed = 0;
        return reply;
    }
    // Advances one frame at a time while the idle task stays in the given state and returns the
    // count; the 200 cap keeps a stuck state from hanging the test, and such a state shows up as
    // 200.
    int FramesIn(Handle h, TaskProc state) {
        int n = 0;
        while (ProcessOf(Door(h).hIdle) == state && n < 200) {
            Frames(1);
            ++n;
        }
        return n;
    }
    // Returns null when the overlay task has no parameter block, so callers can tell a live gauge
    // overlay from a missing one.
    static DoorGaugeOptionWork* Overlay(Handle h) {
        auto* ccb = static_cast<OptionCcb<DoorGaugeOptionWork>*>(PG::GetTaskParam(Door(h).hOverlay));
        return ccb != nullptr ? ccb->GetWork(Door(h).hOverlay) : nullptr;
    }
    // Pushes along +z; moved is returned as a float so that tests can compare it with 1.0f, the
    // "taken" answer.
    static float Push(Handle h, float strength) {
        PushParam push;
        push.vDirection = {0, 0, 1};
        push.fStrength = strength;
        MsgPush.Send(h, &push, Handle());
        return static_cast<float>(push.moved);
    }
};

TEST_F(DoorBTest, TheLeavesTurnAboutTheirOuterEdgesAndTheFrameStandsAtTheDoorsPlace) {
    for (std::uint32_t flags : {0u, DOORB_OPEN_BIT}) {
        const Handle h = CreateDoorB(10, 1, 20, kPi / 2, "GATE", "Root", flags);
        const DoorBWork& w = Door(h);
        // With yaw π/2 the door's local +x points along -z.
        const Vector3 hingeA = TransformCoord({-0.6f, 0, 0}, w.pLeafA->rec.world.matrix);
        // Leaf A's outer edge at local x -0.6 lands at (10, ·, 20.6) and leaf B's at +0.6 lands at
        // z 19.4, so each leaf pivots on its own outer edge, 1.2 apart.
        const Vector3 hingeB = TransformCoord({0.6f, 0, 0}, w.pLeafB->rec.world.matrix);
        EXPECT_NEAR(10.0f, hingeA.x, 1e-5f);
        EXPECT_NEAR(20.6f, hingeA.z, 1e-5f);
        EXPECT_NEAR(19.4f, hingeB.z, 1e-5f);
        // The frame was once moved along x by the angle at creation (1.0 for a door made open).
        const Vector3 frame = TransformCoord({0, 0, 0}, w.pFrame->rec.world.matrix);
        EXPECT_NEAR(10.0f, frame.x, 1e-5f) << flags;
        // The door was created at y 1, so the frame's origin checks against (10, 1, 20) for both
        // flag values.
        EXPECT_NEAR(1.0f, frame.y, 1e-5f) << flags;
        EXPECT_NEAR(20.0f, frame.z, 1e-5f) << flags;
        const Vector3 middleA = TransformCoord({0, 0, 0}, w.pLeafA->rec.world.matrix);
        if (flags == 0) {
            // When shut, leaf A's local origin lies on the doorway line at z 20.
            EXPECT_NEAR(20.0f, middleA.z, 1e-5f);
        } else {
            // Swung a radian: the inner edges leave the doorway on the same side.
            const Vector3 middleB = TransformCoord({0, 0, 0}, w.pLeafB->rec.world.matrix);
            // More than 0.4 off x 10, and a positive product means both middles moved off x 10 to
            // the same side.
            EXPECT_GT(std::fabs(middleA.x - 10.0f), 0.4f);
            EXPECT_GT((middleA.x - 10.0f) * (middleB.x - 10.0f), 0.0f);
        }
        EXPECT_EQ(DOORB_LEAF_A_PRIORITY, PriorityOf(w.pLeafA));
        EXPECT_EQ(DOORB_LEAF_B_PRIORITY, PriorityOf(w.pLeafB));
        EXPECT_EQ(DOORB_FRAME_PRIORITY, PriorityOf(w.pFrame));
        // The leaves are drawn only while the far camera sensor touches the door; the frame is
        // never hidden.
        Latch(Door(h).sphere, 0, SENSOR_FAR);
        Frames(1);
        EXPECT_EQ(0u, (w.pLeafA->rec.attribute | w.pLeafB->rec.attribute | w.pFrame->rec.attribute) & ATR_HIDE);
        // Latching no sensor bits hides both leaves after one frame; the bitwise AND checks both
        // of them at once.
        Latch(Door(h).sphere, 0, 0);
        Frames(1);
        EXPECT_NE(0u, w.pLeafA->rec.attribute & w.pLeafB->rec.attribute & ATR_HIDE);
        EXPECT_EQ(0u, w.pFrame->rec.attribute & ATR_HIDE) << "the frame stays drawn out of the sensor's reach";
        // Each door is deleted before the next flag value, so the second door does not share the
        // scene with the first.
        DeleteGameObject(Door(h).entry);
    }
}

TEST_F(DoorBTest, MoveLengthsOfTheCodes) {
    const struct {
        std::uint32_t flags;
        int code;
        TaskProc state;
        int frames;
        float angle;
        int open;
    } cases[] = {{0, 0, &DoorBOpeningState, 101, 1.0f, 1},
                 {0, 2, &DoorBOpeningState, 10, 1.0f, 1},
                 {DOORB_OPEN_BIT, 1, &DoorBClosingState, 101, 0.0f, 0},
                 {DOORB_OPEN_BIT, 3, &DoorBClosingState, 10, 0.0f, 0},
                 {DOORB_LOCKED, 2, &DoorBOpeningState, 10, 1.0f, 1}};  // the lock holds only the hero
    // Codes 0 and 1 move at the slow length of 101 frames, and codes 2 and 3 at the fast length of
    // 10. The locked case still opens because code 2 ignores the lock.
    for (const auto& c : cases) {
        const Handle h = CreateDoorB(10, 0, 20, 0, "GATE", "Root", c.flags);
        const int sounds = CountSound(DOORB_SOUND);
        SendTaskMessage(h, TASKMSG_NUMBER, c.code, Handle());
        // The open property changes as soon as the code is taken, before any frame has run.
        EXPECT_EQ(c.open, MsgQueryString.Send(h, "open", Handle())) << c.code << ": set on entering";
        EXPECT_EQ(sounds + 1, CountSound(DOORB_SOUND));
        EXPECT_EQ(c.frames, FramesIn(h, c.state)) << c.code;
        // An exact compare: each move ends on exactly 1.0 or 0.0, with no leftover from the frame
        // steps.
        EXPECT_EQ(c.angle, Door(h).angle) << c.code;
        EXPECT_EQ(&DoorBIdleState, ProcessOf(Door(h).hIdle));
        DeleteGameObject(Door(h).entry);
    }
}

TEST_F(DoorBTest, TheHerosTouchRunsTheLabelOnlyWhenFullyOpen) {
    const Handle open = CreateDoorB(10, 0, 20, 0, "GATE", "Root", DOORB_OPEN_BIT);
    // A fully open door runs the label whether or not the action is pressed.
    EXPECT_EQ(DOORB_TOUCH_RUN, Touch(open, false));
    EXPECT_EQ(DOORB_TOUCH_RUN, Touch(open, true));
    EXPECT_STREQ("*GATE", MsgGetLabel.Send(open, Handle()));
    EXPECT_EQ(1, MsgQueryString.Send(open, "open", Handle()));

    const Handle shut = CreateDoorB(20, 0, 20, 0, "DOOR2", "Root", 0);
    EXPECT_EQ(kNone, Touch(shut, false));
    EXPECT_EQ(&DoorBIdleState, ProcessOf(Door(shut).hIdle));
    // The action on a shut door still replies nothing, but it starts the fast opening.
    EXPECT_EQ(kNone, Touch(shut, true));
    EXPECT_EQ(&DoorBOpeningState, ProcessOf(Door(shut).hIdle)) << "the action opens it";
    EXPECT_EQ(DOORB_FAST, Door(shut).speed);
    for (int n = 0; n < 9; ++n) {
        Frames(1);
        EXPECT_EQ(kNone, Touch(shut, true)) << "nothing while it moves";
    }
    // The tenth frame ends the fast move (10 frames, as in the code table), so the next touch runs
    // the label.
    Frames(1);
    EXPECT_EQ(DOORB_TOUCH_RUN, Touch(shut, true));
}

TEST_F(DoorBTest, ALockedDoorRattlesAtEachActionUntilUnlocked) {
    const Handle h = CreateDoorB(10, 0, 20, 0, "GATE", "Root", 0);
    // Code 11 locks the door and plays one sound. Each of the three actions that follow rattles
    // it, which gives 1 + 3 = 4 sounds.
    SendTaskMessage(h, TASKMSG_NUMBER, 11, Handle());
    EXPECT_EQ(1, CountSound(DOORB_SOUND));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(kNone, Touch(h, true));
        Frames(1);
    }
    EXPECT_EQ(4, CountSound(DOORB_SOUND));
    EXPECT_EQ(&DoorBIdleState, ProcessOf(Door(h).hIdle));
    EXPECT_EQ(0.0f, Door(h).angle);
    // Code 10 unlocks the door with a fifth sound, and the next action opens it.
    SendTaskMessage(h, TASKMSG_NUMBER, 10, Handle());
    EXPECT_EQ(5, CountSound(DOORB_SOUND));
    EXPECT_EQ(kNone, Touch(h, true));
    EXPECT_EQ(&DoorBOpeningState, ProcessOf(Door(h).hIdle));
    SendTaskMessage(h, TASKMSG_NUMBER, 99, Handle());  // ignored
    EXPECT_EQ(&DoorBOpeningState, ProcessOf(Door(h).hIdle));
}

TEST_F(DoorBTest, AStruggleMakesItSolidShowsTheGaugeAndLeavesItInCategoryFive) {
    const Handle h = CreateDoorB(10, 0, 20, 0, "GATE", "Root", 0);
    const Handle idle = Door(h).hIdle;
    // Code 20 starts the struggle: the idle task changes state, the sphere changes category, the
    // overlay appears and the gauge starts full.
    SendTaskMessage(h, TASKMSG_NUMBER, 20, Handle());
    EXPECT_EQ(&DoorBStruggleState, ProcessOf(idle));
    EXPECT_EQ(DOORB_STRUGGLE_CATEGORY, Door(h).sphere.nCategory);
    const Handle overlay = Door(h).hOverlay;
    ASSERT_TRUE(Alive(overlay));
    EXPECT_EQ(&DoorOverlayOptionProc, ProcessOf(overlay));
    EXPECT_EQ(1.0f, Door(h).gauge);
    EXPECT_EQ(kNone, Touch(h, true));
    // The door's own task returns -1 for the direction query, while the idle task gives a
    // direction.
    EXPECT_EQ(-1, SendTaskMessage(h, MsgGetDirection.GetId(), 0, Handle())) << "the idle task answers it";
    EXPECT_NE(nullptr, MsgGetDirection.Send(idle, Handle()));
    Frames(1);
    // The new priority is read only after a frame has run.
    EXPECT_EQ(DOORB_STRUGGLE_PRIORITY, RESTCB::GetTask(idle)->priority);
    // Code 21 ends the struggle; the idle priority returns after the next frame, and by then the
    // overlay is gone.
    SendTaskMessage(h, TASKMSG_NUMBER, 21, Handle());
    EXPECT_EQ(&DoorBIdleState, ProcessOf(idle));
    EXPECT_EQ(DOORB_AFTER_STRUGGLE_CATEGORY, Door(h).sphere.nCategory);
    Frames(1);
    EXPECT_EQ(DOORB_IDLE_PRIORITY, RESTCB::GetTask(idle)->priority);
    EXPECT_FALSE(Alive(overlay));
}

TEST_F(DoorBTest, TheGaugeFallsOnlyInPressingEpisodesAndStillHoldsAfterFortyFalls) {
    // Under seeded streams, without a push: each fall is 0.025 with sound 5, on every third frame
    // of a pressing episode, ten at most an episode; after forty falls the gauge is not below 0
    // and the door still holds (the forty-first bursts it open: the end-to-end test runs that
    // label, which this stage does not have).
    for (std::uint32_t seed : {1u, 77u, 4242u}) {
        const Handle h = CreateDoorB(10, 0, 20, 0, "GATE", "Root", 0);
        const Handle idle = Door(h).hIdle;
        SeedRandom(seed);
        SendTaskMessage(h, TASKMSG_NUMBER, 20, Handle());
        // lastFall starts at -100 so that the first fall of a run is never checked for three-frame
        // spacing.
        int falls = 0, episodeFalls = 0, lastFall = -100, frame = 0;
        float gauge = Door(h).gauge;
        while (falls < 40 && frame < 5000) {
            // Counter and kind are read before the frame because the frame's fall depends on them;
            // a zero counter marks a new episode, which resets episodeFalls.
            const int counter = Door(h).episodeCounter;
            const int kind = Door(h).episodeKind;
            const int sounds = CountSound(DOORB_SOUND);
            Frames(1);
            ++frame;
            if (counter == 0) episodeFalls = 0;
            const float now = Door(h).gauge;
            // A fall is any change of the gauge during the frame. It must come from a pressing
            // episode, on a counter that is a multiple of 3, lower the gauge by exactly one step
            // with one sound, and be mirrored in the overlay's fill.
            if (now != gauge) {
                ++falls;
                ++episodeFalls;
                EXPECT_EQ(0, kind) << seed << " frame " << frame << ": only pressing episodes press";
                EXPECT_EQ(0, counter % 3) << seed << " frame " << frame;
                EXPECT_NEAR(gauge - DOORB_GAUGE_STEP, now, 1e-6f);
                EXPECT_EQ(sounds + 1, CountSound(DOORB_SOUND));
                EXPECT_LE(episodeFalls, 10) << seed;
                if (episodeFalls > 1) { EXPECT_EQ(3, frame - lastFall) << seed; }
                lastFall = frame;
                ASSERT_NE(nullptr, Overlay(h));
                EXPECT_NEAR(now, Overlay(h)->fFill, 1e-6f);
            }
            gauge = now;
            // During the struggle the door never swings past 0.4.
            EXPECT_LE(Door(h).angle, 0.4f);
            ASSERT_EQ(&DoorBStruggleState, ProcessOf(idle)) << seed << " frame " << frame;
        }
        EXPECT_EQ(40, falls) << seed;
        EXPECT_GE(Door(h).gauge, 0.0f) << seed;
        EXPECT_LT(Door(h).gauge, 0.001f) << seed;
        std::printf("seed %u: forty falls in %d frames\n", seed, frame);
        // The struggle is ended before deletion, and two frames let the deletion finish before the
        // next seed makes a new door.
        SendTaskMessage(h, TASKMSG_NUMBER, 21, Handle());
        DeleteGameObject(Door(h).entry);
        Frames(2);
    }
}

TEST_F(DoorBTest, PushesRaiseTheGaugeByATwoTenthsOrThreeTenthsWithMaskThreeUpToOne) {
    const Handle h = CreateDoorB(10, 0, 20, 0, "GATE", "Root", 0);
    SendTaskMessage(h, TASKMSG_NUMBER, 20, Handle());
    // Strength 1 adds 0.2 and strength 2 adds 0.3, capped at 1. For example, 0.5 + 0.2 = 0.7, 0.95
    // + 0.3 is capped to 1.0, and -0.01 + 0.2 = 0.19 is not raised to 0 first.
    const struct {
        float start, strength, after;
    } cases[] = {{0.5f, 1.0f, 0.7f}, {0.5f, 2.0f, 0.8f}, {0.9f, 1.0f, 1.0f}, {0.95f, 2.0f, 1.0f}, {-0.01f, 1.0f, 0.19f}};
    for (const auto& c : cases) {
        Door(h).gauge = c.start;
        EXPECT_EQ(1.0f, Push(h, c.strength)) << "taken";
        EXPECT_NEAR(c.after, Door(h).gauge, 1e-6f) << c.start << " " << c.strength;
        EXPECT_NEAR(c.after, Overlay(h)->fFill, 1e-6f);
    }
}

TEST_F(DoorBTest, TwoStrugglingDoorsAnswerTheirOwnFacing) {
    const Handle a = CreateDoorB(10, 0, 20, 0, "DA", "Root", 0);
    const Handle b = CreateDoorB(20, 0, 20, kPi / 2, "DB", "Root", 0);
    SendTaskMessage(a, TASKMSG_NUMBER, 20, Handle());
    SendTaskMessage(b, TASKMSG_NUMBER, 20, Handle());
    // Door a at yaw 0 answers +z, and door b at yaw π/2 answers +x.
    const Vector3* da = MsgGetDirection.Send(Door(a).hIdle, Handle());
    const Vector3* db = MsgGetDirection.Send(Door(b).hIdle, Handle());
    EXPECT_NEAR(1.0f, da->z, 1e-6f);
    EXPECT_NEAR(1.0f, db->x, 1e-6f);
    // Reading da again after b's answer shows that each door answers from its own storage.
    EXPECT_NEAR(1.0f, da->z, 1e-6f) << "the first answer outlives the second";
}

TEST_F(DoorBTest, DeletionMidStruggleTakesBothTasksTheOverlayAndTheModels) {
    // The free sprite count is taken before creation, so that an equal count afterwards shows that
    // the deletion gave back every model.
    const int sprites = PG::GetSpriteFreeCount();
    const Handle h = CreateDoorB(10, 0, 20, 0, "GATE", "Root", 0);
    const Handle idle = Door(h).hIdle;
    SendTaskMessage(h, TASKMSG_NUMBER, 20, Handle());
    Frames(2);
    const Handle overlay = Door(h).hOverlay;
    // The delete message returns 0; two frames then let both tasks and the overlay go.
    EXPECT_EQ(0, SendTaskMessage(h, MsgDelete.GetId(), 0, Handle()));
    Frames(2);
    EXPECT_FALSE(Alive(h));
    EXPECT_FALSE(Alive(idle));
    EXPECT_FALSE(Alive(overlay));
    EXPECT_EQ(sprites, PG::GetSpriteFreeCount());
}

}  // namespace
