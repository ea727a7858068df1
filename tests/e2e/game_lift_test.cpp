// The hero's hands in the real game on the sample world, headless, with replay input: a stand-in
// liftable (a task of the test answering the object protocol) lifted with run, carried north,
// thrown with attack; one put down ahead; a bomb from item 12 (selected with `MsgSelectItem`)
// taken up, put down and exploding on its 151st frame; sword 4's cut firing its item shot.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "e2e_game.h"
#include "e2e_hero.h"
#include "spacesystem/spaceentry.h"
#include "task/game/game_run.h"
#include "task/game/obj_itemshot.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/sub_game.h"
#include "task/game/sub_pchar.h"
#include "task/gamedata_record.h"
#include "task/gamedata_service.h"
#include "typesafeprocess/p_system/gamedata_messages.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/task.h"

namespace {

// A category-2 object that follows the hands and records the throw and the put-down.
struct StandIn {
    SpaceEntry entry;
    Vector3 position;
    // Made by Place with the raw this pointer as its parameter, so the StandIn must outlive the
    // task; the fixture member does, and TearDown removes it first.
    Handle hTask;
    // Each MsgSetPosition the hero sends while it is in his hands, in order; the carry test reads
    // only the last one.
    std::vector<Vector3> positions;
    std::vector<ThrowParam> throws;
    std::vector<Vector3> putAts;
    // Counted per message; CarryStandIn requires exactly one of each by the time he carries.
    int lifts = 0, liftDones = 0;

    // Both the task and the space entry are made here, so the hero's probes can find it from the
    // next frame on.
    void Place(Vector3 p) {
        position = p;
        hTask = PG::CreateTask(&Proc, 14, this);
        entry.Attach(GetGameRun().GetSpaceSystem().GetRoot(), 2, hTask, p.x, p.y, p.z, 0.2f);
    }
    void Remove() {
        if (entry.pSpace != nullptr) entry.Detach();
        if (!hTask.IsNull() && PG::EnableTaskHandle(hTask)) PG::KillTask(hTask);
    }
    // Each message is matched by its id: a hit test is answered from the sphere, a lift probe
    // always with 1, a position request with the stored point; all others are recorded and
    // answered 0.
    static Param Proc(Handle self) {
        const TaskMessage message = PG::GetTaskMessage(self);
        auto& o = *static_cast<StandIn*>(PG::GetTaskParam(self));
        const Param type = message.GetType();
        if (type == MsgHitTest.GetId()) {
            const HitTestParam* p = MsgHitTest.FromParam(message);
            return o.entry.ContainsPoint(p->x, p->y, p->z) ? 1 : 0;
        }
        // It answers yes to every probe, wherever he reaches from.
        if (type == MsgLiftProbe.GetId()) return 1;
        if (type == MsgGetPosition.GetId()) return MsgGetPosition.ToParam(&o.position);
        if (type == MsgLift.GetId()) {
            ++o.lifts;
            // From the lift on, the entry is filed under category 6 instead of 2.
            o.entry.SetCategory(6);
        }
        if (type == MsgLiftDone.GetId()) ++o.liftDones;
        if (type == MsgSetPosition.GetId()) o.positions.push_back(*MsgSetPosition.FromParam(message));
        if (type == MsgThrow.GetId()) o.throws.push_back(*MsgThrow.FromParam(message));
        if (type == MsgPutAt.GetId()) o.putAts.push_back(*MsgPutAt.FromParam(message));
        return 0;
    }
};

class E2eLiftTest : public E2eHeroGameTest {
protected:
    void TearDown() override {
        standIn.Remove();
        E2eGameTest::TearDown();
    }
    // Into the game, the hero standing at (150, 0, 140) facing north with the stand-in before him.
    void ReachHeroWithStandIn() {
        ReachStandingHero();
        if (HasFatalFailure()) return;
        PutHeroAt({150, 0, 140}, 0.0f);
        ASSERT_EQ(3, App().RunFrames(3));
        standIn.Place({150, 0, 140.35f});
    }
    void CarryStandIn() {
        // Run held for a single frame starts the light lift on that frame.
        Hold(CTLBIT_B, 1);
        ASSERT_EQ(&DescLift, Row());
        ASSERT_GT(RunUntil([] { return Row() == &DescCarry; }, 30), 0);
        ASSERT_EQ(1, standIn.lifts);
        ASSERT_EQ(1, standIn.liftDones);
    }

