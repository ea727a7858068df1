// The probes for objects ahead of the hero: lifting (light or heavy), talking and pushing.
#include "task/game/objpchar/pchar_objprobe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "pchar_fixture.h"
#include "spacesystem/spaceentry.h"
#include "task/game/task_scripttalk.h"

namespace {

// A test object: a sphere of a category that answers every probe as it is told.
struct Thing {
    SpaceEntry entry;
    Vector3 position;
    int liftable = 1;
    int flags = 0;
    int examinable = 1;
    int moves = 0;
    Vector3 examinedFrom;
};
Thing g_things[2];

Param ThingProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    Thing& thing = *static_cast<Thing*>(PG::GetTaskParam(self));
    const Param type = message.GetType();
    if (type == MsgHitTest.GetId()) {
        const HitTestParam* p = MsgHitTest.FromParam(message);
        return thing.entry.ContainsPoint(p->x, p->y, p->z) ? 1 : 0;
    }
    if (type == MsgLiftProbe.GetId()) return thing.liftable;
    if (type == MsgGetFlags.GetId()) return thing.flags;
    if (type == MsgGetPosition.GetId()) return MsgGetPosition.ToParam(&thing.position);
    if (type == MsgCanExamine.GetId()) {
        thing.examinedFrom = *MsgCanExamine.FromParam(message);
        return thing.examinable;
    }
    if (type == MsgGetName.GetId()) return MsgGetName.ToParam("SIGN");
    if (type == MsgPush.GetId()) {
        MsgPush.FromParam(message)->moved = thing.moves;
        return 0;
    }
    return 0;
}

class ObjectProbeTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        StartOn(TestGround{});
        PlaceStanding(40, 40);
    }
    void TearDown() override {
        for (Thing& thing : g_things)
            if (thing.entry.pSpace != nullptr) thing.entry.Detach();
        PlayerTest::TearDown();
    }
    // A thing of the category at (x, 0, z) with radius 0.3.
    Thing& Put(int n, int category, float x, float z) {
        Thing& thing = g_things[n];
        thing.liftable = 1;
        thing.flags = 0;
        thing.examinable = 1;
        thing.moves = 0;
        thing.position = {x, 0, z};
        const Handle h = PG::CreateTask(&ThingProc, 14, &thing);
        thing.entry.Attach(GetGameRun().GetSpaceSystem().GetRoot(), category, h, x, 0, z, 0.3f);
        return thing;
    }
};

TEST_F(ObjectProbeTest, ALiftAnswersOneForALightThingAndTwoForAHeavyOne) {
    EXPECT_EQ(0, TryLift(Work(), GetGameRun(), Handle()));  // nothing ahead
    Thing& thing = Put(0, 2, 40, 40.4f);
    EXPECT_EQ(1, TryLift(Work(), GetGameRun(), Handle()));
    EXPECT_EQ(thing.entry.hOwner, s_hLiftObject);
    thing.flags = 1;
    EXPECT_EQ(2, TryLift(Work(), GetGameRun(), Handle()));
    thing.liftable = 0;
    EXPECT_EQ(0, TryLift(Work(), GetGameRun(), Handle()));
    Work().vDir = {0, 0, -1};  // turned away
    thing.liftable = 1;
    EXPECT_EQ(0, TryLift(Work(), GetGameRun(), Handle()));
}

