// The game run's script words on the null backend: "@GAME" and its sub-commands, the local and
// map flags and variables, and the files that lines cannot read.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "fieldsystem/fieldservice.h"
#include "platform/file.h"
#include "support/stop_matchers.h"
#include "system/file/byte_order.h"
#include "system/file/test_folder.h"
#include "system/resource/resource.h"
#include "task/game/game_fixture.h"
#include "task/game/game_script.h"
#include "task/game/task_staffroll.h"

namespace {

class GameCommandTest : public GameRunTest {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        WriteBitmap("common/staffroll.bmp");
        WriteStage({"*enter", "@END", "*start", "@END", "*exit", "@END"});
        StartRun();
    }
    static SpaceSystem& Spaces() { return RunObject().GetSpaceSystem(); }
};

// Lines that are no command of the game's: a syntax error (0), reported by the script engine.
TEST_F(GameCommandTest, WordsOtherThanTheListedOnesAreSyntaxErrors) {
    for (const char* line : {"@GAME", "@GAME NOTHING", "@GAME STSVIEW SHOW", "@GAME TEXTURE SAVE 1 a.bmp",
                             "@GAME HEIGHTFIELD1 SAVE a.tcs", "@GAME SPACE Root BOGUS", "@GAME SPACE Nowhere ATR",
                             "@LFLG05 MAYBE", "@LFLG32 ON", "@MFLG40 OFF", "@LVAR05 7", "@LVAR32 = 1",
                             "@MVAR00 = NOSUCHNAME"}) {
        ReportCapture reports;
        EXPECT_EQ(0, Run(line)) << line;
    }
}

TEST_F(GameCommandTest, ThePlayStateLockTheStatusViewAndTheStaffRoll) {
    EXPECT_EQ(1, Run("@GAME LOCKEDPLAYSTATE"));
    EXPECT_EQ(1, RunObject().IsPlayStateLocked());
    EXPECT_EQ(1, Run("@GAME UNLOCKEDPLAYSTATE"));
    EXPECT_EQ(0, RunObject().IsPlayStateLocked());
    EXPECT_EQ(1, Run("@GAME STSVIEW HIDE"));
    EXPECT_EQ(1, Run("@GAME STSVIEW UNHIDE"));
    EXPECT_EQ(1, Run("@GAME STAFFROLL"));
}

// "@GAME STAFFROLL" runs a roll of its own in a P1 task at priority 1: it scrolls every frame and
// the task ends itself once the roll has finished, releasing it. Two commands run two rolls side
// by side, each with a texture slot and sixteen sprites, and both give them back at their end.
TEST_F(GameCommandTest, EachStaffRollCommandRunsARollOfItsOwnAndGivesBackItsSlotAndSprites) {
    const int slots = cResTexture.GetFreeCount();
    const int sprites = P1::GetSpriteFreeCount();
    EXPECT_EQ(1, Run("@GAME STAFFROLL"));
    Frames(100);
    EXPECT_EQ(1, Run("@GAME STAFFROLL"));
    const Handle hRoll = CreateGameStaffRollTask();  // a third, as the command makes it
    Frames(1);
    const StaffRoll* roll = GetGameStaffRoll(hRoll);
    ASSERT_NE(nullptr, roll);
    EXPECT_EQ(slots - 3, cResTexture.GetFreeCount()) << "a slot for each of the three rolls";
    EXPECT_EQ(sprites - 3 * 16, P1::GetSpriteFreeCount()) << "sixteen sprites for each roll";
    EXPECT_EQ(287, roll->GetY()) << "one step up from 288: the other rolls do not move it";
    Frames(3300);
    EXPECT_FALSE(P1::EnableTaskHandle(hRoll)) << "the roll has finished and its task ended";
    EXPECT_EQ(nullptr, GetGameStaffRoll(hRoll));
    EXPECT_EQ(slots, cResTexture.GetFreeCount()) << "every slot given back";
    EXPECT_EQ(sprites, P1::GetSpriteFreeCount()) << "every sprite given back";
}

TEST_F(GameCommandTest, TextureLoadFillsTheRunsSlotAndAnySlotOutsideZeroToSevenStops) {
    EXPECT_EQ(1, Run("@GAME TEXTURE LOAD 3 common/title.bmp"));
    EXPECT_STREQ("common/title.bmp", cResTexture.GetSlot(RunObject().gameTextures[3]).szFileName);
    for (const char* line : {"@GAME TEXTURE LOAD 8 common/title.bmp", "@GAME TEXTURE LOAD -1 common/title.bmp"})
        EXPECT_STOP(Run(line), "nNo<GAME_TEXTURE_MAX");
}

