// The input replay of a game run on the null backend, with live keys through the null backend's
// keyboard: the end-game menu's combinations restart the scene recording or playing, "@REPLAY"
// keeps the record in a file and reads it back, and a playback repeats the recorded control
// words and random draws.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "orvcore_random.h"
#include "platform/file.h"
#include "system/file/test_folder.h"
#include "task/game/game_fixture.h"

namespace {

// What a task of P1 saw each frame: the held control word and one draw of the random table.
struct Seen {
    std::uint32_t held;
    int draw;
    bool operator==(const Seen&) const = default;
};
std::vector<Seen>& SeenLog() {
    static std::vector<Seen> log;
    return log;
}
Param WatchTaskProc(Handle self) {
    if (P1::GetTaskMessage(self).GetType() == TASKMSG_FRAME)
        SeenLog().push_back({GetSystemCore().controlSystem.held, RandomBelow(200)});
    return 0;
}

class GameReplayTest : public GameRunTest {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        WriteStage({"*enter", "@END", "*start", "@SCENE *main", "*main", "@END", "*exit", "@END"});
        StartRun();
        Frames(1);
        P1::CreateTask(&WatchTaskProc, 5, nullptr);
        TakeLabels();
    }
    void Press(int id) {
        HoldControl(id, true);
        Frames(1);
        HoldControl(id, false);
    }
    // The end-game menu, then run + attack + the direction: the scene starts again in the next
    // frame in that replay mode. The watch log starts after that frame.
    void RestartScene(int direction) {
        Press(CTLID_LS2);
        ASSERT_TRUE(StateIs(&GameStatePause));
        for (int id : {int{CTLID_B}, int{CTLID_A}, direction}) HoldControl(id, true);
        Frames(1);
        for (int id : {int{CTLID_B}, int{CTLID_A}, direction}) HoldControl(id, false);
        ASSERT_TRUE(StateIs(&GameStateMain));
        Frames(1);
        EXPECT_EQ((std::vector<std::string>{"*main"}), TakeLabels());
        SeenLog().clear();
    }
    // Live keys: right for 10 frames, attack + up for 10, nothing for 5, left + run for 15.
    void PlayKeys() {
        const struct {
            std::vector<int> keys;
            int frames;
        } steps[] = {{{CTLID_RIGHT}, 10}, {{CTLID_A, CTLID_UP}, 10}, {{}, 5}, {{CTLID_LEFT, CTLID_B}, 15}};
        for (const auto& step : steps) {
            for (int id : step.keys) HoldControl(id, true);
            Frames(step.frames);
            for (int id : step.keys) HoldControl(id, false);
        }
    }
    static ReplayRecord& Record() { return GetSystemCore().replayRecord; }
};

TEST_F(GameReplayTest, ARecordingSavedLoadedAndPlayedBackRepeatsTheControlsAndTheRandomDraws) {
    RestartScene(CTLID_RIGHT);
    EXPECT_EQ(REPLAY_RECORDING, gReplayDevice.GetMode());
    EXPECT_EQ(RunObject().seed, Record().seed);
    char label[REPLAY_LABEL_SZ + 1];
    Record().GetLabel(label);
    EXPECT_STREQ("*main", label);
    PlayKeys();
    const std::vector<Seen> recorded = SeenLog();
    ASSERT_EQ(40u, recorded.size());
    EXPECT_EQ(CTLBIT_RIGHT, recorded[0].held);

    EXPECT_EQ(1, Run("@REPLAY SAVE run.rpl"));
    EXPECT_EQ(ReplayRecord::FILE_SIZE, TestFolder::Read(folder / "run.rpl").size());
    Record().Clear();
    EXPECT_EQ(1, Run("@REPLAY LOAD run.rpl"));
    Record().GetLabel(label);
    EXPECT_STREQ("*main", label);

    TestClockMs() += 777;  // a seed of its own for the normal start
    RestartScene(CTLID_LEFT);
    EXPECT_EQ(REPLAY_PLAYING, gReplayDevice.GetMode());
    Frames(40);  // no live keys: the recorded ones play
    EXPECT_EQ(recorded, SeenLog());
}

TEST_F(GameReplayTest, OfALongerRecordingTheFirst900FramesAreKept) {
    RestartScene(CTLID_RIGHT);
    HoldControl(CTLID_RIGHT, true);
    Frames(899);
    HoldControl(CTLID_RIGHT, false);
    HoldControl(CTLID_DOWN, true);
    Frames(50);
    HoldControl(CTLID_DOWN, false);
    EXPECT_EQ(REPLAY_IDLE, gReplayDevice.GetMode());
    EXPECT_EQ(static_cast<std::int32_t>(CTLBIT_RIGHT), Record().entries[898]);
    EXPECT_EQ(static_cast<std::int32_t>(CTLBIT_DOWN), Record().entries[899]);
    EXPECT_EQ(1, Run("@REPLAY SAVE long.rpl"));
    EXPECT_EQ(3632u, TestFolder::Read(folder / "long.rpl").size());
}

TEST_F(GameReplayTest, AnEmptyLabelPlaysNormally) {
    Record().Clear();
    RestartScene(CTLID_LEFT);
    EXPECT_EQ(REPLAY_IDLE, gReplayDevice.GetMode());
    EXPECT_STREQ("*main", RunObject().stage.GetSceneLabel());
}

TEST_F(GameReplayTest, ALabelTheStageDoesNotHaveIsNamedAndTheSceneStartsNormally) {
    Record().Clear();
    Record().SetLabel("*nowhere");
    ClearFileError();
    ::testing::internal::CaptureStderr();
    RestartScene(CTLID_LEFT);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(REPLAY_IDLE, gReplayDevice.GetMode());
    EXPECT_STREQ("*main", RunObject().stage.GetSceneLabel());
    EXPECT_NE(std::string::npos, FileErrorText().find("script/stage0/stage0x.txt")) << FileErrorText();
}

TEST_F(GameReplayTest, AShortFileChangesNothing) {
    Record().Clear();
    Record().seed = 42;
    Record().SetLabel("*main");
    const ReplayRecord before = Record();
    folder.Write("short.rpl", std::string(100, 'x'));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(1, Run("@REPLAY LOAD short.rpl"));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(0, std::memcmp(&before, &Record(), sizeof before));
}

}  // namespace