TEST_F(ObjectProbeTest, TheLiftSearchTakesALiftableElseAPushableThatAgreesToTheProbe) {
    // One thing ahead of the hero (category, its answer to the lift probe) and what the lift finds.
    const struct {
        int category;
        int liftable;
        int lift;
    } cases[] = {
        {2, 1, 1},   // a pot
        {3, 1, 1},   // a shelled Turtle among the pushables
        {3, 0, 0},   // a tree or a gravestone
        {3, -1, 0},  // a state that does not take the probe
        {2, -1, 0},
        {1, 1, 0},   // the examinables are never lifted
        {4, 1, 0},
    };
    for (const auto& c : cases) {
        s_hLiftObject = Handle();
        Thing& thing = Put(0, c.category, 40, 40.4f);
        thing.liftable = c.liftable;
        EXPECT_EQ(c.lift, TryLift(Work(), GetGameRun(), Handle())) << c.category << " " << c.liftable;
        EXPECT_EQ(c.lift != 0 ? thing.entry.hOwner : Handle(), s_hLiftObject) << c.category << " " << c.liftable;
        thing.entry.Detach();
    }
    // With both ahead the liftable wins.
    Thing& pushable = Put(1, 3, 40, 40.4f);
    Thing& liftable = Put(0, 2, 40, 40.4f);
    EXPECT_EQ(1, TryLift(Work(), GetGameRun(), Handle()));
    EXPECT_EQ(liftable.entry.hOwner, s_hLiftObject);
    EXPECT_NE(pushable.entry.hOwner, s_hLiftObject);
}

TEST_F(ObjectProbeTest, TalkFacesTheThingAndAsksWithTheFacing) {
    Thing& sign = Put(0, 1, 40.15f, 40.3f);
    const char* label = TryTalk(Work(), GetGameRun(), Handle());
    ASSERT_NE(nullptr, label);
    EXPECT_STREQ("*SIGN", label);
    const float length = std::hypot(0.15f, 0.3f);
    EXPECT_NEAR(0.15f / length, Work().vDir.x, 1e-5f);
    EXPECT_NEAR(Work().vDir.x, sign.examinedFrom.x, 1e-6f);  // a direction, not a point
    EXPECT_NEAR(Work().vDir.z, sign.examinedFrom.z, 1e-6f);
    EXPECT_NEAR(std::atan2(0.15f, 0.3f), Work().fYaw, 1e-5f);
    sign.examinable = 0;
    EXPECT_EQ(nullptr, TryTalk(Work(), GetGameRun(), Handle()));
    // The liftable comes first when the examine mark looks ahead.
    Thing& pot = Put(1, 2, 40, 40.3f);
    Work().vDir = {0, 0, 1};
    EXPECT_EQ(&pot.entry, FindExaminable(GetGameRun(), Work().vPos, Work().vDir));
}

// Run beside a sign: the hero talks, the sign's label runs with play locked (he cannot be steered)
// and he stands again, free, once it has ended.
TEST_F(ObjectProbeTest, RunBesideASignRunsItsLabelWithPlayLockedAndThenGivesPlayBack) {
    Put(0, 1, 40, 40.3f);
    Hold({CTLID_B});
    Frames(1);
    Hold({CTLID_B}, false);
    Frames(1);
    ASSERT_EQ(&DescTalk, Row());
    EXPECT_FALSE(ScriptTalk::IsScriptDone(s_hTalkScript));
    EXPECT_NE(0, GetGameRun().IsPlayStateLocked());
    const Vector3 before = Position();
    Hold({CTLID_UP});
    int frames = 0;
    while (Row() == &DescTalk && frames < 40) {
        Frames(1);
        ++frames;
        if (Row() == &DescTalk) {
            EXPECT_EQ(before.z, Position().z) << frames;
        }
    }
    EXPECT_EQ(&DescWait, Row()) << "the talk ends with its label";
    EXPECT_EQ(4u, GetGameRun().lflg & 4u);
    EXPECT_EQ(0, GetGameRun().IsPlayStateLocked());
    EXPECT_TRUE(ScriptTalk::IsScriptDone(s_hTalkScript));
    Frames(3);
    EXPECT_GT(Position().z, before.z) << "steered again";
    Hold({CTLID_UP}, false);
}

TEST_F(ObjectProbeTest, APushFacesTheThingAndAnswersWhetherItMoves) {
    EXPECT_EQ(0, PushAhead(Handle()));
    Thing& box = Put(0, 3, 40.1f, 40.5f);
    EXPECT_EQ(0, PushAhead(Handle()));
    EXPECT_NEAR(std::atan2(0.1f, 0.5f), Work().fYaw, 1e-5f);  // he faces it all the same
    box.moves = 1;
    EXPECT_EQ(1, PushAhead(Handle()));
}

}  // namespace
