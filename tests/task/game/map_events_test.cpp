// The map tasks that run labels: the event sphere's report rule and its firing by the hero (two
// overlapping spheres, a sphere that never fires, the check press, the solid entry), the timers'
// frames and refusals, the space event's sector changes and EventDie after its target ended.
#include "task/game/map_events.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "map_fixture.h"
#include "support/stop_matchers.h"
#include "task/game/game_run.h"
#include "task/game/objpchar/pchar_frame.h"
#include "task/game/task_scripttalk.h"

namespace {

using Labels = std::vector<std::string>;

// A watched character of the tests: named "WATCHED", standing in the sector the test sets.
struct Watched {
    GameObjectEntry entry;
    Space* sector = nullptr;
    Handle hTask;
};
Watched g_watched;

Param WatchedProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    if (type == MsgIsName.GetId()) return std::strcmp(MsgIsName.FromParam(message), "WATCHED") == 0 ? 1 : 0;
    if (type == MsgGetSector.GetId()) return MsgGetSector.ToParam(g_watched.sector);
    if (type == MsgDelete.GetId()) PG::KillTask(self);
    return 0;
}

class MapEventTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        g_watched = Watched{};
    }
    // The labels run in each of the next n frames.
    std::vector<Labels> FrameLabels(int n) {
        std::vector<Labels> frames;
        for (int i = 0; i < n; ++i) {
            Frames(1);
            frames.push_back(TakeLabels());
        }
        return frames;
    }
    void Watch() {
        g_watched.hTask = PG::CreateTask(&WatchedProc, 14, nullptr);
        RegisterGameObject(g_watched.entry, g_watched.hTask);
    }
};

TEST_F(MapEventTest, TheReportRuleOncePerEntryOrEveryFrameWithBitOneOrTwo) {
    const struct {
        const char* bits;
        std::vector<int> answers;  // asked from: in, in, out, in, in
    } cases[] = {
        {"", {1, 0, 0, 1, 0}},
        {"BIT(31)", {1, 0, 0, 1, 0}},
        {"BIT(1)", {1, 1, 0, 1, 1}},
        {"BIT(2)", {1, 1, 0, 1, 1}},
        {"BIT(0,5)", {1, 0, 0, 1, 0}},
    };
    const HitTestParam in{0, 50.0f, 0.0f, 50.5f}, out{0, 50.0f, 0.0f, 51.0f};
    for (const auto& c : cases) {
        ASSERT_EQ(1, Map(std::string("EVENTSPHERE 50 0 50 1 *a Root ") + c.bits));
        const Handle h = Named("EventSphere");
        std::vector<int> answers;
        for (const HitTestParam* p : {&in, &in, &out, &in, &in}) answers.push_back(MsgHitTest.Send(h, p, Handle()));
        EXPECT_EQ(c.answers, answers) << c.bits;
        MsgDelete.Send(h, Handle());
    }
}

TEST_F(MapEventTest, TwoOverlappingPlainSpheresFireOnConsecutiveFramesAndAgainAfterLeaving) {
    PlaceStanding(40, 40);
    TakeLabels();
    ASSERT_EQ(1, Map("EVENTSPHERE 40 0 40 1 *a"));
    ASSERT_EQ(1, Map("EVENTSPHERE 40.2 0 40 1 *b"));
    EXPECT_EQ((std::vector<Labels>{{"*a"}, {"*b"}, {}, {}}), FrameLabels(4));
    Work().vPos = {44.0f, 0.0f, 40.0f};
    EXPECT_EQ((std::vector<Labels>{{}}), FrameLabels(1));
    Work().vPos = {40.0f, 0.0f, 40.0f};
    EXPECT_EQ((std::vector<Labels>{{"*a"}, {"*b"}, {}}), FrameLabels(3));
}

TEST_F(MapEventTest, ASphereThatNeverFiresStillUsesUpItsReport) {
    PlaceStanding(40, 40);
    TakeLabels();
    ASSERT_EQ(1, Map("EVENTSPHERE 40 0 40 1 *a Root BIT(31)"));
    ASSERT_EQ(1, Map("EVENTSPHERE 40 0 40 1 *b"));
    // The first frame's report is the silent sphere's; the plain one answers in the next.
    EXPECT_EQ((std::vector<Labels>{{}, {"*b"}, {}, {}}), FrameLabels(4));
}

