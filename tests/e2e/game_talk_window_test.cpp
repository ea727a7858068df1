// The message window and the choice menu in the real game on the sample world, headless: the
// hero stands before the town's lady TALKER0, facing her, and presses run; her label "*TALKER0"
// runs as his talk: three Japanese lines type out in the window (golden picture of the window),
// attack closes it, the menu opens, down and attack choose the second item, and the label's
// branch on MENU sets game flag 21 in the game data.
#include <gtest/gtest.h>

#include <cstdio>
#include <numbers>
#include <vector>

#include "e2e_game.h"
#include "e2e_hero.h"
#include "runflags.h"
#include "spacesystem/spaceentry.h"
#include "system/sound/played_sounds.h"
#include "task/game/game_run.h"
#include "task/game/objpchar/pchar_frame.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/sub_pchar.h"
#include "task/game/task_scripttalk.h"
#include "task/gamedata_service.h"
#include "task/task_menu.h"
#include "task/task_msg.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"
#include "../platform/sdl/gl_test_support.h"

namespace {

constexpr int kWindow = 481;
constexpr int kTolerance = 48;
// The window's part of the picture: the box (24, 184, 208 × 48 units, 1.875 pixels a unit) from
// just right of its left edge, which the status display's gold icon overlaps, down to the middle of
// the cursor hanging below it.
constexpr int kCropX = 64, kCropY = 338, kCropWidth = 380, kCropHeight = 104;

std::vector<std::uint32_t> Crop(const std::vector<std::uint32_t>& frame) {
    std::vector<std::uint32_t> part;
    for (int y = kCropY; y < kCropY + kCropHeight; ++y)
        for (int x = kCropX; x < kCropX + kCropWidth; ++x) part.push_back(frame[static_cast<std::size_t>(y) * kWindow + x]);
    return part;
}

class E2eTalkWindowTest : public E2eGameTest {
protected:
    void TearDown() override {
        SetGameDrawEnable(1);
        E2eGameTest::TearDown();
    }
    static bool Waiting() {
        const MessageWindow& w = GetMessageWindow();
        return RESTCB::GetTask(w.hDisplayTask)->process == &MsgWaitKeyState;
    }
};

TEST_F(E2eTalkWindowTest, TheTalkersLabelShowsThreeLinesThenAMenuWhoseSecondItemSetsItsFlag) {
    ReachGame();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(RunUntil([] { return IsPlayerAlive(); }, 60), 0);
    ASSERT_GT(RunUntil([] { return s_cStateSystem.GetCurrent() == &DescWait; }, 60), 0);
    // Set down in the town just north of the lady (at (100, 0, 15), facing north), facing her.
    PutHeroAt({100.0f, 0.0f, 16.0f}, std::numbers::pi_v<float>);
    ASSERT_EQ(30, App().RunFrames(30));
    ASSERT_EQ(&DescWait, s_cStateSystem.GetCurrent());
    const GameData& data = GetGameDataRecord();
    ASSERT_FALSE(data.gflg.Test(20));
    ASSERT_FALSE(data.gflg.Test(21));

    // Run before her: her label runs with play locked and types its three lines.
    PlayedSounds sounds;
    Hold(CTLBIT_B, 1);
    Hold(0, 1);
    ASSERT_EQ(&DescTalk, s_cStateSystem.GetCurrent());
    const Handle hTalk = s_hTalkScript;
    const int typing = RunUntil(&Waiting, 200);
    ASSERT_GT(typing, 0);
    std::printf("three lines typed in %d frames, %d ticks\n", typing, sounds.Count(MSG_TICK_SOUND));
    EXPECT_GT(sounds.Count(MSG_TICK_SOUND), 10);
    const MessageWindow& w = GetMessageWindow();
    EXPECT_EQ(std::wstring(L"こんにちは、旅の人。"), w.lines[0]->rec.text);
    EXPECT_EQ(std::wstring(L"北の池に魚がいます。"), w.lines[1]->rec.text);
    EXPECT_EQ(std::wstring(L"寄っていきませんか？"), w.lines[2]->rec.text);
    EXPECT_EQ(10 * 16, w.lines[2]->rec.clipWidth);
    EXPECT_NE(0, GetGameRun().IsPlayStateLocked());

    // The box over the town: its blue shows at its top left, where the ground is dark.
    ASSERT_EQ(1, App().RunFrames(1));
    const std::uint32_t corner = Frame()[static_cast<std::size_t>(350) * kWindow + 50];
    EXPECT_GT(Blue(corner), 150) << std::hex << corner;
    EXPECT_LT(Red(corner), 80) << std::hex << corner;
    // The golden picture: the window alone, the world left undrawn for that frame so that what
    // stands behind the box cannot change it. The cursor is still in its first cell.
    ASSERT_LT(w.counter, 4);
    SetGameDrawEnable(0);
    ASSERT_EQ(1, App().RunFrames(1));
    EXPECT_TRUE(MatchesGolden("e2e_message_window", kCropWidth, kCropHeight, Crop(Frame()), kTolerance));
    SetGameDrawEnable(1);

    // Attack closes the window; the menu follows.
    Hold(CTLBIT_A, 1);
    ASSERT_GT(RunUntil([] { return IsMenuOpen() != 0; }, 5), 0);
    EXPECT_EQ(0, IsMessageWindowOpen());
    EXPECT_FALSE(ScriptTalk::IsScriptDone(hTalk));
    EXPECT_EQ(1, GetChoiceMenu().titleCount);
    EXPECT_EQ(2, GetChoiceMenu().itemCount);

    // Down and attack: the second item; the label sets game flag 21 and gives play back.
    Hold(CTLBIT_DOWN, 1);
    Hold(0, 1);
    Hold(CTLBIT_A, 1);
    ASSERT_GT(RunUntil([&] { return ScriptTalk::IsScriptDone(hTalk); }, 10), 0);
    EXPECT_EQ(1, GetMenuCursor());
    EXPECT_TRUE(data.gflg.Test(21));
    EXPECT_FALSE(data.gflg.Test(20));
    EXPECT_EQ(0, GetGameRun().IsPlayStateLocked());
}

}  // namespace
