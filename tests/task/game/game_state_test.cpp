// The game's state task on the null backend: the end-game menu and its results, the play-state
// lock, the in-game screens, game over, and the debug texts.
#include "task/game/game_state.h"

#include <gtest/gtest.h>

#include <string>

#include "d3dservice.h"
#include "debug_display_flags.h"
#include "orv_debug_screen.h"
#include "platform/file.h"
#include "task/game/game_debug_hud.h"
#include "task/game/game_fixture.h"
#include "task/game/task_gameend.h"
#include "task/game/task_gameover.h"
#include "task/game/task_inputassignment.h"
#include "task/game/task_itemgamen.h"
#include "task/game/task_optiongamen.h"
#include "task/game/task_outfitgamen.h"

namespace {

class GameStateTest : public GameRunTest {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        WriteStage({"*enter", "@END", "*start", "@SCENE *main", "*main", "@LFLG00 ON", "@END", "*exit", "@END"});
        // The next stage has a "*main" of its own: a scene label left over from the first stage
        // would restart it.
        WriteStage({"*enter", "@END", "*start", "@END", "*main", "@LFLG01 ON", "@END", "*replayed", "@END", "*exit", "@END"},
                   "script/stage1/next.txt");
        StartRun();
        Frames(1);  // the scene change "*start" asked for
        TakeLabels();
        FakeOverlayCodes().clear();
    }
    // Presses a control in the next frame (and lets it go after).
    void Press(int id) {
        HoldControl(id, true);
        Frames(1);
        HoldControl(id, false);
    }
    // Runs frames until the condition holds (at most `limit`); false when it never did.
    bool FramesUntil(bool (*condition)(), int limit) {
        for (int n = 0; n < limit; ++n) {
            Frames(1);
            if (condition()) return true;
        }
        return false;
    }
    // The screens key, then the frames until the item screen stands still with its focus task.
    void OpenItemScreen() {
        Press(CTLID_START);
        ASSERT_TRUE(StateIs(&GameStateItemScreen));
        ASSERT_TRUE(FramesUntil([] { return P1::EnableTaskHandle(GetItemScreenInputTask()); }, 20));
    }
    void OpenEndGameMenu() {
        Press(CTLID_LS2);
        ASSERT_TRUE(StateIs(&GameStatePause));
    }
};

TEST_F(GameStateTest, EndGameOpensTheMenuWithTheGamePoolsPaused) {
    OpenEndGameMenu();
    EXPECT_NE(0, IsGameTaskPaused());
    EXPECT_EQ(0, GetGameEndResult());
    Frames(5);
    EXPECT_TRUE(StateIs(&GameStatePause)) << "no result: it waits";
}

// Results 1 and 2 cover the screen and finish the game with 2 and 1; 3 plays on.
struct EndCase {
    int result;
    int finished;
};
class EndGameResult : public GameStateTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndGameResult, FinishesTheGameScreen) {
    OpenEndGameMenu();
    SetGameEndResult(GetParam().result);
    Frames(1);
    EXPECT_FALSE(GetGamenManager().IsRunning());
    EXPECT_EQ(GetParam().finished, GetGamenManager().Result());
    // Covered at once by the choice, then again by the run end's BeginPlay.
    EXPECT_EQ((std::vector<int>{5, 5}), FakeOverlayCodes());
}

INSTANTIATE_TEST_SUITE_P(Choices, EndGameResult, ::testing::Values(EndCase{1, 2}, EndCase{2, 1}),
                         [](const ::testing::TestParamInfo<EndCase>& info) {
                             return info.param.result == 1 ? std::string("SaveAndQuit") : std::string("Quit");
                         });

TEST_F(GameStateTest, PlayOnGoesBackToMainAndTheDecideKeyClosesTheMenuWithIt) {
    OpenEndGameMenu();
    SetGameEndResult(3);
    Frames(1);
    EXPECT_TRUE(StateIs(&GameStateMain));
    EXPECT_EQ(0, IsGameTaskPaused());
    OpenEndGameMenu();
    Press(CTLID_A);  // the menu closes with 3 ...
    Frames(1);       // ... which the state task reads in the next frame
    EXPECT_TRUE(StateIs(&GameStateMain));
    EXPECT_TRUE(GetGamenManager().IsRunning());
}

