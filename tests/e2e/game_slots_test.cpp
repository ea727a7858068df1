// The game started from a slot of the data select in the real game on the sample world, headless
// on the SDL backend, input words through the replay device and a test clock. A fixture "01.dat"
// (life 5 of 8, gold 42, 3,725,000 ms, on a stage of its own) starts on its stage with the status
// display (golden picture); the end-game menu's save and quit rewrites it; slot 0 with no file
// saves from an event without stopping; game over answered "save", then "no" saves life 6.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/e2e_game.h"
#include "orvservice.h"
#include "system/control/control_ids.h"
#include "system/control/replay_device.h"
#include "system/file/record_file.h"
#include "system/tools/frame_timer.h"
#include "task/game/game_run.h"
#include "task/game/game_state.h"
#include "task/game/stage_controller.h"
#include "task/game/task_gameover.h"
#include "task/game/task_statusview.h"
#include "task/gamedata_service.h"
#include "task/task_gamen.h"
#include "task/task_posteffect.h"
#include "typesafeprocess/p_system/gamedata_messages.h"
#include "../platform/sdl/gl_test_support.h"

namespace {

constexpr int kWindow = 481;
constexpr int kTolerance = 48;
constexpr std::uint32_t CTLBIT_END_GAME = ControlBit(CTLID_LS2);
// A stage of its own, apart from the sample world's stage 1.
constexpr char kFixtureStage[] = "script/stage9/stage9x.txt";
constexpr int kFlag = 5;

// Two events every stage of these tests has: one sets stage flag 5, one saves the game.
constexpr char kEvents[] =
    "*flag\r\n@SFLG05 ON\r\n@END\r\n"
    "*save\r\n@GAMEDATA SAVE\r\n@END\r\n";

// The fixture's stage: the meadow's ground of stage 0 under a file of its own.
constexpr char kStageOne[] =
    "*enter\r\n@END\r\n*start\r\n@SCENE *main\r\n*main\r\n"
    "@GAME HEIGHTFIELD0 LOAD map/stage0/stage0.tcs\r\n@GAME SPACE Root HEIGHTFIELD 0\r\n"
    "@SENDMSG ::MainScreen 666 1\r\n@END\r\n*exit\r\n@END\r\n";

std::uint32_t g_clock = 0;
std::uint32_t ReadClock() { return g_clock; }

int Visible(Sprite2D* const (&sprites)[HEART_NUM]) {
    int n = 0;
    for (Sprite2D* sprite : sprites) n += IsSpriteVisible(sprite);
    return n;
}

void AppendText(const std::filesystem::path& file, const char* text) {
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << text;
}

class GameSlots : public E2eGameTest {
protected:
    void SetUp() override {
        g_clock = 5000;
        SetTimeMsSource(&ReadClock);
        const std::filesystem::path stages = std::filesystem::path(world.path()) / "script";
        AppendText(stages / "stage0" / "stage0x.txt", kEvents);
        std::filesystem::create_directories(stages / "stage9");
        AppendText(stages / "stage9" / "stage9x.txt", kStageOne);
        AppendText(stages / "stage9" / "stage9x.txt", kEvents);

        GameData fixture = SlotFixture();
        SetStageScriptPath(fixture, kFixtureStage);
        ASSERT_TRUE(WriteGameDataFile(SlotFile(1).c_str(), &fixture));
    }
    void TearDown() override {
        gReplayDevice.Stop();
        SetTimeMsSource(nullptr);
        E2eGameTest::TearDown();
    }

    std::string SlotFile(int n) const { return (std::filesystem::path(world.path()) / kGameDataFileNames[n]).string(); }

    // The scene has started once the overlay over the main screen has faded away.
    void AwaitScene() {
        ASSERT_GT(RunUntil(
                      [] {
                          return (GetPostEffect(gServiceP0.FindSubTask("::MainScreen", true))->alpha & 0xFF) == 0;
                      },
                      120),
                  0);
    }

