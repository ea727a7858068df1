// The field service: the run it learns from each stage or scene change, its spell field, the
// water settings of "@FIELD" (before a change is known the line is only reported), and the
// factory's rows against a recording creator table.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/game/task_field.h"

namespace {

// Tests here raise the run's water level, and the next test expects 0, so the level is reset
// before the base teardown.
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
    // Stderr is captured over StartRun alone, so only the reports of the lines before the change
    // are read.
    testing::internal::CaptureStderr();
    StartRun();
    const std::string early = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, early.find("stage0x.txt(2) : @FIELD WATERSURFACE HEIGHT")) << early;
    EXPECT_NE(std::string::npos, early.find("stage0x.txt(5) : @FIELD WATERSURFACE ANIMATION")) << early;
    // The early lines are well formed, so they are reported without being taken as syntax errors.
    EXPECT_EQ(std::string::npos, early.find("シンタックスエラー")) << early;  // answered 1
    EXPECT_EQ(0.0f, GetGameRun().GetWaterLevel());
    // Until a stage or scene change, the service has no run.
    EXPECT_EQ(nullptr, s_pCurrentGameRun);

    Frames(1);  // the scene change: now the run is known
    EXPECT_EQ(&GetGameRun(), s_pCurrentGameRun);
    // The level is *main's -0.25 and not *enter's -3, so the early line was dropped rather than
    // kept for later.
    EXPECT_EQ(-0.25f, GetGameRun().GetWaterLevel());
    EXPECT_EQ(2, GetGameRun().nWaterAnimation);
    ASSERT_NE(nullptr, s_pGameField);
    // Once the run is known, the service's field is the entry named FIELD_SPELL_FIELD_NAME in the
    // run's spell list.
    EXPECT_EQ(s_pGameField, FindSpellField(GetGameRun().spells, FIELD_SPELL_FIELD_NAME));
}

// Answer 1 marks a line that was carried out and 0 a form that was refused. PUT answers 0 here but
// 1 under FieldFactoryTest, where the recording table is set.
TEST_F(FieldTest, WaterSettingsAreCarriedOutAndUnknownFormsAreSyntaxErrors) {
    WriteStage({"*enter", "@END", "*start", "@SCENE *main", "*main", "@END", "*exit", "@END"});
    StartRun();
    Frames(1);
    const struct {
        const char* line;
        int answer;
    } cases[] = {
        {"@FIELD WATERSURFACE HEIGHT 1.5", 1}, {"@FIELD WATERSURFACE ANIMATION 7", 1},
        {"@FIELD WATERSURFACE PUT", 0},       {"@FIELD WATERSURFACE DEPTH 2", 0},
        {"@FIELD DRYICESMOKE LAY 1 2 3", 0},  {"@FIELD", 0},
        {"@FIELD ITEM ROCK R 1 2 3 0 1", 1},  // a rock of variant 1
    };
    // Each line's stderr is captured and thrown away, so the reports of refused lines do not reach
    // the test output.
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.answer, Run(c.line)) << c.line;
        testing::internal::GetCapturedStderr();
    }
    // Only the two accepted water lines changed the run, and each took the value its line gave.
    EXPECT_EQ(1.5f, GetGameRun().GetWaterLevel());
    EXPECT_EQ(7, GetGameRun().nWaterAnimation);
}

// Resetting the pool clears both globals. A later water line still answers 1 but leaves the level
// at 0, just as before the first change.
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