TEST_F(GameStateTest, RunHeldKeepsTheResultUnreadAndRunAttackWithoutADirectionDoesNothing) {
    OpenEndGameMenu();
    SetGameEndResult(3);
    HoldControl(CTLID_B, true);
    Frames(3);
    EXPECT_TRUE(StateIs(&GameStatePause));
    HoldControl(CTLID_A, true);
    Frames(3);
    EXPECT_TRUE(StateIs(&GameStatePause));
    EXPECT_TRUE(TakeLabels().empty());
    HoldControl(CTLID_A, false);
    HoldControl(CTLID_B, false);
    Frames(1);
    EXPECT_TRUE(StateIs(&GameStateMain));
}

TEST_F(GameStateTest, RunAttackUpRestartsTheCurrentSceneNormally) {
    RunObject().replayMode = GAME_REPLAY_RECORD;  // not applied until a BeginPlay
    OpenEndGameMenu();
    HoldControl(CTLID_B, true);
    HoldControl(CTLID_A, true);
    HoldControl(CTLID_UP, true);
    Frames(1);
    EXPECT_TRUE(StateIs(&GameStateMain));
    EXPECT_EQ(GAME_REPLAY_NORMAL, RunObject().replayMode);
    Frames(1);
    EXPECT_EQ((std::vector<std::string>{"*main"}), TakeLabels());
    EXPECT_EQ(REPLAY_IDLE, gReplayDevice.GetMode());
}

// The replay keys restart the current scene label; with none, or one the stage script lacks, and
// no replay label the script has, they report the script and do nothing: the menu stays, the mode
// is kept, no label runs. A stage change leaves no scene label behind (the new stage's "*start"
// here asks for no scene, and it has a "*main" that the old scene label would name).
TEST_F(GameStateTest, TheReplayKeysWithoutARunnableSceneLabelReportAndDoNothing) {
    const struct {
        const char* name;
        const char* label;  // set as the scene label; null: the stage change
        const char* record;  // the replay record's label
        int key;
        const char* script;
    } cases[] = {
        {"no label, playing an empty record", "", "", CTLID_LEFT, "stage0x.txt"},
        {"no label, playing a record of a label the script lacks", "", "*nowhere", CTLID_LEFT, "stage0x.txt"},
        {"no label, recording", "", "*main", CTLID_RIGHT, "stage0x.txt"},
        {"a label the script lacks", "*gone", "", CTLID_LEFT, "stage0x.txt"},
        {"after a stage change, normally", nullptr, "", CTLID_UP, "next.txt"},
        {"after a stage change, playing", nullptr, "*nowhere", CTLID_LEFT, "next.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.label != nullptr) {
            RunObject().stage.SetSceneLabel(c.label);
        } else if (std::string(RunObject().stage.stagePath).find("next.txt") == std::string::npos) {
            RunObject().stage.SetSceneLabel("*main");  // the first stage's scene, which next.txt has too
            Run("@STAGE script/stage1/next.txt");
            Frames(1);
        }
        GetSystemCore().replayRecord.Clear();
        GetSystemCore().replayRecord.SetLabel(c.record);
        TakeLabels();
        RunObject().replayMode = GAME_REPLAY_NORMAL;
        OpenEndGameMenu();
        ClearFileError();
        HoldControl(CTLID_B, true);
        HoldControl(CTLID_A, true);
        HoldControl(c.key, true);
        Frames(3);
        EXPECT_TRUE(StateIs(&GameStatePause)) << "the menu stays";
        EXPECT_EQ(GAME_REPLAY_NORMAL, RunObject().replayMode);
        EXPECT_NE(std::string::npos, FileErrorText().find(c.script)) << FileErrorText();
        for (int id : {c.key, int{CTLID_A}, int{CTLID_B}}) HoldControl(id, false);
        SetGameEndResult(3);
        Frames(2);
        EXPECT_TRUE(StateIs(&GameStateMain));
        EXPECT_TRUE(TakeLabels().empty());
        EXPECT_EQ(REPLAY_IDLE, gReplayDevice.GetMode());
    }
}

