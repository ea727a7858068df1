// Save slots that name a stage script the game cannot start, in the real game on a copy of the
// sample world: a slot copied from someone else may hold any path. A path outside the world
// folder (an absolute one, or one whose ".." climbs out, even to a script that exists there) and a
// script that is missing are refused: the data select reports the slot file and the path, stays,
// and leaves the slot file as it was, and slot 0 can still be played.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/e2e_game.h"
#include "system/file/record_file.h"
#include "task/gamedata_service.h"

namespace {

// A script that would write a replay file beside itself, outside the world.
constexpr char kForeignScript[] = "*enter\r\n@REPLAY SAVE ev.dat\r\n@END\r\n*start\r\n@END\r\n";

class GameSlotPaths : public E2eGameTest {
protected:
    std::string SlotFile(int n) const { return world / kGameDataFileNames[n]; }

    // Slot 1 holding the path; its file's bytes.
    std::string WriteSlotOne(const std::string& stagePath) {
        GameData data = SlotFixture();
        SetStageScriptPath(data, stagePath.c_str());
        EXPECT_TRUE(WriteGameDataFile(SlotFile(1).c_str(), &data));
        return TestFolder::Read(SlotFile(1));
    }

    // Down to slot 1, decide, decide on its panel; what the game wrote to stderr meanwhile.
    std::string ChooseSlotOne() {
        ::testing::internal::CaptureStderr();
        ReachDataSelect();
        if (!HasFatalFailure()) {
            EXPECT_EQ(2, App().RunFrames(2));
            PlayControls({CTLBIT_DOWN, 0, CTLBIT_A, 0, 0, CTLBIT_A});
            EXPECT_EQ(120, App().RunFrames(120));
            gReplayDevice.Stop();
        }
        return ::testing::internal::GetCapturedStderr();
    }
};

// A stage path and what the report says of it; an empty path stands for one that climbs out of
// the world to a script that exists there.
struct RefusedPath {
    const char* path;
    const char* why;
};

class GameSlotRefusedPaths : public GameSlotPaths, public ::testing::WithParamInterface<RefusedPath> {};

TEST_P(GameSlotRefusedPaths, TheDataSelectReportsTheSlotAndStaysWithTheSlotFileUntouched) {
    TestFolder outside;
    outside.Write("ev.txt", kForeignScript);
    std::string path = GetParam().path;
    if (path.empty()) path = "../" + std::filesystem::path(outside.path()).filename().string() + "/ev.txt";
    const std::string stored = WriteSlotOne(path);
    const std::string output = ChooseSlotOne();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(ScreenRunning("DATASELECT")) << "the data select stays";
    EXPECT_EQ(-1, GetCurrentGameDataNo()) << "no slot was loaded";
    EXPECT_EQ(stored, TestFolder::Read(SlotFile(1))) << "the slot file is left as it was";
    EXPECT_NE(std::string::npos, output.find("\"01.dat\": stage script \"" + path + "\" refused")) << output;
    EXPECT_NE(std::string::npos, output.find(GetParam().why)) << output;
    EXPECT_FALSE(std::filesystem::exists(outside / "ev.dat")) << "nothing ran outside the world";
}

INSTANTIATE_TEST_SUITE_P(Paths, GameSlotRefusedPaths,
                         ::testing::Values(RefusedPath{"/etc/passwd", "outside the world folder"},
                                           RefusedPath{"../x/ev.txt", "outside the world folder"},
                                           RefusedPath{"", "outside the world folder"},
                                           RefusedPath{"script/stage7/stage7x.txt", "cannot open"}));

TEST_F(GameSlotPaths, AfterARefusedSlotSlotZeroStartsTheGame) {
    WriteSlotOne("/etc/passwd");
    ChooseSlotOne();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ScreenRunning("DATASELECT"));
    PlayControls({CTLBIT_UP, 0, CTLBIT_A, 0, 0, CTLBIT_A});
    ASSERT_GT(RunUntil([] { return ScreenRunning("GAME"); }, 240), 0);
    gReplayDevice.Stop();
    EXPECT_EQ(0, GetCurrentGameDataNo());
    EXPECT_STREQ("script/stage0/stage0x.txt", GetGameDataRecord().szStagePath);
}

}  // namespace
