// Sliding doors: the move lengths of the four codes, the space category that follows the leaves
// past 1.0 once a move, sound 7 for a move only, a door created open, a move reversed midway, the
// property "open" (and an unknown property answered 0 with a report instead of a stop), the
// leaves shown only inside the camera's far sensor, and the release of both tasks (a move's sound
// and rumble stopped with them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "field_fixture.h"
#include "platform/null/null_haptic.h"
#include "task/game/objfield/obj_door.h"

namespace {

class DoorTest : public FieldObjectTest {
protected:
    static DoorWork& Door(Handle h) { return FieldWork<DoorWork>(h); }
    static TaskProc Idle(Handle h) { return ProcessOf(Door(h).hIdle); }
    static void Code(Handle h, int code) { SendTaskMessage(h, TASKMSG_NUMBER, code, Handle()); }
    static int Query(Handle h, const char* property) { return MsgQueryString.Send(h, property, Handle()); }
    // Frames until the idle task is idle again (at most 300).
    int FramesMoving(Handle h) {
        int n = 0;
        while (Idle(h) != &DoorIdleState && n < 300) {
            Frames(1);
            ++n;
        }
        return n;
    }
};

TEST_F(DoorTest, MovesTakeTheirFramesAndEndFullyOpenOrShut) {
    const struct {
        std::uint32_t flags;
        int code;
        int frames;
        float offset;
        int category, open;
    } cases[] = {
        {0, 0, 201, 2.0f, DOOR_OPEN_CATEGORY, 1},  // slow open
        {0, 2, 20, 2.0f, DOOR_OPEN_CATEGORY, 1},   // fast open
        {1, 1, 201, 0.0f, DOOR_SHUT_CATEGORY, 0},  // slow shut
        {1, 3, 20, 0.0f, DOOR_SHUT_CATEGORY, 0},   // fast shut
        {1, 0, 1, 2.0f, DOOR_OPEN_CATEGORY, 1},    // opening an open door ends on its first frame
        {0, 1, 1, 0.0f, DOOR_SHUT_CATEGORY, 0},
    };
    for (const auto& c : cases) {
        const Handle h = CreateDoor(10, 0, 10, 0, "D", "Root", c.flags);
        Code(h, c.code);
        EXPECT_EQ(c.open, Query(h, "open")) << c.code;  // at once
        EXPECT_EQ(c.frames, FramesMoving(h)) << c.flags << " " << c.code;
        EXPECT_EQ(c.offset, Door(h).offset);
        EXPECT_EQ(c.category, Door(h).sphere.nCategory);
        EXPECT_EQ(c.open, Query(h, "open"));
        DeleteGameObject(Door(h).entry);
    }
}

TEST_F(DoorTest, TheCategoryFollowsTheLeavesPastHalfwayOnceAMove) {
    const Handle h = CreateDoor(10, 0, 10, 0, "D", "Root", 0);
    EXPECT_EQ(DOOR_SHUT_CATEGORY, Door(h).sphere.nCategory);
    Code(h, 2);
    for (int i = 0; i < 25; ++i) {
        Frames(1);
        EXPECT_EQ(Door(h).offset > 1.0f ? DOOR_OPEN_CATEGORY : DOOR_SHUT_CATEGORY, Door(h).sphere.nCategory) << Door(h).offset;
    }
    Code(h, 3);
    for (int i = 0; i < 25; ++i) {
        Frames(1);
        EXPECT_EQ(Door(h).offset < 1.0f ? DOOR_SHUT_CATEGORY : DOOR_OPEN_CATEGORY, Door(h).sphere.nCategory) << Door(h).offset;
    }
    // Once a move: a category set by hand is not fought over while the move goes on.
    Code(h, 0);
    Frames(150);
    ASSERT_EQ(DOOR_OPEN_CATEGORY, Door(h).sphere.nCategory);
    Door(h).sphere.SetCategory(DOOR_SHUT_CATEGORY);
    Frames(1);
    EXPECT_EQ(DOOR_SHUT_CATEGORY, Door(h).sphere.nCategory);
}

TEST_F(DoorTest, TheLeavesSlideApartAlongTheDoorsOwnAxis) {
    const Handle h = CreateDoor(10, 0, 20, 1.5707964f, "D", "Root", 1);  // turned a quarter
    const Matrix4& a = Door(h).pLeafA->rec.world.matrix;
    const Matrix4& b = Door(h).pLeafB->rec.world.matrix;
    // The leaves' x axis is the world's -z or +z after a quarter turn: they stand 2.0 each way in z.
    EXPECT_NEAR(10.0f, a.m[3][0], 1e-4f);
    EXPECT_NEAR(10.0f, b.m[3][0], 1e-4f);
    EXPECT_NEAR(4.0f, std::fabs(a.m[3][2] - b.m[3][2]), 1e-4f);
    EXPECT_NEAR(20.0f, (a.m[3][2] + b.m[3][2]) / 2.0f, 1e-4f);
    EXPECT_EQ(DOOR_LEAF_A_PRIORITY, PriorityOf(Door(h).pLeafA));
    EXPECT_EQ(DOOR_LEAF_B_PRIORITY, PriorityOf(Door(h).pLeafB));
}

TEST_F(DoorTest, SoundSevenPlaysOnceAMoveAndAReversalContinuesFromWhereTheLeavesAre) {
    const Handle h = CreateDoor(10, 0, 10, 0, "D", "Root", 1);
    Frames(5);
    EXPECT_EQ(0, CountSound(DOOR_MOVE_SOUND));
    Code(h, 1);
    Frames(50);
    EXPECT_EQ(1, CountSound(DOOR_MOVE_SOUND));
    const float at = Door(h).offset;
    EXPECT_NEAR(1.5f, at, 1e-3f);
    Code(h, 2);
    EXPECT_EQ(2, CountSound(DOOR_MOVE_SOUND));
    Frames(1);
    EXPECT_NEAR(at + 0.1f, Door(h).offset, 1e-5f);
    EXPECT_EQ(4, FramesMoving(h));  // 1.6 to 2.0
    EXPECT_EQ(2, CountSound(DOOR_MOVE_SOUND));
}

TEST_F(DoorTest, OtherCodesAndMessagesChangeNothing) {
    const Handle h = CreateDoor(10, 0, 10, 0, "D", "Root", 0);
    Code(h, 4);
    Code(h, -1);
    EXPECT_EQ(&DoorIdleState, Idle(h));
    EXPECT_EQ(0, CountSound(DOOR_MOVE_SOUND));
    EXPECT_EQ(1, MsgIsName.Send(h, "D", Handle()));
    HitTestParam inside{1, 11.5f, 0.5f, 10.0f};
    HitTestParam outside{1, 12.5f, 0.0f, 10.0f};
    EXPECT_EQ(1, MsgHitTest.Send(h, &inside, Handle()));
    EXPECT_EQ(0, MsgHitTest.Send(h, &outside, Handle()));
}

TEST_F(DoorTest, TheLeavesShowOnlyInsideTheFarSensorButTheDoorStillBlocks) {
    const Handle h = CreateDoor(10, 0, 10, 0, "D", "Root", 0);
    Frames(1);
    EXPECT_NE(0u, Door(h).pLeafA->rec.attribute & ATR_HIDE);
    EXPECT_NE(0u, Door(h).pLeafB->rec.attribute & ATR_HIDE);
    EXPECT_EQ(DOOR_SHUT_CATEGORY, Door(h).sphere.nCategory);
    Latch(Door(h).sphere, 0, SENSOR_FAR);
    Frames(1);
    EXPECT_EQ(0u, Door(h).pLeafA->rec.attribute & ATR_HIDE);
    EXPECT_EQ(0u, Door(h).pLeafB->rec.attribute & ATR_HIDE);
}

TEST_F(DoorTest, DeletingTheDoorMidMoveEndsBothTasks) {
    const Handle h = CreateDoor(10, 0, 10, 0, "D", "Root", 0);
    Code(h, 0);
    Frames(3);
    const Handle idle = Door(h).hIdle;
    DeleteGameObject(Door(h).entry);
    EXPECT_FALSE(Alive(h));
    EXPECT_FALSE(Alive(idle));
    EXPECT_FALSE(Registered(h));
    Frames(2);
}

// The null backend with a force-feedback device and the move's sound 7 loaded.
class DoorWithDevicesTest : public DoorTest {
protected:
    void SetUp() override {
        backend.null.input.haptic().AttachDevice(2);
        folder.Write("sound/se07.wav", "stand-in");
        DoorTest::SetUp();
        ASSERT_EQ(1, GetSystemCore().soundSystem.LoadSoundSlot(7, "sound/se07.wav"));
        TakeLog();
    }
    bool Logged(const std::string& line) {
        const std::vector<std::string> log = TakeLog();
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    const NullHaptic& Haptic() { return backend.null.input.haptic(); }
};

TEST_F(DoorWithDevicesTest, DeletingTheDoorMidMoveStopsItsSoundAndItsRumble) {
    for (const int code : {0, 3}) {
        const Handle h = CreateDoor(10, 0, 10, 0, "D", "Root", code == 0 ? 0 : DOOR_OPEN_BIT);
        Code(h, code);
        Frames(3);
        EXPECT_TRUE(Logged("PlaySound sound/se07.wav once 1.000")) << code;
        EXPECT_NE(0, Haptic().magnitude()) << code;
        DeleteGameObject(Door(h).entry);
        Frames(1);
        EXPECT_TRUE(Logged("StopSound sound/se07.wav")) << code;
        EXPECT_EQ(0, Haptic().magnitude()) << code;
    }
}

}  // namespace
