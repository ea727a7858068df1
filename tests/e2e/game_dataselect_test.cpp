// The data select in the real game on the sample world, headless on the SDL backend, reached
// from the title with the decide key; input words through the replay device. A fixture "01.dat"
// previews as its hearts, gold and play time (golden picture); deleting it writes a new game.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "e2e/e2e_game.h"
#include "orvservice.h"
#include "system/control/control_ids.h"
#include "system/control/replay_device.h"
#include "system/file/record_file.h"
#include "task/dataselect/dataselect.h"
#include "task/gamedata_service.h"
#include "task/task_gamen.h"
#include "../platform/sdl/gl_test_support.h"

namespace {

// Width and height of the frame compared with a golden picture, and the tolerance passed with it
// to MatchesGolden.
constexpr int kWindow = 481;
constexpr int kTolerance = 48;

// Adds up IsSpriteVisible over all HEART_NUM sprites of the array, giving how many of them show.
int Visible(Sprite2D* const (&sprites)[HEART_NUM]) {
    int n = 0;
    for (Sprite2D* sprite : sprites) n += IsSpriteVisible(sprite);
    return n;
}

class GameDataSelect : public E2eGameTest {
protected:
    // Each test starts with the fixture written as "01.dat" in the world folder; if the write
    // fails the test stops here.
    void SetUp() override {
        const GameData fixture = SlotFixture();
        ASSERT_TRUE(WriteGameDataFile((world / "01.dat").c_str(), &fixture));
    }
    // Replayed input is stopped before the base teardown so none of it runs on past this test.
    void TearDown() override {
        gReplayDevice.Stop();
        E2eGameTest::TearDown();
    }
};

TEST_F(GameDataSelect, AFileOfFiveHalfHeartsOfEightPreviewsTwoAndAHalfHeartsItsGoldAndItsPlayTime) {
    ReachDataSelect();
    ASSERT_EQ(1, App().RunFrames(1));
    EXPECT_EQ(L"01:02:05", std::wstring(cMainMenu.times[1].text->rec.text));
    Play({CTLBIT_DOWN, 0, CTLBIT_A}, 40);
    ASSERT_TRUE(IsSpriteVisible(cConfirmPanel.title));
    const DataSelectWork& work = *GetDataSelectWork();
    // Five half hearts show as three heart sprites, the third cut to a width of 8, inside four
    // containers.
    EXPECT_EQ(3, Visible(work.hearts.hearts));
    EXPECT_EQ(8, work.hearts.hearts[2]->rec.srcWidth);
    EXPECT_EQ(4, Visible(work.hearts.containers));
    EXPECT_EQ(L"42/99", std::wstring(work.counter.text->rec.text));
    EXPECT_EQ(L"01:02:05", std::wstring(cConfirmPanel.time.text->rec.text));
    EXPECT_TRUE(MatchesGolden("e2e_dataselect_preview", kWindow, kWindow, Frame(), kTolerance));
}

TEST_F(GameDataSelect, DeletingFileOneWritesANewGameShowsThePanelAgainAndThenZeroTime) {
    ReachDataSelect();
    // Zeros between the keys release them, so each key is a fresh press.
    Play({0, CTLBIT_UP, 0, CTLBIT_A, 0, CTLBIT_DOWN, 0, CTLBIT_A}, 2);
    ASSERT_TRUE(IsSpriteVisible(cConfirmPanel.title));
    EXPECT_EQ(112, cConfirmPanel.title->rec.srcY) << "the erase title";
    // Deciding on the erase panel rewrites "01.dat", which the next lines read back from disk.
    Play({CTLBIT_A}, 2);
    GameData written;
    ASSERT_TRUE(ReadGameDataFile((world / "01.dat").c_str(), &written));
    EXPECT_EQ(0, written.nPlayTime);
    EXPECT_EQ(6, written.status.life);
    EXPECT_EQ(6, written.status.lifeMax);
    EXPECT_TRUE(IsSpriteVisible(cConfirmPanel.title)) << "the panel again, for the emptied file";
    EXPECT_EQ(L"00:00:00", std::wstring(cConfirmPanel.time.text->rec.text));
    // Right then decide leaves the confirm panel for the delete-file menu, which now shows file
    // one at zero time.
    Play({0, CTLBIT_RIGHT, 0, CTLBIT_A}, 2);
    EXPECT_FALSE(IsSpriteVisible(cConfirmPanel.title));
    EXPECT_TRUE(IsSpriteVisible(cDelFileMenu.title));
    EXPECT_EQ(L"00:00:00", std::wstring(cDelFileMenu.times[1].text->rec.text));
    EXPECT_TRUE(ScreenRunning("DATASELECT"));
}

}  // namespace
