// The hero's action-state table: its shape, and the watcher's pass over it with a live hero.
#include "task/game/objpchar/pchar_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "pchar_fixture.h"
#include "task/gamedata_record.h"

namespace {

// Building the set from the table proves that the PLAYER_STATE_ROW_NUM entries are all distinct.
// Each row needs at least one transition with a predicate. Only its first target may be set, and
// it must be either null or a row of the table.
TEST(PlayerStateTable, EveryTargetIsARowAndEveryRowCanLeave) {
    const std::set<const StateDesc*> rows(kPlayerStateRows, kPlayerStateRows + PLAYER_STATE_ROW_NUM);
    ASSERT_EQ(static_cast<std::size_t>(PLAYER_STATE_ROW_NUM), rows.size());
    for (const StateDesc* row : kPlayerStateRows) {
        ASSERT_GE(row->transitionCount, 1);
        for (int i = 0; i < row->transitionCount; ++i) {
            const StateTransition& t = row->transitions[i];
            EXPECT_NE(nullptr, t.predicate);
            EXPECT_TRUE(t.targets[0] == nullptr || rows.count(t.targets[0]) == 1);
            for (int k = 1; k < STATE_TARGET_NUM; ++k) EXPECT_EQ(nullptr, t.targets[k]);
        }
    }
    // The death rows leave only at their end.
    for (const StateDesc* death : {&DescDeath, &DescDeathStill}) {
        ASSERT_EQ(1, death->transitionCount);
        EXPECT_EQ(&IsEvent_End, death->transitions[0].predicate);
    }
}

// Rows that share a process but differ in parameter are checked for distinct parameters, since the
// parameter is all that can tell them apart. The lift, throw, put-down, look and tumble pairs are
// only checked for sharing their process.
TEST(PlayerStateTable, EveryRowRunsAStateAndRowsOfOneStateShareItsProcess) {
    for (const StateDesc* row : kPlayerStateRows) EXPECT_NE(nullptr, row->process);
    EXPECT_EQ(DescLift.process, DescLiftLockOn.process);
    EXPECT_EQ(DescThrow.process, DescThrowLockOn.process);
    EXPECT_EQ(DescPutDown.process, DescPutDownLockOn.process);
    EXPECT_EQ(DescCarryJump1.process, DescCarryJump2.process);
    EXPECT_NE(DescCarryJump1.parameter, DescCarryJump2.parameter);
    EXPECT_EQ(DescWalkIn1.process, DescWalkIn2.process);
    EXPECT_NE(DescWalkIn1.parameter, DescWalkIn2.parameter);
    EXPECT_EQ(DescLook.process, DescTelescope.process);
    EXPECT_EQ(DescAttack.process, DescAttackLockOn.process);
    EXPECT_NE(DescAttack.parameter, DescAttackLockOn.parameter);
    EXPECT_EQ(DescTumble.process, DescTumbleLockOn.process);
    for (const StateDesc* jump : {&DescJump2, &DescJump3, &DescJump4, &DescJump5, &DescJump6}) {
        EXPECT_EQ(DescJump1.process, jump->process);
        EXPECT_NE(DescJump1.parameter, jump->parameter);
    }
}

class WatcherTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        StartOn(TestGround{});
        GetGameRun().SetWaterLevel(-5);  // dry ground: no ripples
        PlaceStanding(40, 40);
    }
};

// Holding A and Up with no sword: the attack transition is refused, and the Up transition to the
// walk switches in that same frame. With sword 0 the attack row is entered instead. The two
// refusal checks are then called directly on events built from the wait row's transitions.
TEST_F(WatcherTest, ARefusedAttackLetsTheNextTransitionSwitchInTheSamePass) {
    for (std::uint8_t sword : {OUTFIT_EQUIP_NONE, std::uint8_t{0}}) {
        Data().status.sword.equip = sword;
        Hold({CTLID_A, CTLID_UP});
        Frames(1);
        EXPECT_EQ(sword == 0 ? &DescAttack : &DescWalk, Row()) << int(sword);  // with a sword it cuts
        Hold({CTLID_A, CTLID_UP}, false);
        Frames(60);  // no motion files here: the whole attack
        ASSERT_EQ(&DescWait, Row());
    }
    StateEvent event;
    event.Set(DescWait.transitions[0]);  // the attack
    Data().status.sword.equip = OUTFIT_EQUIP_NONE;
    EXPECT_TRUE(RefuseWithoutEquipment(event));
    EXPECT_EQ(STATE_EVENT_REFUSE, event.answer);
    // Each check starts from an event set afresh from the transition.
    event.Set(DescWait.transitions[0]);
    Data().status.sword.equip = 0;
    EXPECT_FALSE(RefuseWithoutEquipment(event));
    EXPECT_FALSE(RefuseUnbuiltRow(event));  // the attack is built
    // A row with all fields zero or null has no process, so RefuseUnbuiltRow must refuse a
    // transition that points to it.
    const StateDesc unbuilt = {0, nullptr, nullptr, nullptr};
    const StateTransition toUnbuilt = {&IsEvent_Lift, {&unbuilt}};
    event.Set(toUnbuilt);  // a row without a state
    EXPECT_TRUE(RefuseUnbuiltRow(event));
    event.Set(DescWait.transitions[6]);     // a direction: the walk is built
    EXPECT_FALSE(RefuseUnbuiltRow(event));
    EXPECT_EQ(0, event.answer);
}

// The wait state is entered during SetUp, so 89 more frames make 90 frames without the idle bit.
// The 91st frame switches him to rest, and the event flags read back as zero after that switch.
TEST_F(WatcherTest, StandingStillRestsAfterNinetyOneFrames) {
    Frames(89);  // the wait state counted from its entry: 90 frames now
    EXPECT_EQ(0, s_cStateSystem.GetEventFlags() & EVENT_IDLE);
    EXPECT_EQ(&DescWait, Row());
    Frames(1);
    EXPECT_EQ(&DescRest, Row());
    EXPECT_EQ(0, s_cStateSystem.GetEventFlags()) << "no bit outlives a switch";
}

}  // namespace