// Playback starts at the record's label whether or not the current scene has a runnable one; a
// record whose label the script lacks leaves the current scene to start again normally.
TEST_F(GameStateTest, PlaybackRunsTheRecordsLabelInPlaceOfTheSceneLabel) {
    const struct {
        const char* name;
        const char* label;  // set as the scene label; null: the stage change
        const char* record;
        const char* runs;
        int device;
    } cases[] = {
        {"no scene label", "", "*main", "*main", REPLAY_PLAYING},
        {"a scene label the script lacks", "*gone", "*main", "*main", REPLAY_PLAYING},
        {"another scene label", "*start", "*main", "*main", REPLAY_PLAYING},
        {"a record label the script lacks", "*main", "*nowhere", "*main", REPLAY_IDLE},
        {"after a stage change", nullptr, "*replayed", "*replayed", REPLAY_PLAYING},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.label != nullptr) {
            RunObject().stage.SetSceneLabel(c.label);
        } else {
            Run("@STAGE script/stage1/next.txt");
            Frames(1);
        }
        GetSystemCore().replayRecord.Clear();
        GetSystemCore().replayRecord.SetLabel(c.record);
        TakeLabels();
        OpenEndGameMenu();
        ::testing::internal::CaptureStderr();
        for (int id : {CTLID_B, CTLID_A, CTLID_LEFT}) HoldControl(id, true);
        Frames(1);
        for (int id : {CTLID_B, CTLID_A, CTLID_LEFT}) HoldControl(id, false);
        EXPECT_TRUE(StateIs(&GameStateMain));
        Frames(1);
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ((std::vector<std::string>{c.runs}), TakeLabels());
        EXPECT_STREQ(c.runs, RunObject().stage.GetSceneLabel());
        EXPECT_EQ(c.device, gReplayDevice.GetMode());
        gReplayDevice.Stop();
    }
}

TEST_F(GameStateTest, UnderThePlayStateLockEndGameDoesNothingButAPendingStageChangeRuns) {
    EXPECT_EQ(1, Run("@GAME LOCKEDPLAYSTATE"));
    Run("@STAGE script/stage1/next.txt");
    HoldControl(CTLID_LS2, true);
    Frames(1);
    EXPECT_TRUE(StateIs(&GameStateMain));
    EXPECT_EQ((std::vector<std::string>{"*exit", "*enter", "*start"}), TakeLabels());
    HoldControl(CTLID_LS2, false);
    HoldControl(CTLID_START, true);
    Frames(1);
    EXPECT_TRUE(StateIs(&GameStateMain)) << "nor do the screens open";
}

// The screens key opens the screen the player used last: equipment after the equipment screen,
// the item screen otherwise, with the game pools paused. The key again slides it up; once it has
// closed, play goes on.
struct ScreensCase {
    int last;
    TaskProc state;
    Handle (*input)();
};
class ScreensKey : public GameStateTest, public ::testing::WithParamInterface<ScreensCase> {};

TEST_P(ScreensKey, OpensTheLastScreenAndTheKeyClosesItAgain) {
    SetLastGameScreen(GetParam().last);
    Press(CTLID_START);
    EXPECT_TRUE(StateIs(GetParam().state));
    EXPECT_NE(0, IsGameTaskPaused());
    EXPECT_NE(0, IsGameDrawEnabled()) << "the game stays drawn behind the page";
    static Handle (*input)();
    input = GetParam().input;
    ASSERT_TRUE(FramesUntil([] { return P1::EnableTaskHandle(input()); }, 20)) << "slid down";
    Press(CTLID_START);
    EXPECT_TRUE(FramesUntil([] { return StateIs(&GameStateMain); }, 20));
    EXPECT_EQ(0, IsGameTaskPaused());
    EXPECT_EQ(GetParam().last, GetLastGameScreen());
}

INSTANTIATE_TEST_SUITE_P(Last, ScreensKey,
                         ::testing::Values(ScreensCase{0, &GameStateItemScreen, &GetItemScreenInputTask},
                                           ScreensCase{1, &GameStateOutfitScreen, &GetOutfitScreenInputTask}),
                         [](const ::testing::TestParamInfo<ScreensCase>& info) {
                             return info.param.last == 0 ? std::string("Items") : std::string("Equipment");
                         });

// The view button goes from one page to the other; the screen used last is remembered.
TEST_F(GameStateTest, TheViewButtonGoesBetweenTheItemAndEquipmentScreens) {
    OpenItemScreen();
    Press(CTLID_RS);
    EXPECT_EQ(ITEMSCREEN_TO_OUTFIT, GetItemScreenResult()) << "set as the slide-out starts";
    Frames(1);
    EXPECT_TRUE(StateIs(&GameStateOutfitScreen));
    EXPECT_EQ(1, GetLastGameScreen());
    ASSERT_TRUE(FramesUntil([] { return P1::EnableTaskHandle(GetOutfitScreenInputTask()); }, 20));
    Press(CTLID_RS);
    Frames(1);
    EXPECT_TRUE(StateIs(&GameStateItemScreen));
    EXPECT_EQ(0, GetLastGameScreen());
    EXPECT_NE(0, IsGameTaskPaused());
}