    // Down to slot 1 and decide twice: the game on the fixture.
    void ReachGameOnSlotOne() {
        ReachDataSelect();
        if (HasFatalFailure()) return;
        ASSERT_EQ(2, App().RunFrames(2));
        PlayControls({CTLBIT_DOWN, 0, CTLBIT_A, 0, 0, CTLBIT_A});
        ASSERT_GT(RunUntil([] { return ScreenRunning("GAME"); }, 240), 0);
        gReplayDevice.Stop();
        AwaitScene();
    }
};

TEST_F(GameSlots, SlotOneStartsOnItsStageWithTheStatusDisplay) {
    ReachGameOnSlotOne();
    EXPECT_EQ(1, GetGamenManager().Result()) << "GAMEN";
    EXPECT_EQ(1, GetCurrentGameDataNo());
    const GameData& data = GetGameDataRecord();
    EXPECT_STREQ(kFixtureStage, data.szStagePath);
    EXPECT_EQ(5, data.status.life);
    ASSERT_FALSE(GetStatusViewTask().IsNull());
    const StatusView& view = GetStatusView();
    EXPECT_EQ(3, Visible(view.hearts.hearts));
    EXPECT_EQ(4, Visible(view.hearts.containers));
    EXPECT_EQ(L"42/99", std::wstring(view.counter.text->rec.text));
    ASSERT_EQ(1, App().RunFrames(1));
    EXPECT_TRUE(MatchesGolden("e2e_game_status", kWindow, kWindow, Frame(), kTolerance));
}

TEST_F(GameSlots, SaveAndQuitRewritesTheSlotWithTheStageFlagsAndTheLongerPlayTime) {
    ReachGameOnSlotOne();
    GetGameRun().stage.RequestEvent("*flag");
    ASSERT_GT(RunUntil([] { return GetGameDataRecord().sflg[kFlag]; }, 10), 0);
    g_clock += 90 * 1000;
    Play({CTLBIT_END_GAME, 0, CTLBIT_DOWN, 0, CTLBIT_A}, 0);
    ASSERT_GT(RunUntil([] { return ScreenRunning("TITLE"); }, 120), 0);
    EXPECT_EQ(2, GetGamenManager().Result()) << "GAMEN";

    GameData written;
    ASSERT_TRUE(ReadGameDataFile(SlotFile(1).c_str(), &written)) << "a file with a correct sum";
    EXPECT_TRUE(written.sflg[kFlag]);
    EXPECT_STREQ(kFixtureStage, written.szStagePath);
    EXPECT_EQ(3725000 + 90 * 1000, written.nPlayTime);
    EXPECT_EQ(5, written.status.life);
    EXPECT_EQ(42, written.status.gold);
}

TEST_F(GameSlots, SlotZeroWithoutAFileStartsANewGameThatSavesWithoutStopping) {
    ASSERT_FALSE(std::filesystem::exists(SlotFile(0)));
    ReachGame();
    if (HasFatalFailure()) return;
    AwaitScene();
    EXPECT_EQ(0, GetCurrentGameDataNo());
    GetGameRun().stage.RequestEvent("*flag");
    ASSERT_EQ(2, App().RunFrames(2));
    GetGameRun().stage.RequestEvent("*save");
    ASSERT_EQ(10, App().RunFrames(10));
    EXPECT_TRUE(ScreenRunning("GAME")) << "the game plays on";

    GameData written;
    ASSERT_TRUE(ReadGameDataFile(SlotFile(0).c_str(), &written));
    EXPECT_TRUE(written.sflg[kFlag]) << "the run's record, saved";
    EXPECT_STREQ("script/stage0/stage0x.txt", written.szStagePath);
}

TEST_F(GameSlots, GameOverIgnoresInputUntilItsQuestionThenSaveAndNoSavesLifeSix) {
    ReachGame();
    if (HasFatalFailure()) return;
    AwaitScene();
    const Handle data = GetGameDataTask();
    MsgAddLife.Send(data, -static_cast<int>(GetGameDataRecord().status.life), Handle());
    EXPECT_EQ(0, GetGameDataRecord().status.life);

    // From that frame on, decide pressed every other frame while the letters wave: nothing is
    // asked or answered until the first question shows.
    int frames = 0;
    while (!IsSpriteVisible(GetGameOverWork().question) && frames < 200) {
        PlayControls({(frames % 2) == 1 ? CTLBIT_A : 0u});  // frames 2, 4, ..., 76
        ASSERT_EQ(1, App().RunFrames(1));
        gReplayDevice.Stop();
        ++frames;
        ASSERT_EQ(0, GetGameOverWork().firstAnswer);
        ASSERT_EQ(0, GetGameOverWork().result);
    }
    EXPECT_EQ(76, frames) << "the frames before the first question";
    ASSERT_TRUE(IsGameOverOpen());
    ASSERT_EQ(&GameStateGameOver, CurrentGameState());

    Play({0, CTLBIT_A, 0, CTLBIT_RIGHT, 0, CTLBIT_A}, 0);
    EXPECT_EQ(2, GetGameOverWork().result);
    ASSERT_GT(RunUntil([] { return ScreenRunning("TITLE"); }, 120), 0);
    EXPECT_EQ(2, GetGamenManager().Result()) << "GAMEN";
    EXPECT_EQ(6, GetGameDataRecord().status.life);
    GameData written;
    ASSERT_TRUE(ReadGameDataFile(SlotFile(0).c_str(), &written));
    EXPECT_EQ(6, written.status.life) << "saved on the way to the title";
}

}  // namespace
