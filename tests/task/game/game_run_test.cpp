// The game run on the null backend: run start and end, the first play, stage, scene and event
// changes with what each clears and which labels run, the map notifications, the spell relay
// and the game-object registry.
#include "task/game/game_run.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "debug_display_flags.h"
#include "orv_debug_screen.h"
#include "support/param_name.h"
#include "support/stop_matchers.h"
#include "system/sound/musicplayer.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/game/game_debug_hud.h"
#include "task/game/stage_change.h"
#include "task/game/sub_game.h"
#include "task/game/game_fixture.h"

namespace {

// Tests read these values back to tell what each change cleared: "*enter" sets map flag bit 0,
// "*start" sets local flag bit 1, map var 2 to 9 and local var 3 to 5, and "*ev" sets map flag bit
// 9.
const std::vector<std::string> kStage = {
    "*enter", "@MFLG00 ON", "@END",
    "*start", "@LFLG01 ON", "@MVAR02 = 9", "@LVAR03 = 5", "@END",
    "*second", "@END",
    "*ev", "@MFLG09 ON", "@END",
    "*exit", "@END",
};
// Its labels set nothing, so after a scene change that loads this file the map flags and vars stay
// at 0 once its "*enter" has run.
const std::vector<std::string> kOtherFile = {"*enter", "@END", "*second", "@END", "*exit", "@END"};

// Whether the system's spell system has a field of that name under its root.
bool HasSystemField(const char* name) {
    SpellcastingSystem& spells = GetSystemCore().spellSystem;
    bool found = false;
    SpellFieldTable::Iterator it;
    // The loop never breaks out, so every walk finishes before it.End() is called; found stays
    // true once any child matches.
    for (SpellField* field = it.Begin(spells.pRoot->children, 0); field != nullptr; field = it.Next())
        if (SpellNameEquals(field->name, name)) found = true;
    it.End();
    return found;
}

// The map notifications as a task registered with the PG service hears them.
std::vector<std::string>& Notices() {
    // Static so the capture-less task proc can append to it; the fixture's SetUp empties it for
    // each test.
    static std::vector<std::string> notices;
    return notices;
}
Param NoticeTaskProc(Handle self) {
    const TaskMessage message = P0::GetTaskMessage(self);
    const Param type = message.GetType();
    if (type == MsgGameRunStart.GetId()) Notices().push_back("start");
    if (type == MsgGameRunEnd.GetId()) Notices().push_back("end");
    // Besides logging, checks that the stage-changed message carries the current run object as its
    // parameter.
    if (type == MsgStageChanged.GetId()) {
        EXPECT_EQ(&GetGameRun(), MsgStageChanged.FromParam(message));
        Notices().push_back("changed");
    }
    return 0;
}

// Writes the default stage and "other.txt", then registers a notice task with PG's registration
// table so the run's map notifications reach Notices().
class GameRunFlow : public GameRunTest {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        WriteStage(kStage);
        WriteStage(kOtherFile, "script/stage0/other.txt");
        Notices().clear();
        // The link is a fixture member so it stays valid while registered; TearDown unlinks it
        // before the base fixture tears the run down.
        gServicePG.GetRegistrationTable().AddEntry(noticeLink_, P0::CreateTask(&NoticeTaskProc, 14, nullptr));
    }
    void TearDown() override {
        gServicePG.GetRegistrationTable().Remove(&noticeLink_);
        GameRunTest::TearDown();
    }

private:
    ServiceLink noticeLink_;
};

TEST_F(GameRunFlow, StartRunsEnterAndStartOfTheGameDataStageWithTheRunsServicesInPlace) {
    StartRun();
    EXPECT_EQ((std::vector<std::string>{"*enter", "*start"}), TakeLabels());
    EXPECT_TRUE(StateIs(&GameStateMain));
    for (const char* field : {"GAME", "STSVIEW", "USEITEM"}) EXPECT_TRUE(HasSystemField(field)) << field;
    ASSERT_NE(nullptr, RunObject().pMapField);
    EXPECT_STREQ("PG", RunObject().pMapField->name);
    EXPECT_STREQ("script/stage0/stage0x.txt", RunObject().stage.stagePath);
    // mflg 1 is bit 0 from "*enter", mvar[2] 9 comes from "*start", and lflg 2 is bit 1 from
    // "*start".
    EXPECT_EQ(1u, RunObject().mflg);
    EXPECT_EQ(9, RunObject().mvar[2]);
    EXPECT_EQ(2u, RunObject().lflg) << "the labels ran after the play's BeginPlay";
    EXPECT_EQ((std::vector<std::string>{"start"}), Notices()) << "no MsgStageChanged at the first play";
    EXPECT_EQ(std::wstring(L"script/stage0/stage0x.txt[]()"), GetGameDebugHud().captionText);
    // Every BeginPlay covers the screen at once: one at run start, one at the first play.
    EXPECT_EQ((std::vector<int>{5, 5}), FakeOverlayCodes());
}

