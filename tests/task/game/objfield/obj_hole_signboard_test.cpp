// Holes: the marks over a touching hero on the 30th frames of the hole's own counter, the touch
// answered 2 only with the action control, the model at priority 9, any property query; and
// signboards: the front test, the probe's reach of 0.8, the label, visibility.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "field_fixture.h"
#include "orvcore.h"
#include "system/control/control_ids.h"
#include "task/game/objfield/field_two_task.h"
#include "task/game/objfield/obj_hole.h"
#include "task/game/objfield/obj_signboard.h"
#include "task/game/task_effect.h"

namespace {

// Used below for a hole turned half a turn.
constexpr float kPi = 3.14159265f;

class HoleTest : public FieldObjectTest {
protected:
    // Clears the pressed controls so that the action bit set in a test never reaches the next
    // test.
    void TearDown() override {
        GetSystemCore().controlSystem.pressed = 0;
        FieldObjectTest::TearDown();
    }
    // Reaches the hole's work through the pair-task helper from either handle's pair.
    static HoleWork& Hole(Handle h) { return *FieldPairWorkOf<HoleWork, FieldPcb<HoleWork>>(h); }
};

TEST_F(HoleTest, AHeroStandingInItSeesAMarkOnEveryThirtiethFrameOfTheHolesOwnCounter) {
    const Handle h = CreateHole(10, 0, 10, 0, "DOWN", "Root", 0);
    // After these ten frames the hole's own counter stands at 10, so loop index n equals the
    // hole's frame number.
    Frames(10);  // the hero arrives at the hole's tenth frame
    std::vector<int> marks;
    for (int n = 11; n <= 100; ++n) {
        const int before = Count(&MarkTaskProc);
        // The touch is latched again every frame because a latch lasts for one pass.
        Latch(Hole(h).sphere, HIT_HERO_BODY);
        Frames(1);
        if (Count(&MarkTaskProc) > before) marks.push_back(n);
    }
    // Marks follow the hole's counter, not the length of the touch: a touch counted from frame 11
    // would give 40, 70 and 100 instead.
    EXPECT_EQ((std::vector<int>{30, 60, 90}), marks);
    const Handle mark = Newest();
    // The newest mark sits 0.5 above the hole, which lies at y 0.
    EXPECT_NEAR(0.5f, WorkOf<MarkWork>(mark).pSprite->rec.world.matrix.m[3][1], 1e-5f);
    // With no touch for thirty frames, every mark has expired.
    for (int n = 101; n <= 130; ++n) Frames(1);  // gone: no marks without the touch
    EXPECT_EQ(0, Count(&MarkTaskProc));
}

TEST_F(HoleTest, TheTouchAnswersTwoOnlyInTheFrameOfTheAction) {
    const Handle h = CreateHole(10, 0, 10, 0, "DOWN", "Root", 0);
    // The reply the hole gives when the touch does nothing.
    constexpr int kNone = static_cast<int>(0x80000000u);
    // For a hundred frames without the action, the touch always answers nothing.
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(kNone, MsgGetFlags.Send(h, Handle()));
        Frames(1);
    }
    GetSystemCore().controlSystem.pressed = ControlBit(CTLID_B);
    EXPECT_EQ(2, MsgGetFlags.Send(h, Handle()));
    EXPECT_EQ(2, MsgGetFlags.Send(Hole(h).hIdle, Handle())) << "the idle task answers the touch";
    GetSystemCore().controlSystem.pressed = 0;
    EXPECT_EQ(kNone, MsgGetFlags.Send(h, Handle()));
    EXPECT_STREQ("*DOWN", MsgGetLabel.Send(h, Handle()));
    // The idle task answers the touch but rejects the number message with -1.
    EXPECT_EQ(-1, SendTaskMessage(Hole(h).hIdle, TASKMSG_NUMBER, 0, Handle()));
}