    StandIn standIn;
};

TEST_F(E2eLiftTest, AStandInIsLiftedCarriedNorthAndThrownAlongTheFacing) {
    ReachHeroWithStandIn();
    ASSERT_FALSE(HasFatalFailure());
    CarryStandIn();
    ASSERT_FALSE(HasFatalFailure());
    Hold(CTLBIT_UP, 20);
    EXPECT_GT(s_pPlayerWork->vPos.z, 141.0f) << "he walked with it";
    ASSERT_FALSE(standIn.positions.empty());
    EXPECT_NEAR(s_pPlayerWork->vPos.z, standIn.positions.back().z, 0.6f) << "it stays in his hands";
    EXPECT_GT(standIn.positions.back().y, 0.2f);
    // The throw needs the plain carry row; after walking he may still be in another row for a few
    // frames.
    ASSERT_GT(RunUntil([] { return Row() == &DescCarry; }, 5), 0);
    Hold(CTLBIT_A, 1);
    ASSERT_GT(RunUntil([&] { return !standIn.throws.empty(); }, 30), 0);
    const ThrowParam& t = standIn.throws[0];
    // A press of one frame gives the weakest throw, 0.15.
    EXPECT_FLOAT_EQ(0.15f, t.strength) << "a tap";
    EXPECT_NEAR(s_pPlayerWork->vDir.x, t.x, 1e-5f);
    EXPECT_NEAR(s_pPlayerWork->vDir.z, t.z, 1e-5f);
    EXPECT_GT(RunUntil([] { return Row() == &DescWait; }, 60), 0);
    EXPECT_EQ(1u, standIn.throws.size());
}

TEST_F(E2eLiftTest, AStandInIsPutDownAheadIntact) {
    ReachHeroWithStandIn();
    ASSERT_FALSE(HasFatalFailure());
    CarryStandIn();
    ASSERT_FALSE(HasFatalFailure());
    Hold(ControlBit(CTLID_C), 1);
    ASSERT_EQ(&DescPutDown, Row());
    ASSERT_GT(RunUntil([] { return Row() == &DescWait; }, 30), 0);
    ASSERT_EQ(1u, standIn.putAts.size());
    const Vector3 ahead = s_pPlayerWork->vPos + s_pPlayerWork->vDir * 0.425f;
    EXPECT_NEAR(ahead.x, standIn.putAts[0].x, 1e-4f);
    EXPECT_NEAR(ahead.z, standIn.putAts[0].z, 1e-4f);
    EXPECT_TRUE(standIn.throws.empty());
    EXPECT_TRUE(s_hLiftObject.IsNull());
}

TEST_F(E2eLiftTest, ABombFromItem12IsTakenUpPutDownAndExplodesOnIts151stFrame) {
    ReachHeroWithStandIn();
    ASSERT_FALSE(HasFatalFailure());
    standIn.Remove();
    GameStatus& status = GetGameDataRecord().status;
    status.item.Set(12);
    status.itemVar[ITEMVAR_BOMBS] = 5;
    const SelectItemParam bombOnButton1{0, 12};
    ASSERT_EQ(1, MsgSelectItem.Send(GetGameDataTask(), &bombOnButton1, Handle()));
    Hold(ControlBit(CTLID_X), 1);
    // After this frame the bomb has lived one frame, hence the count starting at 1 below.
    ASSERT_EQ(1, App().RunFrames(1));  // the hero reads the pressed item: the bomb's first frame
    EXPECT_EQ(4, status.itemVar[ITEMVAR_BOMBS]);
    const Handle hBomb = s_hLiftObject;
    ASSERT_FALSE(hBomb.IsNull());
    ASSERT_EQ(&DescLift, Row());
    int frame = 1;
    // The condition is checked before each frame, and each frame run adds one to the count; a
    // condition already true costs nothing.
    const auto counted = [&](const std::function<bool()>& until, int limit) {
        for (int n = 0; n < limit; ++n) {
            if (until()) return true;
            EXPECT_EQ(1, App().RunFrames(1));
            ++frame;
        }
        return until();
    };
    ASSERT_TRUE(counted([] { return Row() == &DescCarry; }, 30));
    Hold(ControlBit(CTLID_C), 1);
    // Hold ran one frame outside the counter, so it is added by hand.
    ++frame;
    ASSERT_TRUE(counted([] { return Row() == &DescWait; }, 30));
    EXPECT_TRUE(PG::EnableTaskHandle(hBomb)) << "put down, it lies there";
    // Five units south, so he is not in the blast.
    PutHeroAt({150, 0, 135}, 0.0f);  // out of the blast
    ASSERT_TRUE(counted([&] { return !PG::EnableTaskHandle(hBomb); }, 200));
    // Made within the hero's frame, the bomb counts that frame or starts with the next.
    EXPECT_GE(frame, 151);
    // For example, a bomb made during the hero's update on frame 1 that ends after 150 frames of
    // its own is counted as gone on frame 151, or on 152 if it began on the next frame.
    EXPECT_LE(frame, 152);
}

TEST_F(E2eLiftTest, SwordFourFiresItsItemShotWithACut) {
    ReachHeroWithStandIn();
    ASSERT_FALSE(HasFatalFailure());
    standIn.Remove();
    GameStatus& status = GetGameDataRecord().status;
    status.sword.owned.Set(4);
    ASSERT_EQ(1, MsgEquipSword.Send(GetGameDataTask(), 4, Handle()));
    ASSERT_EQ(3, App().RunFrames(3));
    ASSERT_EQ(4, status.sword.equip);
    Handle hShot;
    Hold(CTLBIT_A, 1);
    // The registry's sub-tasks are scanned for any task running ItemShotTask, keeping the last one
    // found; End closes the scan.
    const auto findShot = [&] {
        SubTaskTable& table = GetGameObjectRegistryLink()->subTasks;
        SubTaskTable::Iterator it;
        for (Handle* h = it.FirstData(table); h != nullptr; h = it.NextData()) {
            const TaskRecord* task = RESTCB::GetTask(*h);
            if (task != nullptr && task->process == &ItemShotTask) hShot = *h;
        }
        it.End();
        return !hShot.IsNull();
    };
    ASSERT_GT(RunUntil(findShot, 40), 0) << "the cut fires the shot";
    // The shot ends within 50 frames without the test killing it.
    EXPECT_GT(RunUntil([&] { return !PG::EnableTaskHandle(hShot); }, 50), 0) << "it ends by itself";
}

}  // namespace