TEST_F(GameRunFlow, EndAddsExactlyTheRunsMillisecondsAndTakesTheServicesDown) {
    Data().nPlayTime = 1000;
    StartRun();
    // Only the test clock's advance counts toward play time: the three frames add nothing, so the
    // total is exactly 1000 + 65432 = 66432.
    TestClockMs() += 65432;
    Frames(3);
    // The 4 passed here is the result the gamen manager reports after the run ends.
    EndRun(4);
    EXPECT_EQ(1000 + 65432, Data().nPlayTime);
    EXPECT_EQ(65432, RunObject().GetPlayTime());
    EXPECT_FALSE(P1::EnableTaskHandle(StateTask()));
    for (const char* field : {"GAME", "STSVIEW", "USEITEM"}) EXPECT_FALSE(HasSystemField(field)) << field;
    EXPECT_EQ((std::vector<std::string>{"start", "end"}), Notices());
    EXPECT_EQ(4, GetGamenManager().Result());
}

TEST_F(GameRunFlow, ThePlayTimeHoldsAtTheLargestInt32) {
    // INT32_MAX - 10 plus the 5000 ms below would overflow, so the sum holds at INT32_MAX instead
    // of wrapping; small sums such as 3 + 4 stay exact.
    Data().nPlayTime = INT32_MAX - 10;
    StartRun();
    TestClockMs() += 5000;
    EndRun();
    EXPECT_EQ(INT32_MAX, Data().nPlayTime);
    EXPECT_EQ(INT32_MAX, AddPlayTime(INT32_MAX, INT32_MAX));
    EXPECT_EQ(7, AddPlayTime(3, 4));
}

// "@SCENE" label [file [bits]]: a file that counts loads it (exit, enter, P2 and map flags gone);
// "//", "NULL" or nothing keeps the file and only renews PG. Local flags go in every case.
struct SceneCase {
    const char* line;
    std::vector<std::string> labels;
    bool newFile;
    bool musicStopped;
};

class SceneChange : public GameRunFlow, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(SceneChange, RunsItsLabelsAndClearsWhatItShould) {
    const SceneCase& c = GetParam();
    StartRun();
    TakeLabels();
    // Do-nothing tasks in P2 and PG show which pools the change clears: the PG task goes every
    // time, the P2 task only when a new file is loaded.
    const Handle hAsset = P2::CreateTask([](Handle) -> Param { return 0; }, 14, nullptr);
    const Handle hObject = PG::CreateTask([](Handle) -> Param { return 0; }, 14, nullptr);
    // Loaded music shows whether a change stops it; only the form with BIT(0) does.
    GetSystemCore().musicPlayer.LoadMusic("bgm/feather.mid");
    Notices().clear();

    EXPECT_EQ(1, Run(c.line)) << "the line ends its script as @END does";
    EXPECT_NE(0, IsGameTaskPaused()) << "the request pauses the game pools";
    // The change itself runs in the next frame; until then the game pools stay paused.
    Frames(1);
    EXPECT_EQ(c.labels, TakeLabels());
    EXPECT_EQ(0, IsGameTaskPaused());
    EXPECT_STREQ("*second", RunObject().stage.GetSceneLabel());
    // Local flags and vars go in every case, while mflg 1 and mvar[2] 9 from the first file's
    // labels survive only when the file is kept.
    EXPECT_EQ(0u, RunObject().lflg);
    EXPECT_EQ(0, RunObject().lvar[3]);
    EXPECT_EQ(c.newFile ? 0u : 1u, RunObject().mflg);
    EXPECT_EQ(c.newFile ? 0 : 9, RunObject().mvar[2]);
    EXPECT_EQ(!c.newFile, P2::EnableTaskHandle(hAsset));
    EXPECT_FALSE(PG::EnableTaskHandle(hObject));
    EXPECT_EQ(c.musicStopped, !GetSystemCore().musicPlayer.IsMusicLoaded("bgm/feather.mid"));
    EXPECT_EQ((std::vector<std::string>{"changed"}), Notices());
    // Both request fields are back at 0 once the change has been handled, so nothing runs again on
    // the next frame.
    EXPECT_EQ(0, RunObject().stage.sceneRequest);
    EXPECT_EQ(0, RunObject().stage.sceneFileChange);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SceneChange,
    ::testing::Values(SceneCase{"@SCENE *second //", {"*second"}, false, false},
                      SceneCase{"@SCENE *second NULL", {"*second"}, false, false},
                      SceneCase{"@SCENE *second", {"*second"}, false, false},
                      SceneCase{"@SCENE *second other.txt", {"*exit", "*enter", "*second"}, true, false},
                      SceneCase{"@SCENE *second other.txt BIT(0)", {"*exit", "*enter", "*second"}, true, true}),
    [](const ::testing::TestParamInfo<SceneCase>& info) { return ParamName(info.param.line, info.index); });