TEST_F(MapEventTest, ACheckSphereFiresOnlyOnTheRunPress) {
    PlaceStanding(40, 40);
    TakeLabels();
    ASSERT_EQ(1, Map("EVENTSPHERE 40 0 40.5 1 *c Root BIT(1)"));
    EXPECT_EQ(EVENTSPHERE_CHECK_PRIORITY, RESTCB::GetTask(Named("EventSphere"))->priority);
    for (const Labels& l : FrameLabels(5)) EXPECT_TRUE(l.empty()) << "standing inside without the press";
    Hold({CTLID_B});
    const auto pressed = FrameLabels(3);
    Hold({CTLID_B}, false);
    // Once for the press (in the frame the hero's state takes it), not again while it is held.
    Labels run;
    for (const Labels& l : pressed) run.insert(run.end(), l.begin(), l.end());
    EXPECT_EQ((Labels{"*c"}), run);
}

// The solid sphere is smaller by a tenth and by the hero's own sphere (radius 0.1): the hero's
// feet stop a tenth inside the trigger.
TEST_F(MapEventTest, BitFiveAddsASolidSphereThatStopsTheHeroATenthInside) {
    ASSERT_EQ(1, Map("EVENTSPHERE 40 1 40.5 1.5 *c Root BIT(1,5)"));
    ASSERT_EQ(1, Map("EVENTSPHERE 50 1 50 1.5 *a"));
    std::vector<std::pair<Handle, float>> solid;
    SpaceEntryTable::Iterator it;
    for (SpaceEntry* e = it.Begin(GetGameRun().GetSpaceSystem().GetRoot()->lists, EVENTSPHERE_SOLID_CATEGORY);
         e != nullptr; e = it.Next())
        solid.emplace_back(e->hOwner, e->sphere.radius);
    it.End();
    ASSERT_EQ(1u, solid.size()) << "only the sphere with bit 5";
    EXPECT_EQ(Named("EventSphere"), solid[0].first);
    EXPECT_FLOAT_EQ(1.3f, solid[0].second);
}

// A check sphere with the solid entry stops the hero at its edge, and the check press there runs
// its label: the hero is pushed out of the solid entry while the trigger still reaches him.
TEST_F(MapEventTest, ACheckSphereThatIsSolidIsExaminedFromItsEdge) {
    PlaceStanding(40, 40);
    for (const char* centreY : {"0", "1"}) {
        SCOPED_TRACE(centreY);
        Work().vPos = {40.0f, Work().vPos.y, 40.0f};
        Frames(2);
        ASSERT_EQ(1, Map(std::string("EVENTSPHERE 40 ") + centreY + " 44 1.5 *c Root BIT(1,5)"));
        const Handle hSphere = Named("EventSphere");
        Hold({CTLID_UP});
        Frames(90);
        Hold({CTLID_UP}, false);
        Frames(30);
        TakeLabels();
        const Vector3 p = Position();
        EXPECT_LT(p.z, 44.0f - 1.0f) << "stopped outside the solid entry";
        Hold({CTLID_B});
        Frames(3);
        Hold({CTLID_B}, false);
        Frames(2);
        EXPECT_EQ((Labels{"*c"}), TakeLabels()) << "examined from where he stopped, z " << p.z;
        MsgDelete.Send(hSphere, Handle());
    }
}

TEST_F(MapEventTest, TheDebugModelTakesTheFlagsColourAndFollowsTheDisplay) {
    EXPECT_EQ(0xA0FFFF00u, EventSphereColour(0));
    EXPECT_EQ(0xA03737C8u, EventSphereColour(1));
    EXPECT_EQ(0xA037C7C8u, EventSphereColour(2));
    EXPECT_EQ(0xA06FFF90u, EventSphereColour(3));
}

TEST_F(MapEventTest, ATimerOfTimeZeroAndCountThreeFiresInTheNextThreeFrames) {
    ASSERT_EQ(1, Map("EVENTTIMER INIT"));
    ASSERT_EQ(1, Map("EVENTTIMER TIMER 0 *tick 0 3"));
    EXPECT_EQ((std::vector<Labels>{{"*tick"}, {"*tick"}, {"*tick"}, {}, {}}), FrameLabels(5));
    // Time 59 for ever: every 60 frames.
    ASSERT_EQ(1, Map("EVENTTIMER TIMER 4 *a 59 INFINITY"));
    std::vector<int> fired;
    const auto frames = FrameLabels(240);
    for (int i = 0; i < 240; ++i)
        if (!frames[i].empty()) fired.push_back(i + 1);
    EXPECT_EQ((std::vector<int>{60, 120, 180, 240}), fired);
    // A slot keeps its label after its last firing: it cannot be armed again.
    EXPECT_STOP(Map("EVENTTIMER TIMER 0 *tick 0 3"), "NULL==tbl[id].szLabel_[0]");
}

