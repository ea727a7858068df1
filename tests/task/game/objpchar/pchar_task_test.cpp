// The master task's frame: the event sphere the hero stands in, the field items he touches and the
// examine mark's count.
#include "task/game/objpchar/pchar_task.h"

#include <gtest/gtest.h>

#include "pchar_fixture.h"
#include "spacesystem/spaceentry.h"

namespace {

struct Sphere6 {
    SpaceEntry entry;
    std::uint32_t flags = 0;
    int collected = 0;
    Handle collector;
};
Sphere6 g_sphere;

Param SphereProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    if (type == MsgHitTest.GetId()) {
        const HitTestParam* p = MsgHitTest.FromParam(message);
        return g_sphere.entry.ContainsPoint(p->x, p->y, p->z) ? 1 : 0;
    }
    if (type == MsgGetLabel.GetId()) return MsgGetLabel.ToParam("*touch");
    if (type == MsgGetFlags.GetId()) return static_cast<Param>(g_sphere.flags);
    if (type == MsgCollect.GetId()) {
        ++g_sphere.collected;
        g_sphere.collector = message.GetParam2();
    }
    return 0;
}

class MasterTaskTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        StartOn(TestGround{});
        GetGameRun().SetWaterLevel(-5);
        PlaceStanding(40, 40);
        TakeLabels();
    }
    void TearDown() override {
        if (g_sphere.entry.pSpace != nullptr) g_sphere.entry.Detach();
        PlayerTest::TearDown();
    }
    void Put(int category, std::uint32_t flags) {
        g_sphere.flags = flags;
        g_sphere.collected = 0;
        const Handle h = PG::CreateTask(&SphereProc, 14, nullptr);
        g_sphere.entry.Attach(GetGameRun().GetSpaceSystem().GetRoot(), category, h, 40, 0, 40, 1.0f);
    }
};

TEST_F(MasterTaskTest, AnEventSphereRunsItsLabelUnlessItWaitsOrIsOff) {
    struct Case {
        const char* what;
        std::uint32_t flags;
        bool runs;
    } cases[] = {
        {"plain: at once", 0, true},
        {"as a script task", 1, true},
        {"waiting for a run press", 2, false},
        {"waiting for the hero to fall asleep", 4, false},
        {"off", 0x80000000u, false},
    };
    for (const Case& c : cases) {
        GetGameRun().lflg = 0;
        Put(6, c.flags);
        Frames(1);
        g_sphere.entry.Detach();
        Frames(3);  // a script task's label runs in the frames after
        const std::vector<std::string> labels = TakeLabels();
        EXPECT_EQ(c.runs, !labels.empty() && labels.front() == "*touch") << c.what;
        EXPECT_EQ(c.runs, (GetGameRun().lflg & 2u) != 0) << c.what;
    }
}

TEST_F(MasterTaskTest, FieldItemsUnderTheFeetAreCollectedByTheHero) {
    Put(8, 0);
    Frames(1);
    EXPECT_EQ(1, g_sphere.collected);
    EXPECT_EQ(Hero(), g_sphere.collector);
}

TEST_F(MasterTaskTest, TheExamineMarkCountsWhileSomethingCanBeExamined) {
    EXPECT_EQ(0, GetExamineCounter());
    g_sphere.flags = 0;
    const Handle h = PG::CreateTask(&SphereProc, 14, nullptr);
    g_sphere.entry.Attach(GetGameRun().GetSpaceSystem().GetRoot(), 1, h, 40, 0, 40.3f, 0.15f);  // not touching
    Frames(30);
    EXPECT_EQ(30, GetExamineCounter());
    g_sphere.entry.Detach();
    Frames(1);
    EXPECT_EQ(0, GetExamineCounter());
}

}  // namespace