TEST_F(GameRunFlow, AStageChangeClearsStageMapAndLocalFlagsKeepsGlobalOnesAndSkipsTheRestOfTheLabel) {
    WriteStage({"*enter", "@END", "*start", "@END", "*exit", "@END"}, "script/stage1/next.txt");
    StartRun();
    TakeLabels();
    Data().gflg[4] = true;
    Data().sflg[5] = true;
    Data().svar[6] = 7;
    EXPECT_EQ(1, RunLines({"@STAGE script/stage1/next.txt", "@GVAR07 = 3"}));
    EXPECT_EQ(0, Data().gvar[7]) << "the line after @STAGE did not run";
    // The caption names the new stage file at once, before the frame in which the change runs.
    EXPECT_EQ(std::wstring(L"script/stage1/next.txt[]()"), GetGameDebugHud().captionText);
    Frames(1);
    EXPECT_EQ((std::vector<std::string>{"*exit", "*enter", "*start"}), TakeLabels());
    // The global flag survives the stage change, while the stage flag and stage var are reset.
    EXPECT_TRUE(Data().gflg[4]);
    EXPECT_FALSE(Data().sflg[5]);
    EXPECT_EQ(0, Data().svar[6]);
    EXPECT_EQ(0u, RunObject().mflg);
    EXPECT_EQ(0u, RunObject().lflg);
    EXPECT_STREQ("script/stage1/next.txt", Data().szStagePath);
    EXPECT_EQ(0, IsGameTaskPaused());
    EXPECT_EQ((std::vector<std::string>{"start", "changed"}), Notices());
}

TEST_F(GameRunFlow, AnEventRunsAsAScriptTaskBesideTheGame) {
    StartRun();
    TakeLabels();
    EXPECT_EQ(1, Run("@EVENT *ev"));
    Frames(1);
    // The event label runs in the next frame without pausing the game pools.
    EXPECT_EQ((std::vector<std::string>{"*ev"}), TakeLabels());
    EXPECT_EQ(0, IsGameTaskPaused());
    Frames(2);
    // 513 is bit 9 from "*ev" plus bit 0 left from "*enter", seen once the event has run.
    EXPECT_EQ(1u << 9 | 1u, RunObject().mflg);
}

TEST_F(GameRunFlow, AStageAndASceneRequestedTogetherRunTheStageFirst) {
    WriteStage({"*enter", "@END", "*start", "@END", "*second", "@END", "*exit", "@END"}, "script/stage1/next.txt");
    StartRun();
    TakeLabels();
    Run("@STAGE script/stage1/next.txt");
    Run("@SCENE *second");
    Frames(1);
    // The new stage's exit, enter and start labels run first, and the scene label runs after them
    // in the same frame.
    EXPECT_EQ((std::vector<std::string>{"*exit", "*enter", "*start", "*second"}), TakeLabels());
}

TEST_F(GameRunFlow, ALabelThatDoesNotEndAtEndStops) {
    // "*open" has no "@END", so running it makes RunSceneChange stop with a message containing
    // "bRet".
    WriteStage({"*enter", "@END", "*start", "@END", "*exit", "@END", "*open", "@MFLG01 ON"});
    StartRun();
    Run("@SCENE *open");
    EXPECT_STOP(RunSceneChange(RunObject(), StateTask()), "bRet");
}

// Every spell that reaches "GAME" is cast again in the run's spell system, sent by the owner of
// the field it started from.
struct Heard {
    int spell = 0;
    Param word = 0;
    Handle sender;
};
// A global so the capture-less task proc can record what it heard; each test resets it before
// casting.
Heard g_heard;
Param HearingTaskProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    if (message.GetType() == MsgSpell.GetId()) {
        g_heard.spell = MsgSpell.FromParam(message)->spell;
        g_heard.word = MsgSpell.FromParam(message)->word;
        // The sender travels as the message's second parameter.
        g_heard.sender = message.GetParam2();
    }
    return 0;
}

