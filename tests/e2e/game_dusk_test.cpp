// Stage 1 of the sample world, the meadow at dusk, in the real game: its scene places its people,
// signboards and stone and counts the visit; the views event locks play and gives it back; the
// trader sells a shield for ten gold; the settings signboard keeps the music choice in the options;
// the records signboard forgets the flags; the way back puts the mist out. None of its lines is
// reported as a script error on the debug output.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "e2e_game.h"
#include "e2e_hero.h"
#include "system/control/control_ids.h"
#include "system/file/test_folder.h"
#include "task/game/game_run.h"
#include "task/game/objpchar/pchar_states.h"
#include "task/game/sub_pchar.h"
#include "task/gamedata_service.h"
#include "task/task_menu.h"
#include "task/task_msg.h"
#include "typesafeprocess/p_system/task.h"

namespace {

// The process's error output (where the debug output goes) sent to a file while it lives.
class ErrorOutputCapture {
public:
    explicit ErrorOutputCapture(std::string path) : path_(std::move(path)) {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int file = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(file, STDERR_FILENO);
        close(file);
    }
    ~ErrorOutputCapture() { Restore(); }
    std::string Text() {
        Restore();
        return TestFolder::Read(path_);
    }

private:
    void Restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }
    std::string path_;
    int saved_ = -1;
};

class E2eDuskTest : public E2eHeroGameTest {
protected:
    static std::string Scene() { return GetGameRun().stage.GetSceneLabel(); }
    int StandAgain() { return RunUntil([] { return IsPlayerAlive() && Row() == &DescWait; }, 180); }
    static bool Exists(const char* name) { return !gServiceP0.FindSubTask(name, false).IsNull(); }
    // The message window's lines typed out and closed with attack.
    void CloseMessages() {
        ASSERT_GT(RunUntil([] { return IsMessageWindowOpen() != 0; }, 30), 0);
        ASSERT_GT(RunUntil([] { return RESTCB::GetTask(GetMessageWindow().hDisplayTask)->process == &MsgWaitKeyState; }, 300),
                  0);
        Hold(CTLBIT_A, 1);
        ASSERT_GT(RunUntil([] { return IsMessageWindowOpen() == 0; }, 30), 0);
    }
    // The menu's item n chosen (down n times, then attack) and the label run on to its end.
    void Choose(int n) {
        ASSERT_GT(RunUntil([] { return IsMenuOpen() != 0; }, 60), 0);
        for (int i = 0; i < n; ++i) {
            Hold(CTLBIT_DOWN, 1);
            Hold(0, 1);
        }
        Hold(CTLBIT_A, 1);
        ASSERT_GT(RunUntil([] { return IsMenuOpen() == 0; }, 30), 0);
        ASSERT_EQ(10, App().RunFrames(10));
    }
};

TEST_F(E2eDuskTest, ItsSceneSignboardsTraderAndViewsRunWithoutAScriptError) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    ErrorOutputCapture errors(world / "stderr.txt");
    GameData& data = GetGameDataRecord();
    GetGameRun().stage.RequestStage("script/stage1/stage1x.txt");
    ASSERT_GT(RunUntil([] { return Scene() == "*dusk"; }, 30), 0);
    ASSERT_GT(StandAgain(), 0);
    for (const char* name : {"TRADER0", "WALKER1", "MESHSPR_GHOST", "MESHSPR_GROUND", "DUSKSIGN", "RECSIGN", "SETSIGN"})
        EXPECT_TRUE(Exists(name)) << name;
    EXPECT_TRUE(data.sflg.Test(0)) << "the first evening";
    EXPECT_EQ(1, data.svar[0]) << "one visit";

    // The views: play locked until the camera has gone round him.
    GetGameRun().stage.RequestEvent("*views");
    ASSERT_GT(RunUntil([] { return GetGameRun().IsPlayStateLocked() != 0; }, 10), 0);
    ASSERT_GT(RunUntil([] { return GetGameRun().IsPlayStateLocked() == 0; }, 300), 0);

    // The trader: ten of fifteen gold for the shield, worn at once.
    data.status.gold = 15;
    GetGameRun().stage.RequestEvent("*TRADER0");
    CloseMessages();
    ASSERT_FALSE(HasFatalFailure());
    Choose(0);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(data.status.shield.owned[2]);
    EXPECT_EQ(2, data.status.shield.equip);
    EXPECT_EQ(5, data.status.gold);

    // Settings: no music, the choice kept in option byte 1 and flag 1.
    GetGameRun().stage.RequestEvent("*SETSIGN");
    Choose(1);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(GetSystemCore().optionData.flags.Test(1));
    EXPECT_EQ(1, GetSystemCore().optionData.values[1]);

    // Records: the flags forgotten, the shield taken back.
    data.gflg.Set(22);
    GetGameRun().stage.RequestEvent("*RECSIGN");
    Choose(3);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(data.gflg.Test(22));
    EXPECT_FALSE(data.sflg.Test(0));
    EXPECT_FALSE(data.status.shield.owned[2]);

    // Back to stage 0's walk-in.
    GetGameRun().stage.RequestEvent("*tostage0");
    ASSERT_GT(RunUntil([] { return Scene() == "*main"; }, 30), 0);
    ASSERT_GT(StandAgain(), 0);
    const std::string output = errors.Text();
    EXPECT_EQ(std::string::npos, output.find("シンタックスエラー")) << output;
    EXPECT_EQ(std::string::npos, output.find("見つかりません")) << output;
}

}  // namespace
