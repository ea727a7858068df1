// The item-use service: the held item buttons become the items of the selected-item slots, with
// the items pressed this frame; the service runs in every frame of a game run, also while the
// game pools are paused.
#include "task/game/task_useitem.h"

#include <gtest/gtest.h>

#include "system/control/control_ids.h"
#include "task/game/game_fixture.h"
#include "task/gamedata_record.h"

namespace {

constexpr std::uint32_t kX = ControlBit(CTLID_X), kY = ControlBit(CTLID_Y), kZ = ControlBit(CTLID_Z);

TEST(ItemButtonState, HeldButtonsGiveTheItemsOfTheirSlotsAndPressedOnlyTheNewOnes) {
    GameData data;
    ResetGameData(data);
    data.status.selectItem[0] = 5;
    data.status.selectItem[1] = 5;
    data.status.selectItem[2] = SELECT_ITEM_EMPTY;
    struct Step {
        std::uint32_t held;
        std::uint32_t current;
        std::uint32_t pressed;
    };
    const Step steps[] = {
        {kX | kY, 1u << 5, 1u << 5},  // two buttons of the same item: one bit
        {kY, 1u << 5, 0},             // one of them released: the item is still held
        {kZ, 0, 0},                   // the empty slot gives nothing
        {kX | ControlBit(CTLID_A), 1u << 5, 1u << 5},
    };
    ItemButtonState state;
    for (const Step& step : steps) {
        state.Update(step.held, data);
        EXPECT_EQ(step.current, state.current) << step.held;
        EXPECT_EQ(step.pressed, state.pressed) << step.held;
    }
    data.status.selectItem[2] = 23;
    state.Update(kX | kZ, data);
    EXPECT_EQ(1u << 5 | 1u << 23, state.current);
    EXPECT_EQ(1u << 23, state.pressed);
}

class UseItemTest : public GameRunTest {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        WriteStage({"*enter", "@END", "*start", "@END", "*exit", "@END"});
        Data().status.selectItem[1] = 7;
        StartRun();
    }
    static const ItemButtonState& Buttons() { return *MsgGetItemButtons.Send(GetUseItemTask(), Handle()); }
};

TEST_F(UseItemTest, LiveButtonsReachTheStateEveryFrameEvenWhileTheGamePoolsArePaused) {
    ASSERT_TRUE(P1::EnableTaskHandle(GetUseItemTask()));
    SetGameTaskPause(1, 0);
    HoldControl(CTLID_Y, true);
    Frames(1);
    EXPECT_EQ(1u << 7, Buttons().current);
    EXPECT_EQ(1u << 7, Buttons().pressed);
    Frames(1);
    EXPECT_EQ(1u << 7, Buttons().current);
    EXPECT_EQ(0u, Buttons().pressed);
    HoldControl(CTLID_Y, false);
    Frames(1);
    EXPECT_EQ(0u, Buttons().current);
    SetGameTaskPause(0, 0);
}

TEST_F(UseItemTest, TheRunEndRemovesTheService) {
    const Handle hTask = GetUseItemTask();
    EndRun();
    EXPECT_FALSE(P1::EnableTaskHandle(hTask));
}

}  // namespace