namespace {

// Every creator records the values its line gave.
std::vector<FieldArgs> g_recorded;
// Names and parents are copied into strings during the call, and those copies are what the rows
// are checked against.
std::vector<std::string> g_names, g_parents;
// Every creator slot points here: it appends what it was given and returns an empty Handle.
Handle Record(const FieldArgs& args) {
    g_recorded.push_back(args);
    g_names.push_back(args.name);
    g_parents.push_back(args.parent);
    return Handle();
}
// Each slot of the table's creators array gets Record, so every kind a line resolves to is
// recorded.
FieldCreatorTable RecordingTable() {
    FieldCreatorTable t;
    for (FieldCreator& c : t.creators) c = &Record;
    return t;
}
// The table is built once at namespace scope, because SetFieldCreators is given its address and it
// must outlive each test that uses it.
const FieldCreatorTable kRecording = RecordingTable();

class FieldFactoryTest : public FieldTest {
protected:
    // The run and its scene change come first, so a map is known when the table is set. The global
    // recorders are then emptied, since they keep their contents across tests.
    void SetUp() override {
        FieldTest::SetUp();
        WriteStage({"*enter", "@END", "*start", "@SCENE *main", "*main", "@END", "*exit", "@END"});
        StartRun();
        Frames(1);
        SetFieldCreators(&kRecording);
        g_recorded.clear();
        g_names.clear();
        g_parents.clear();
    }
    void TearDown() override {
        // The table is unset before the base teardown, so later fixtures do not reach Record.
        SetFieldCreators(nullptr);
        FieldTest::TearDown();
    }
};

// Fields a line leaves out are expected as an empty name, a zero position and yaw, number 0,
// parent "Root" and bits 0.
struct RowCase {
    const char* line;
    FieldKind kind;
    const char* name;
    Vector3 position;
    float yaw;
    int number;
    const char* parent;
    std::uint32_t bits;
};

// BIT(...) sets bit n for each n it lists: BIT(1) is 2, BIT(0,2) is 1+4=5, BIT(31) is 0x80000000.
// A missing parent becomes "Root". STONE's trailing 5 does not show up in number, while CRATER's
// fourth value does.
TEST_F(FieldFactoryTest, EveryRowReachesItsCreatorWithItsValues) {
    const RowCase cases[] = {
        {"@FIELD WATERSURFACE PUT", FIELD_WATERSURFACE_PUT, "", {}, 0, 0, "Root", 0},
        {"@FIELD ITEM ATTACKSWITCH SW 1 2 3 0.5 7 Sub BIT(1)", FIELD_ATTACKSWITCH, "SW", {1, 2, 3}, 0.5f, 7, "Sub", 2},
        {"@FIELD ITEM CRATER 4 5 6 5", FIELD_CRATER, "", {4, 5, 6}, 0, 5, "Root", 0},
        {"@FIELD ITEM BUTTERFLY 1 0 2 Sub", FIELD_BUTTERFLY, "", {1, 0, 2}, 0, 0, "Sub", 0},
        {"@FIELD ITEM SMOKE 1 2 3 59", FIELD_SMOKE, "", {1, 2, 3}, 0, 59, "Root", 0},
        {"@FIELD ITEM FIRE 7 8 9 3", FIELD_FIRE, "", {7, 8, 9}, 0, 3, "Root", 0},
        {"@FIELD ITEM TREASURE CH 1 2 3 1.5 Sub BIT(0,2)", FIELD_TREASURE, "CH", {1, 2, 3}, 1.5f, 0, "Sub", 5},
        {"@FIELD ITEM SIGNBOARD SB 1 2 3 0.25", FIELD_SIGNBOARD, "SB", {1, 2, 3}, 0.25f, 0, "Root", 0},
        {"@FIELD ITEM ROCK RK 1 2 3 0.5 4", FIELD_ROCK, "RK", {1, 2, 3}, 0.5f, 4, "Root", 0},
        {"@FIELD ITEM POT P1 1 2 3 2 Sub", FIELD_POT, "P1", {1, 2, 3}, 2.0f, 0, "Sub", 0},
        {"@FIELD ITEM STONE S1 1 2 3 2 Sub 5", FIELD_STONE, "S1", {1, 2, 3}, 2.0f, 0, "Sub", 0},
        {"@FIELD ITEM WOODENBOX W1 1 2 3 2", FIELD_WOODENBOX, "W1", {1, 2, 3}, 2.0f, 0, "Root", 0},
        {"@FIELD ITEM GRASS MORPH 1 2 3", FIELD_GRASS_MORPH, "", {}, 0, 0, "Root", 0},
        {"@FIELD ITEM GRASS G1 1 2 3 0.5 Sub BIT(0)", FIELD_GRASS, "G1", {1, 2, 3}, 0.5f, 0, "Sub", 1},
        {"@FIELD ITEM GRASS G2", FIELD_GRASS, "G2", {}, 0, 0, "Root", 0},
        {"@FIELD ITEM TREE MORPH", FIELD_TREE_MORPH, "", {}, 0, 0, "Root", 0},
        {"@FIELD ITEM TREE T1 1 2 3 0.5 Root BIT(31)", FIELD_TREE, "T1", {1, 2, 3}, 0.5f, 0, "Root", 0x80000000u},
        {"@FIELD ITEM MECHANISM M1 1 2 3 0.5 2", FIELD_MECHANISM, "M1", {1, 2, 3}, 0.5f, 2, "Root", 0},
        {"@FIELD ITEM GRAVESTONE GS 1 2 3 3.14 Sub BIT(3)", FIELD_GRAVESTONE, "GS", {1, 2, 3}, 3.14f, 0, "Sub", 8},
        {"@FIELD ITEM DOOR D1 1 2 3 0 Sub BIT(1)", FIELD_DOOR, "D1", {1, 2, 3}, 0, 0, "Sub", 2},
        {"@FIELD ITEM DOORB D2 1 2 3 0 Sub", FIELD_DOORB, "D2", {1, 2, 3}, 0, 0, "Sub", 0},
        {"@FIELD ITEM HOLE H1 1 2 3 0 Sub BIT(4)", FIELD_HOLE, "H1", {1, 2, 3}, 0, 0, "Sub", 16},
        {"@FIELD ITEM HEARTCONTAINER HC 1 2 3", FIELD_HEARTCONTAINER, "HC", {1, 2, 3}, 0, 0, "Root", 0},
        {"@FIELD ITEM HEART 1 2 3", FIELD_HEART, "", {1, 2, 3}, 0, 0, "Root", 0},
    };
    // The recorders are emptied for each row, so each line must reach exactly one creator.
    for (const RowCase& c : cases) {
        g_recorded.clear();
        g_names.clear();
        g_parents.clear();
        ASSERT_EQ(1, Run(c.line)) << c.line;
        ASSERT_EQ(1u, g_recorded.size()) << c.line;
        const FieldArgs& a = g_recorded[0];
        EXPECT_EQ(c.kind, a.kind) << c.line;
        EXPECT_EQ(std::string(c.name), g_names[0]) << c.line;
        EXPECT_EQ(c.position.x, a.position.x) << c.line;
        EXPECT_EQ(c.position.y, a.position.y) << c.line;
        EXPECT_EQ(c.position.z, a.position.z) << c.line;
        EXPECT_EQ(c.yaw, a.yaw) << c.line;
        EXPECT_EQ(c.number, a.number) << c.line;
        EXPECT_EQ(std::string(c.parent), g_parents[0]) << c.line;
        EXPECT_EQ(c.bits, a.bits) << c.line;
    }
    // The whirlpool's three values and bits.
    g_recorded.clear();
    // The whirlpool's three floats go to values[0..2], and BIT(0) gives bits 1.
    ASSERT_EQ(1, Run("@FIELD ITEM WHIRLPOOL 1 2 3 0.5 0.25 0.75 BIT(0)"));
    ASSERT_EQ(1u, g_recorded.size());
    EXPECT_EQ(FIELD_WHIRLPOOL, g_recorded[0].kind);
    EXPECT_EQ(0.5f, g_recorded[0].values[0]);
    EXPECT_EQ(0.25f, g_recorded[0].values[1]);
    EXPECT_EQ(0.75f, g_recorded[0].values[2]);
    EXPECT_EQ(1u, g_recorded[0].bits);
}

// The four colour bytes pack with the first in the top byte: 128 255 64 0 gives 0x80FF4000. The
// last three values default to 5, 48 and 48 when they are missing, 0 or -1.
TEST_F(FieldFactoryTest, DryIceColourBytesAndDefaults) {
    const struct {
        const char* line;
        std::uint32_t colour;
        float spin, cell, u, v;
    } cases[] = {
        {"@FIELD DRYICESMOKE PUT 1 2 3 0.01 128 255 64 0 2 10 20", 0x80FF4000u, 0.01f, 2, 10, 20},
        {"@FIELD DRYICESMOKE PUT 1 2 3 0 128 255 64 0 0 -1 0", 0x80FF4000u, 0, 5, 48, 48},  // p 0, q -1
        {"@FIELD DRYICESMOKE PUT 1 2 3 0 255 255 255 255", 0xFFFFFFFFu, 0, 5, 48, 48},      // all missing
        // Values outside 0..255 keep to their own byte: 256 is 0 and -1 is 255, nothing spills.
        {"@FIELD DRYICESMOKE PUT 1 2 3 0 256 -1 300 7 1 1 1", 0x00FF2C07u, 0, 1, 1, 1},
    };
    for (const auto& c : cases) {
        g_recorded.clear();
        ASSERT_EQ(1, Run(c.line)) << c.line;
        ASSERT_EQ(1u, g_recorded.size());
        const FieldArgs& a = g_recorded[0];
        EXPECT_EQ(FIELD_DRYICESMOKE, a.kind);
        EXPECT_EQ(c.colour, a.colour) << std::hex << a.colour << " " << c.line;
        EXPECT_EQ(c.spin, a.values[0]) << c.line;
        EXPECT_EQ(c.cell, a.values[1]) << c.line;
        EXPECT_EQ(c.u, a.values[2]) << c.line;
        EXPECT_EQ(c.v, a.values[3]) << c.line;
        // Every line here begins with x 1, and the position comes through unchanged.
        EXPECT_EQ(1.0f, a.position.x);
    }
}

// The lines are refused for: an unknown kind, a kind in lower case, an unknown group, DRYICESMOKE
// without PUT, and WATERSURFACE without a verb.
TEST_F(FieldFactoryTest, UnknownWordsAreSyntaxErrorsAndReachNoCreator) {
    for (const char* line : {"@FIELD ITEM LANTERN 1 2 3", "@FIELD ITEM grass G 1 2 3", "@FIELD OBJECT GRASS G 1 2 3",
                             "@FIELD DRYICESMOKE 1 2 3", "@FIELD WATERSURFACE"}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(0, Run(line)) << line;
        testing::internal::GetCapturedStderr();
    }
    EXPECT_TRUE(g_recorded.empty());
}

TEST_F(FieldFactoryTest, ThreeGoldAreKickedByTwoHundredthsAlongOneOfEightDirections) {
    ASSERT_EQ(1, RunLines({"@FIELD ITEM GOLD 5 0 6", "@FIELD ITEM GOLD 5 0 6", "@FIELD ITEM GOLD 5 0 6",
                           "@FIELD ITEM MAGIC 5 0 6", "@FIELD ITEM BOM 5 0 6"}));
    ASSERT_EQ(5u, g_recorded.size());
    const FieldKind kinds[5] = {FIELD_GOLD, FIELD_GOLD, FIELD_GOLD, FIELD_MAGIC, FIELD_BOM};
    for (int i = 0; i < 5; ++i) {
        const FieldArgs& a = g_recorded[i];
        EXPECT_EQ(kinds[i], a.kind);
        EXPECT_EQ(5.0f, a.position.x);
        EXPECT_EQ(6.0f, a.position.z);
        EXPECT_NEAR(0.02f, std::hypot(a.kickX, a.kickZ), 1e-6f);
        // One of the eight angles k·π/4.
        const float k = std::atan2(a.kickZ, a.kickX) / (3.14159265f / 4.0f);
        EXPECT_NEAR(std::round(k), k, 1e-4f) << a.kickX << " " << a.kickZ;
    }
}

TEST_F(FieldFactoryTest, AnItemLineWithoutAMapIsReportedAndAnswersZero) {
    // After the reset no run is known, so the ITEM line is reported, answers 0 and reaches no
    // creator.
    gServicePG.Reset();  // as at a scene change, before the new map is announced
    ASSERT_EQ(nullptr, s_pCurrentGameRun);
    testing::internal::CaptureStderr();
    EXPECT_EQ(0, Run("@FIELD ITEM GRASS G1 1 0 1"));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, err.find("@FIELD ITEM GRASS: no map is known yet")) << err;
    EXPECT_TRUE(g_recorded.empty());
}

}  // namespace