// A height-field slot outside 0 to 9 is refused like a wrong word: the script engine's report
// names the script file and the line; slot 9 is the last one the run has.
TEST_F(GameCommandTest, AHeightFieldSlotOutsideZeroToNineIsReportedWithTheFileAndLine) {
    const struct {
        const char* line;
        int answer;
    } cases[] = {
        {"@GAME HEIGHTFIELD10 LOAD map/missing.tcs", 0},
        {"@GAME HEIGHTFIELD-1 LOAD map/missing.tcs", 0},
        {"@GAME HEIGHTFIELD99 LOAD map/missing.tcs", 0},
        {"@GAME HEIGHTFIELD9 LOAD map/missing.tcs", 1},
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(c.answer, Run(c.line)) << c.line;
        const std::string output = ::testing::internal::GetCapturedStderr();
        const bool reported = output.find("lines.txt(2) : スクリプトコマンドシンタックスエラー") != std::string::npos;
        EXPECT_EQ(c.answer == 0, reported) << c.line << ": " << output;
    }
}

// "HEIGHTFIELD"n "LOAD": a triangle cell set takes its count's triangles, and bytes after the
// last one (here a record of 0xFF bytes, no triangle at all, and loose bytes) are not read. The
// ground under the space that names the slot is then the file's triangle.
TEST_F(GameCommandTest, AHeightFieldFileWithBytesAfterItsLastTriangleLoadsItsTriangles) {
    unsigned char triangle[72] = {};
    const float words[] = {0, 3, 0, 0, 3, 250, 250, 3, 0};  // P, Q, R: a floor at height 3
    for (int i = 0; i < 9; ++i) PutLEFloat(triangle + 4 * i, words[i]);
    PutLE32(triangle + 36, 1u << 12);     // attribute bit 12 (grass)
    PutLE32(triangle + 44, 0x00C0FFEEu);  // surface value
    PutLEFloat(triangle + 52, 1.0f);      // normal (0, 1, 0)
    const float centre[] = {250.0f / 3, 3, 250.0f / 3};
    for (int i = 0; i < 3; ++i) PutLEFloat(triangle + 60 + 4 * i, centre[i]);
    std::string file("\x01\x00\x00\x00", 4);
    file.append(reinterpret_cast<const char*>(triangle), sizeof triangle);
    file.append(72, '\xFF');
    file.append("tail", 4);
    folder.Write("map/ground.tcs", file);

    ClearFileError();
    EXPECT_EQ(1, Run("@GAME HEIGHTFIELD2 LOAD map/ground.tcs")) << FileErrorText();
    EXPECT_EQ(1, Run("@GAME SPACE Root HEIGHTFIELD 2"));
    ASSERT_TRUE(GetGroundHeight(20.0f, 10.0f, 30.0f, Spaces()));
    EXPECT_FLOAT_EQ(3.0f, GetLastGroundData().fHeight);
    EXPECT_EQ(0x00C0FFEEu, GetLastGroundData().dwSurface);
    EXPECT_TRUE(GetLastGroundData().attributes.Test(12));
    EXPECT_FALSE(GetGroundHeight(200.0f, 10.0f, 200.0f, Spaces())) << "beyond the triangle's long edge";
}

// A file that a line cannot read or write is named in the debug output, and the line still
// answers 1 (0 would end the label that runs it).
TEST_F(GameCommandTest, UnreadableFilesAreNamedAndTheLinesStillSucceed) {
    for (const char* line : {"@GAME HEIGHTFIELD2 LOAD map/missing.tcs", "@GAME TEXTURE LOAD 2 missing.bmp",
                             "@REPLAY LOAD missing.rpl", "@REPLAY SAVE no/such/folder/run.rpl"}) {
        ClearFileError();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(1, Run(line)) << line;
        const std::string output = ::testing::internal::GetCapturedStderr();
        const std::string file = std::string(line).substr(std::string(line).rfind(' ') + 1);
        EXPECT_NE(std::string::npos, FileErrorText().find(file)) << line << ": " << FileErrorText();
        EXPECT_NE(std::string::npos, output.find("file \"" + file + "\"")) << line << ": " << output;
    }
}

