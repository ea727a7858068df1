// The real game on the sample world, headless: the title, then slot 0 of the data select starts a
// new game (no file there yet); the stage
// "script/stage0/stage0x.txt" runs "*enter" and "*start", whose "@SCENE *main" gives the ground
// to the root space and fades the picture in; an event that says "@ENDGAMEN 7" ends the game,
// GAMEN reads 7, PG is empty and the run's time (on a test clock) is added to the play time.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "e2e/e2e_game.h"
#include "fieldsystem/fieldservice.h"
#include "orvservice.h"
#include "system/control/control_ids.h"
#include "system/tools/frame_timer.h"
#include "task/game/game.h"
#include "task/game/game_debug_hud.h"
#include "task/game/game_run.h"
#include "task/game/stage_controller.h"
#include "task/game/sub_game.h"
#include "task/gamedata_service.h"
#include "task/task_gamen.h"
#include "task/task_posteffect.h"

namespace {

std::uint32_t g_clock = 0;
std::uint32_t ReadClock() { return g_clock; }

class GameRunE2e : public E2eGameTest {
protected:
    void SetUp() override {
        g_clock = 5000;
        SetTimeMsSource(&ReadClock);
        SetStageLabelTrace(&Record, &labels);
    }
    void TearDown() override {
        gReplayDevice.Stop();
        SetStageLabelTrace(nullptr, nullptr);
        SetTimeMsSource(nullptr);
        E2eGameTest::TearDown();
    }
    static int OverlayAlpha() {
        return GetPostEffect(gServiceP0.FindSubTask("::MainScreen", true))->alpha & 0xFF;
    }

    std::vector<std::string> labels;

private:
    static void Record(const char* label, void* user) { static_cast<std::vector<std::string>*>(user)->push_back(label); }
};

TEST_F(GameRunE2e, TheTitlesDecisionStartsTheStageAndAnEventEndsTheGameWithSeven) {
    ReachGame();
    GameData* data = &GetGameDataRecord();
    EXPECT_STREQ("script/stage0/stage0x.txt", data->szStagePath) << "a new game";
    EXPECT_EQ(0, GetCurrentGameDataNo()) << "slot 0, which had no file, holds a new game";
    const std::int32_t playTimeBefore = data->nPlayTime;

    ASSERT_GT(RunUntil([this] { return labels.size() >= 3; }, 10), 0);
    EXPECT_EQ((std::vector<std::string>{"*enter", "*start", "*main"}), labels);
    EXPECT_EQ(std::wstring(L"script/stage0/stage0x.txt[](*main)"), GetGameDebugHud().captionText);
    GameRun& run = GetGameRun();
    ASSERT_NE(nullptr, GetHeightField(0));
    EXPECT_EQ(0, run.GetSpaceSystem().GetRoot()->nHeightFieldSlot);
    EXPECT_TRUE(run.GetSpaceSystem().GetRoot()->HasHeightFieldSlot());
    EXPECT_TRUE(GetGroundHeight(10.0f, 20.0f, 10.0f, run.GetSpaceSystem())) << "the meadow has ground";

    // The overlay, opaque at the scene's start, fades away.
    const int first = OverlayAlpha();
    App().RunFrames(5);
    EXPECT_LT(OverlayAlpha(), first);
    ASSERT_GT(RunUntil([] { return OverlayAlpha() == 0; }, 40), 0);

    // The second scene file and back: each file change runs "*exit" and the new file's "*enter".
    labels.clear();
    run.stage.RequestEvent("*topond");
    ASSERT_GT(RunUntil([this] { return labels.size() >= 4; }, 10), 0);
    EXPECT_EQ((std::vector<std::string>{"*topond", "*exit", "*enter", "*pond"}), labels);
    EXPECT_EQ(std::wstring(L"script/stage0/stage0x.txt[stage0y.txt](*pond)"), GetGameDebugHud().captionText);
    EXPECT_EQ(0, run.GetSpaceSystem().GetRoot()->nHeightFieldSlot);
    labels.clear();
    run.stage.RequestEvent("*tomain");
    ASSERT_GT(RunUntil([this] { return labels.size() >= 4; }, 10), 0);
    EXPECT_EQ((std::vector<std::string>{"*tomain", "*exit", "*enter", "*main"}), labels);

    g_clock += 3 * 60 * 1000 + 250;
    run.stage.RequestEvent("*ending");
    ASSERT_GT(RunUntil([] { return GetGamenManager().Result() == 7; }, 10), 0);
    EXPECT_EQ("*ending", labels.back());
    // The manager ends the game in the frame of its end (the flow starts the title in the next).
    EXPECT_TRUE(GetGamenManager().GetGamen().IsNull());
    EXPECT_EQ(PG::GetTaskMax(), PG::GetTaskFreeCount()) << "PG is empty";
    EXPECT_EQ(playTimeBefore + 3 * 60 * 1000 + 250, data->nPlayTime);
    EXPECT_FALSE(P1::EnableTaskHandle(GetGameStateTask()));
}

}  // namespace