// The options button: the option screen over an undrawn game; closing it (here by the screens
// key) brings the item screen back at once, already in place.
TEST_F(GameStateTest, TheOptionsButtonOpensTheOptionsAndTheirClosingTheItemScreenAtOnce) {
    OpenItemScreen();
    Press(CTLID_UP);
    Press(CTLID_A);
    EXPECT_EQ(ITEMSCREEN_OPTIONS, GetItemScreenResult());
    Frames(1);
    EXPECT_TRUE(StateIs(&GameStateOptionScreen));
    EXPECT_EQ(0, IsGameDrawEnabled());
    EXPECT_EQ(ITEMSCREEN_TO_OUTFIT, GetItemScreenResult()) << "the page closed behind the options";
    EXPECT_EQ(nullptr, GetItemScreenWork().gridCursor);
    Press(CTLID_START);
    EXPECT_EQ(3, GetOptionScreenResult());
    Frames(1);
    EXPECT_TRUE(StateIs(&GameStateItemScreen));
    EXPECT_NE(0, IsGameDrawEnabled());
    EXPECT_NE(0, IsGameTaskPaused());
    EXPECT_EQ(0, GetItemScreenWork().ox);
    EXPECT_EQ(0, GetItemScreenWork().oy);
    EXPECT_TRUE(P1::EnableTaskHandle(GetItemScreenInputTask())) << "open at once";
}

// The run's end closes the in-game screen that is open, as it closes the end-game menu: none of
// its tasks runs on, none of its sprites stays drawn, and keys pressed afterwards reach nothing
// of it (a closing option screen would look for the status display, which is gone).
enum class OpenScreen { Items, Equipment, Options, KeyAssignment };
std::string ScreenName(OpenScreen screen) {
    static const char* const names[] = {"Items", "Equipment", "Options", "KeyAssignment"};
    return names[static_cast<int>(screen)];
}
class RunEndWithScreen : public GameStateTest, public ::testing::WithParamInterface<OpenScreen> {
protected:
    void Open(OpenScreen screen) {
        OpenItemScreen();
        if (screen == OpenScreen::Equipment) {
            Press(CTLID_RS);
            ASSERT_TRUE(FramesUntil([] { return P1::EnableTaskHandle(GetOutfitScreenInputTask()); }, 20));
        }
        if (screen == OpenScreen::Options || screen == OpenScreen::KeyAssignment) {
            Press(CTLID_UP);
            Press(CTLID_A);
            Frames(1);
            ASSERT_TRUE(StateIs(&GameStateOptionScreen));
        }
        if (screen == OpenScreen::KeyAssignment) {
            for (int i = 0; i < OPTION_ROW_KEYCONFIG; ++i) {
                Press(CTLID_DOWN);
                Frames(1);
            }
            Press(CTLID_A);
            Frames(2);
            ASSERT_TRUE(P1::EnableTaskHandle(GetInputAssignTask()));
        }
    }
};

TEST_P(RunEndWithScreen, ClosesItWithItsTasksAndSprites) {
    Open(GetParam());
    if (HasFatalFailure()) return;
    EndRun();
    for (Handle h : {GetItemScreenTask(), GetItemScreenInputTask(), GetOutfitScreenTask(), GetOutfitScreenInputTask(),
                     GetOptionScreenTask(), GetInputAssignTask()})
        EXPECT_FALSE(P1::EnableTaskHandle(h));
    // The pages that were opened hold no sprite any more.
    EXPECT_EQ(nullptr, GetItemScreenWork().gridCursor);
    EXPECT_EQ(nullptr, GetItemScreenWork().icons[0]);
    if (GetParam() == OpenScreen::Equipment) {
        for (const OutfitRow& row : GetOutfitScreenWork().rows) EXPECT_EQ(nullptr, row.cursor);
    }
    if (GetParam() == OpenScreen::Options || GetParam() == OpenScreen::KeyAssignment) {
        for (const Sprite2D* sprite : GetOptionScreenWork().sprites) EXPECT_EQ(nullptr, sprite);
    }
    if (GetParam() == OpenScreen::KeyAssignment) {
        for (const Sprite2D* sprite : GetInputAssignWork().sprites) EXPECT_EQ(nullptr, sprite);
        EXPECT_EQ(nullptr, GetInputAssignWork().rows[0].label);
    }
    for (int id : {CTLID_START, CTLID_A, CTLID_RS, CTLID_LS2}) Press(id);
    Frames(30);
}

