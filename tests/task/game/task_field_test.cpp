// The field service: the run it learns from each stage or scene change, its spell field, and the
// water settings of "@FIELD" (refused words are syntax errors; before a change is known the line
// is only reported).
#include <gtest/gtest.h>

#include <string>

#include "game_fixture.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/game/task_field.h"

namespace {

class FieldTest : public GameRunTest {
protected:
    void TearDown() override {
        GetGameRun().SetWaterLevel(0.0f);
        GameRunTest::TearDown();
    }
};

TEST_F(FieldTest, WaterLinesBeforeTheFirstChangeAreReportedAndChangeNothing) {
    WriteStage({"*enter", "@FIELD WATERSURFACE HEIGHT -3", "@END", "*start", "@FIELD WATERSURFACE ANIMATION 4",
                "@SCENE *main", "*main", "@FIELD WATERSURFACE HEIGHT -0.25", "@FIELD WATERSURFACE ANIMATION 2", "@END",
                "*exit", "@END"});
    testing::internal::CaptureStderr();
    StartRun();
    const std::string early = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, early.find("stage0x.txt(2) : @FIELD WATERSURFACE HEIGHT")) << early;
    EXPECT_NE(std::string::npos, early.find("stage0x.txt(5) : @FIELD WATERSURFACE ANIMATION")) << early;
    EXPECT_EQ(std::string::npos, early.find("シンタックスエラー")) << early;  // answered 1
    EXPECT_EQ(0.0f, GetGameRun().GetWaterLevel());
    EXPECT_EQ(nullptr, s_pCurrentGameRun);

    Frames(1);  // the scene change: now the run is known
    EXPECT_EQ(&GetGameRun(), s_pCurrentGameRun);
    EXPECT_EQ(-0.25f, GetGameRun().GetWaterLevel());
    EXPECT_EQ(2, GetGameRun().nWaterAnimation);
    ASSERT_NE(nullptr, s_pGameField);
    EXPECT_EQ(s_pGameField, FindSpellField(GetGameRun().spells, FIELD_SPELL_FIELD_NAME));
}

TEST_F(FieldTest, OnlyTheWaterSurfaceHeightAndAnimationAreCarriedOut) {
    WriteStage({"*enter", "@END", "*start", "@SCENE *main", "*main", "@END", "*exit", "@END"});
    StartRun();
    Frames(1);
    const struct {
        const char* line;
        int answer;
    } cases[] = {
        {"@FIELD WATERSURFACE HEIGHT 1.5", 1}, {"@FIELD WATERSURFACE ANIMATION 7", 1},
        {"@FIELD WATERSURFACE PUT", 0},       {"@FIELD WATERSURFACE DEPTH 2", 0},
        {"@FIELD ITEM GOLD 1 2 3", 0},        {"@FIELD", 0},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.answer, Run(c.line)) << c.line;
        testing::internal::GetCapturedStderr();
    }
    EXPECT_EQ(1.5f, GetGameRun().GetWaterLevel());
    EXPECT_EQ(7, GetGameRun().nWaterAnimation);
}

TEST_F(FieldTest, APoolResetForgetsTheRunUntilTheNextChange) {
    WriteStage({"*enter", "@END", "*start", "@SCENE *main", "*main", "@END", "*exit", "@END"});
    StartRun();
    Frames(1);
    ASSERT_NE(nullptr, s_pCurrentGameRun);
    gServicePG.Reset();
    EXPECT_EQ(nullptr, s_pCurrentGameRun);
    EXPECT_EQ(nullptr, s_pGameField);
    testing::internal::CaptureStderr();
    EXPECT_EQ(1, Run("@FIELD WATERSURFACE HEIGHT 9"));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(0.0f, GetGameRun().GetWaterLevel());
}

}  // namespace