TEST_F(HoleTest, ItsModelLiesAtPriorityNineAndItAnswersTheProtocol) {
    const Handle h = CreateHole(10, 0, 10, kPi, "DOWN", "Root", 0);
    EXPECT_EQ(HOLE_MODEL_PRIORITY, PriorityOf(Hole(h).pModel));
    HitTestParam hit;
    hit.x = 10.9f;
    hit.z = 10.0f;
    // Turned half a turn about (10, 10), the hole still hits at 0.9 away and misses at 1.1, so its
    // reach is between these two.
    EXPECT_EQ(1, MsgHitTest.Send(h, &hit, Handle()));
    hit.x = 11.1f;
    EXPECT_EQ(0, MsgHitTest.Send(h, &hit, Handle()));
    // A number message and a visibility change are taken with 0, while an examine query is refused
    // with -1.
    EXPECT_EQ(0, SendTaskMessage(h, TASKMSG_NUMBER, 5, Handle()));
    EXPECT_EQ(0, SendTaskMessage(h, MsgSetVisible.GetId(), 0, Handle()));
    EXPECT_EQ(-1, MsgCanExamine.Send(h, nullptr, Handle()));
}

TEST_F(HoleTest, DeletionTakesBothTasksAndTheModel) {
    const int sprites = PG::GetSpriteFreeCount();
    const Handle h = CreateHole(10, 0, 10, 0, "DOWN", "Root", 0);
    const Handle idle = Hole(h).hIdle;
    // One frame after the entry is deleted, both tasks and the model are gone and the sprite count
    // is back.
    DeleteGameObject(Hole(h).entry);
    Frames(1);
    EXPECT_FALSE(Alive(h));
    EXPECT_FALSE(Alive(idle));
    EXPECT_EQ(sprites, PG::GetSpriteFreeCount());
}

class SignboardTest : public FieldObjectTest {
protected:
    static SignboardWork& Sign(Handle h) { return FieldWork<SignboardWork>(h); }
};

TEST_F(SignboardTest, ItIsReadOnlyFromItsFrontAndTheProbeReachesEightTenths) {
    const struct {
        float yaw;
        Vector3 facing;
        int answer;
    } cases[] = {{0, {0, 0, -1}, 1}, {0, {0, 0, 1}, 0}, {0, {0.8f, 0, -1}, 1}, {0, {1, 0, -0.5f}, 0},
                 {kPi / 2, {-1, 0, 0}, 1}, {kPi / 2, {0, 0, -1}, 0}, {0, {0, -5, -1}, 1}};
    // At yaw 0 the sign is read when facing -z: (0.8, 0, -1) reads, while (1, 0, -0.5) leans too
    // far. At yaw π/2 the readable facing is -x. A large y component, as in (0, -5, -1), does not
    // stop a read.
    for (const auto& c : cases) {
        const Handle h = CreateSignboard("SIGN", 10, 0, 10, c.yaw, "Root");
        EXPECT_EQ(c.answer, MsgCanExamine.Send(h, &c.facing, Handle())) << c.yaw << " " << c.facing.x << " " << c.facing.z;
        DeleteGameObject(Sign(h).entry);
    }
    const Handle h = CreateSignboard("SIGN", 10, 0, 10, 0, "Root");
    const struct {
        int kind;
        float dz;
        int hit;
    } reach[] = {{1, 0.75f, 1}, {1, 0.85f, 0}, {0, 0.25f, 1}, {0, 0.35f, 0}};
    // The lift-probe kind (1) reaches 0.8, so 0.75 hits and 0.85 misses. Kind 0 reaches between
    // 0.25 and 0.35.
    for (const auto& r : reach) {
        HitTestParam hit;
        hit.code = r.kind;
        hit.x = 10;
        hit.z = 10 + r.dz;
        EXPECT_EQ(r.hit, MsgHitTest.Send(h, &hit, Handle())) << r.kind << " " << r.dz;
    }
    EXPECT_STREQ("*SIGN", MsgGetLabel.Send(h, Handle()));
    EXPECT_EQ(SIGNBOARD_CATEGORY, Sign(h).sphere.nCategory);
}

TEST_F(SignboardTest, ItShowsOnlyWhileTheMiddleSensorTouchesIt) {
    const Handle h = CreateSignboard("SIGN", 10, 0, 10, 0, "Root");
    // Only the middle sensor shows the model; the far sensor alone leaves it hidden.
    Latch(Sign(h).sphere, 0, SENSOR_MIDDLE);
    Frames(1);
    EXPECT_EQ(0u, Sign(h).pModel->rec.attribute & ATR_HIDE);
    Latch(Sign(h).sphere, 0, SENSOR_FAR);
    Frames(1);
    EXPECT_NE(0u, Sign(h).pModel->rec.attribute & ATR_HIDE);
    // A spell is refused with -1.
    EXPECT_EQ(-1, MsgSpell.Send(h, nullptr, Handle()));
}

}  // namespace