TEST_F(MapEventTest, TheSpaceEventRunsTheSectorLabelOnEachChangeAndNothingForNone) {
    SpaceSystem& spaces = GetGameRun().GetSpaceSystem();
    Sector* sa = spaces.CreateSector({0, -1, 0}, {10, 1, 10}, "SA");
    Sector* sb = spaces.CreateSector({10, -1, 0}, {20, 1, 10}, "SB");
    ASSERT_NE(nullptr, sa);
    ASSERT_NE(nullptr, sb);
    Space* a = &sa->space;
    Space* b = &sb->space;
    Watch();
    ASSERT_EQ(1, Map("SPACEEVENT WATCHED"));
    const struct {
        Space* sector;
        Labels run;
    } steps[] = {
        {nullptr, {}}, {a, {"*SA"}}, {a, {}}, {nullptr, {}}, {a, {}}, {b, {"*SB"}}, {a, {"*SA"}}, {nullptr, {}},
    };
    int step = 0;
    for (const auto& s : steps) {
        g_watched.sector = s.sector;
        Frames(1);
        EXPECT_EQ(s.run, TakeLabels()) << "step " << step++;
    }
}

// On the real space tree the hero outside every sector stands in the tree's leaf "Root": that is
// no sector, so walking out of a sector and back into it runs the sector's label once only.
TEST_F(MapEventTest, TheHeroLeavingEverySectorForTheTreesLeafRunsNothing) {
    ASSERT_NE(nullptr, GetGameRun().GetSpaceSystem().CreateSector({30, -5, 30}, {50, 5, 42}, "SA"));
    PlaceStanding(40, 40);
    ASSERT_EQ(1, Map("SPACEEVENT PCHR"));
    Frames(1);
    EXPECT_EQ((Labels{"*SA"}), TakeLabels()) << "the sector he stands in";
    // Walks until the condition holds (at most 300 frames), collecting the labels run.
    const auto walk = [this](int control, auto until) {
        Labels run;
        Hold({control});
        for (int i = 0; i < 300 && !until(Position()); ++i) {
            Frames(1);
            for (const std::string& l : TakeLabels()) run.push_back(l);
        }
        Hold({control}, false);
        Frames(10);
        for (const std::string& l : TakeLabels()) run.push_back(l);
        return run;
    };
    EXPECT_EQ(Labels{}, walk(CTLID_UP, [](Vector3 p) { return p.z > 45.0f; })) << "out into the tree's leaf";
    ASSERT_GT(Position().z, 42.0f);
    const Space* outside = MsgGetSector.Send(Hero(), Handle());
    ASSERT_NE(nullptr, outside);
    EXPECT_STREQ("Root", outside->szName) << "the hero's answer outside every sector";
    EXPECT_EQ(Labels{}, walk(CTLID_DOWN, [](Vector3 p) { return p.z < 39.0f; })) << "back into the same sector";
    ASSERT_LT(Position().z, 42.0f);
}

TEST_F(MapEventTest, TheSpaceEventOfAnEndedCharacterDoesNothing) {
    SpaceSystem& spaces = GetGameRun().GetSpaceSystem();
    Watch();
    ASSERT_EQ(1, Map("SPACEEVENT WATCHED"));
    g_watched.sector = &spaces.CreateSector({0, -1, 0}, {10, 1, 10}, "SA")->space;
    DeleteGameObject(g_watched.entry);
    EXPECT_EQ((std::vector<Labels>{{}, {}}), FrameLabels(2));
}

TEST_F(MapEventTest, EventDieRunsItsLabelAsATalkTheFrameAfterItsTargetEnded) {
    EXPECT_STOP(Map("EVENTDIE *gone WATCHED"), "");  // no such task yet
    Watch();
    ASSERT_EQ(1, Map("EVENTDIE *gone WATCHED"));
    const Handle hDie = Named("EventDie");
    ASSERT_FALSE(hDie.IsNull());
    EXPECT_EQ(7, RESTCB::GetTask(hDie)->priority);
    EXPECT_EQ((std::vector<Labels>{{}, {}, {}}), FrameLabels(3));
    DeleteGameObject(g_watched.entry);
    Frames(1);
    EXPECT_FALSE(PG::EnableTaskHandle(hDie)) << "it deleted itself";
    EXPECT_TRUE(Named("EventDie").IsNull());
    Labels run = TakeLabels();
    for (int i = 0; i < 3 && run.empty(); ++i) {
        Frames(1);
        run = TakeLabels();
    }
    EXPECT_EQ((Labels{"*gone"}), run);
    Frames(3);
    EXPECT_TRUE(TakeLabels().empty()) << "once";
}

}  // namespace