INSTANTIATE_TEST_SUITE_P(Open, RunEndWithScreen,
                         ::testing::Values(OpenScreen::Items, OpenScreen::Equipment, OpenScreen::Options,
                                           OpenScreen::KeyAssignment),
                         [](const ::testing::TestParamInfo<OpenScreen>& info) { return ScreenName(info.param); });

TEST_F(GameStateTest, LifeAtZeroOpensGameOverWhoseChoiceFinishesTheGameWithLifeSix) {
    Data().status.lifeMax = 16;
    CastGameDataSpell(SPELL_GAMEDATA_DEAD, Handle());
    EXPECT_TRUE(StateIs(&GameStateGameOver));
    EXPECT_EQ(1, IsGameOverOpen());
    CastGameDataSpell(SPELL_GAMEDATA_DEAD, Handle());  // heard and ignored
    Frames(3);
    EXPECT_TRUE(GetGamenManager().IsRunning());
    SetGameOverResult(4);
    Frames(1);
    EXPECT_EQ(GAME_OVER_LIFE, Data().status.life);
    EXPECT_FALSE(GetGamenManager().IsRunning());
    EXPECT_EQ(4, GetGamenManager().Result());
    // The screen's own colour and fade-in, then colour at the choice and opaque as the game ends.
    EXPECT_EQ((std::vector<int>{5, 1, 5, 5}), FakeOverlayCodes());
}

// The debug texts while the debug display is shown.
class GameHudTest : public GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        shownBefore_ = *GetDebugDisplayShownFlag();
        *GetDebugDisplayShownFlag() = 1;
        CastSpell(GetSystemCore().spellSystem, nullptr, SPELL_DEBUG_SCREEN,
                  reinterpret_cast<Param>(GetDebugDisplayShownFlag()), Handle());
    }
    void TearDown() override {
        *GetDebugDisplayShownFlag() = shownBefore_;
        GameStateTest::TearDown();
    }
    static const GameDebugHud& Hud() { return GetGameDebugHud(); }
    static bool ModeShown() { return (Hud().mode->rec.attribute & ATR_HIDE) == 0; }

private:
    int shownBefore_ = 0;
};

TEST_F(GameHudTest, ShowsTheModeThePlayTimeAndTheCaptionAtTheirPlaces) {
    EXPECT_EQ(std::wstring(L"script/stage0/stage0x.txt[](*main)"), Hud().captionText);
    const int cell = 30;  // the shared text cell: the large font's height
    EXPECT_EQ(30, GetFontBHeight());
    EXPECT_EQ(470, Hud().mode->rec.x);
    EXPECT_EQ(490, Hud().mode->rec.y);
    EXPECT_EQ(5 * cell, Hud().mode->rec.clipWidth);
    EXPECT_EQ(350, Hud().playTime->rec.x);
    EXPECT_EQ(50, Hud().caption->rec.x);
    EXPECT_EQ(0, Hud().caption->rec.y);
    EXPECT_EQ(10 * cell, Hud().caption->rec.clipWidth);
    EXPECT_EQ(cell, Hud().caption->rec.clipHeight);
    TestClockMs() += ((1 * 60 + 2) * 60 + 3) * 1000;
    Frames(30);
    EXPECT_EQ(std::wstring(L"通常"), Hud().mode->rec.text);
    EXPECT_EQ(GAME_HUD_COLOUR_NORMAL, Hud().mode->rec.colour);
    EXPECT_EQ(std::wstring(L"PlayTime(1:2:3)"), Hud().timeText);
}

TEST_F(GameHudTest, WhileRecordingTheModeBlinksEverySixteenFrames) {
    gReplayDevice.StartRecording();
    Frames(1);
    EXPECT_EQ(std::wstring(L"■録画"), Hud().mode->rec.text);
    EXPECT_EQ(GAME_HUD_COLOUR_RECORD, Hud().mode->rec.colour);
    int toggles = 0;
    bool shown = ModeShown();
    for (int frame = 0; frame < 64; ++frame) {
        Frames(1);
        if (ModeShown() != shown) {
            ++toggles;
            shown = ModeShown();
        }
    }
    EXPECT_EQ(4, toggles);
    gReplayDevice.StartPlayback();
    Frames(1);
    EXPECT_EQ(std::wstring(L"▲再生"), Hud().mode->rec.text);
    EXPECT_EQ(GAME_HUD_COLOUR_PLAY, Hud().mode->rec.colour);
}

}  // namespace