TEST_F(GameCommandTest, TheSpaceTreeIsSplitNamedAndGivenSectorsAndHeightFieldSlots) {
    EXPECT_EQ(1, Run("@GAME SPACE Root HEIGHTFIELD 3"));
    EXPECT_EQ(1, Run("@GAME SEPARATE 10 0 0 1 0 0 Half"));
    ASSERT_NE(nullptr, Spaces().FindSpace("Half_F"));
    ASSERT_NE(nullptr, Spaces().FindSpace("Half_B"));
    EXPECT_EQ(1, Run("@GAME SECTOR 0 0 0 5 5 5 Box"));
    EXPECT_NE(nullptr, Spaces().FindSpace("Box"));
    EXPECT_EQ(1, Run("@GAME SPACE Half_F HEIGHTFIELD 4"));
    EXPECT_EQ(4, Spaces().FindSpace("Half_F")->nHeightFieldSlot);
    EXPECT_EQ(SPACE_FLAG_HEIGHTFIELD, Spaces().FindSpace("Half_F")->dwFlags);
    EXPECT_EQ(1, Run("@GAME SPACE FIXED"));
    EXPECT_EQ(3, Spaces().FindSpace("Half_B")->nHeightFieldSlot) << "the child without a slot takes its parent's";
    EXPECT_EQ(1, Run("@GAME SPACE Half_B CHNGNAME Shore"));
    ASSERT_NE(nullptr, Spaces().FindSpace("Shore"));
    EXPECT_EQ(1, Run("@GAME SPACE Shore ATR"));
    EXPECT_EQ(SPACE_FLAG_ATR, Spaces().FindSpace("Shore")->dwFlags);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(1, Run("@GAME SPACE OUTPUT"));
    const std::string dump = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, dump.find("Box")) << dump;
    EXPECT_NE(std::string::npos, dump.find("Shore")) << dump;
}

TEST_F(GameCommandTest, LocalAndMapFlagsAndVariables) {
    EXPECT_EQ(1, RunLines({"@LFLG05 ON", "@MFLG31 ON", "@LVAR05 = 7", "@MVAR31 = 200"}));
    EXPECT_EQ(1u << 5, RunObject().lflg);
    EXPECT_EQ(1u << 31, RunObject().mflg);
    EXPECT_EQ(7, RunObject().lvar[5]);
    EXPECT_EQ(200, RunObject().mvar[31]);
    EXPECT_EQ(1, RunLines({"@LVAR00 = LFLG05", "@LVAR01 = MFLG31", "@LVAR02 = MVAR31", "@MVAR03 = LVAR05"}));
    EXPECT_EQ(1, RunObject().lvar[0]);
    EXPECT_EQ(1, RunObject().lvar[1]);
    EXPECT_EQ(200, RunObject().lvar[2]);
    EXPECT_EQ(7, RunObject().mvar[3]);
    EXPECT_EQ(1, Run("@LFLG05 OFF"));
    EXPECT_EQ(0u, RunObject().lflg);
    ScriptVariable* flag = FindGameFlag("MFLG07");
    ASSERT_NE(nullptr, flag);
    flag->Set(5);
    EXPECT_EQ(1u << 31 | 1u << 7, RunObject().mflg);
    EXPECT_EQ(nullptr, FindGameFlag("MFLG32"));
    EXPECT_EQ(nullptr, FindGameFlag("GFLG00"));
}

TEST_F(GameCommandTest, LocalValuesAreGoneAfterTheNextSceneChangeMapValuesStay) {
    EXPECT_EQ(1, RunLines({"@LVAR05 = 7", "@MVAR05 = 8"}));
    Run("@SCENE *start");
    Frames(1);
    EXPECT_EQ(0, RunObject().lvar[5]);
    EXPECT_EQ(8, RunObject().mvar[5]);
}

// Paths that a line names and that lead outside the world folder: refused, reported with the
// script's file and line and the path; nothing is written, loaded or requested.
TEST_F(GameCommandTest, PathsOutsideTheWorldFolderAreRefusedWithTheScriptsFileAndLine) {
    TestFolder outside;
    const std::string sibling = "../" + std::filesystem::path(outside.path()).filename().string() + "/";
    const ReplayRecord before = GetSystemCore().replayRecord;
    const struct {
        std::string line;
        std::string path;  // as the report gives it
    } cases[] = {
        {"@REPLAY SAVE " + sibling + "ev.rpl", sibling + "ev.rpl"},
        {"@REPLAY SAVE " + outside / "abs.rpl", outside / "abs.rpl"},
        {"@REPLAY LOAD /etc/passwd", "/etc/passwd"},
        {"@STAGE /etc/passwd", "/etc/passwd"},
        {"@STAGE ../x/ev.txt", "../x/ev.txt"},
        {"@SCENE *start ../../../x/ev.txt", "script/stage0/../../../x/ev.txt"},
        {"@GAME HEIGHTFIELD0 LOAD ..\\map.tcs", "..\\map.tcs"},
        {"@GAME TEXTURE LOAD 0 C:\\map.bmp", "C:\\map.bmp"},
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        Run(c.line);
        const std::string output = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string::npos, output.find("lines.txt(2) : refused path \"" + c.path + "\": outside the world folder"))
            << c.line << "\n" << output;
        EXPECT_EQ(0, RunObject().stage.stageRequest) << c.line;
        EXPECT_EQ(0, RunObject().stage.sceneRequest) << c.line;
    }
    EXPECT_TRUE(outside.Names().empty()) << "nothing was written outside the world";
    EXPECT_EQ(0, std::memcmp(&before, &GetSystemCore().replayRecord, sizeof before)) << "nothing was loaded";
    EXPECT_TRUE(StateIs(&GameStateMain)) << "the game goes on";
}

}  // namespace