TEST_F(GameRunFlow, SpellsAreRelayedIntoTheRunWithTheOriginFieldsOwnerAsSender) {
    StartRun();
    g_heard = Heard{};
    const Handle hHearer = PG::CreateTask(&HearingTaskProc, 14, nullptr);
    // The receiver is attached to the run's map spell field, so relayed spells of this id reach
    // the hearer.
    RunObject().AddFieldSpellReceiver(SPELL_GAMEDATA_SELECT_ITEM, hHearer);
    SpellcastingSystem& spells = GetSystemCore().spellSystem;
    // A null origin casts from the root of the system's spell system.
    CastSpell(spells, nullptr, SPELL_GAMEDATA_SELECT_ITEM, 77, Handle());
    EXPECT_EQ(64, g_heard.spell);
    EXPECT_EQ(77, g_heard.word);
    EXPECT_TRUE(g_heard.sender.IsNull()) << "the root has no owner";
    g_heard = Heard{};
    // Cast from the "GAME" field instead, so the relay takes that field's owner, the state task,
    // as sender.
    CastSpell(spells, FindSpellField(spells, "GAME"), SPELL_GAMEDATA_SELECT_ITEM, 78, Handle());
    EXPECT_EQ(78, g_heard.word);
    EXPECT_EQ(StateTask(), g_heard.sender) << "the owner of the field \"GAME\"";
}

TEST_F(GameRunFlow, SpellTwoHundredShowsAndHidesTheDebugTexts) {
    StartRun();
    int* shown = GetDebugDisplayShownFlag();
    const int before = *shown;
    for (int v : {1, 0}) {
        *shown = v;
        // The parameter points at the shown flag, which the HUD reads: visible follows its value
        // and the caption is hidden when it is 0.
        CastSpell(GetSystemCore().spellSystem, nullptr, SPELL_DEBUG_SCREEN, reinterpret_cast<Param>(shown), Handle());
        EXPECT_EQ(v, GetGameDebugHud().visible);
        EXPECT_EQ(v == 0, (GetGameDebugHud().caption->rec.attribute & ATR_HIDE) != 0);
    }
    *shown = before;
}

TEST_F(GameRunFlow, TheMapSpellFieldIsNeededForFieldReceivers) {
    StartRun();
    // Ending the run takes the map spell field away, so the call below stops with a message
    // containing "field".
    EndRun();
    EXPECT_STOP(RunObject().AddFieldSpellReceiver(64, Handle()), "field");
}

// The registry: objects enter themselves, are found by name and are deleted through it.
struct ObjectLog {
    // Counts the MsgDelete messages the POT task gets.
    int deletes = 0;
};
ObjectLog g_object;
Param PotTaskProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    if (message.GetType() == MsgDelete.GetId()) ++g_object.deletes;
    // Answers MsgIsName with 1 only for its own name, which is how FindSubTask picks this task
    // out.
    if (message.GetType() == MsgIsName.GetId()) return std::strcmp(MsgIsName.FromParam(message), "POT") == 0;
    return 0;
}
Param JarTaskProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    if (message.GetType() == MsgIsName.GetId()) return std::strcmp(MsgIsName.FromParam(message), "JAR") == 0;
    return 0;
}

TEST_F(GameRunFlow, GameObjectsAreFoundByNameAndDeletedThroughTheRegistry) {
    StartRun();
    g_object = ObjectLog{};
    GameObjectEntry pot, jar;
    const Handle hPot = PG::CreateTask(&PotTaskProc, 14, nullptr);
    const Handle hJar = PG::CreateTask(&JarTaskProc, 14, nullptr);
    RegisterGameObject(pot, hPot);
    RegisterGameObject(jar, hJar);
    // The same entry is found through both the P0 and PG services.
    EXPECT_EQ(hPot, gServiceP0.FindSubTask("POT", false));
    EXPECT_EQ(hPot, gServicePG.FindSubTask("POT", false));
    DeleteGameObject(pot);
    EXPECT_EQ(1, g_object.deletes);
    EXPECT_TRUE(gServiceP0.FindSubTask("POT", false).IsNull());
    DeleteGameObject(pot);
    EXPECT_EQ(2, g_object.deletes) << "an unlinked entry gets the message again";
    EXPECT_EQ(hJar, gServiceP0.FindSubTask("JAR", false)) << "and no list changes";
}

TEST_F(GameRunFlow, APgResetEmptiesTheRegistryWithoutMessages) {
    StartRun();
    g_object = ObjectLog{};
    GameObjectEntry entry;
    // Once the scene change resets PG, the entry is gone from the registry, yet the task never got
    // a MsgDelete, so deletes stays 0.
    RegisterGameObject(entry, PG::CreateTask(&PotTaskProc, 14, nullptr));
    Run("@SCENE *second");
    Frames(1);
    EXPECT_TRUE(gServiceP0.FindSubTask("POT", false).IsNull());
    EXPECT_EQ(0, g_object.deletes);
}

}  // namespace
