// A player's whole road through the real game on the sample world, headless, without a single
// report on the way or at the end: the logo, the title, the data select, the meadow, a talk in the
// town, the save signboard, the item screen and the equipment screen, the first-person view, the
// end-game menu and its save and quit, the title again, and the window closed twice (asked, then quit). A report is a message sent to a task that
// no longer exists or any other check that failed on the way.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "common/report.h"
#include "e2e_game.h"
#include "e2e_hero.h"
#include "e2e_screens.h"
#include "orvservice.h"
#include "runflags.h"
#include "system/file/record_file.h"
#include "task/game/camwork/camera_work.h"
#include "task/game/game_run.h"
#include "task/game/game_state.h"
#include "task/gamedata_service.h"
#include "task/task_menu.h"
#include "task/task_msg.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr std::uint32_t CTLBIT_VIEW = ControlBit(CTLID_RS);
constexpr std::uint32_t CTLBIT_END_GAME = ControlBit(CTLID_LS2);

bool InState(TaskProc state) { return CurrentGameState() == state; }
bool Waiting() { return RESTCB::GetTask(GetMessageWindow().hDisplayTask)->process == &MsgWaitKeyState; }

void PushEvent(SDL_Event event) { ASSERT_EQ(1, SDL_PushEvent(&event)); }

// The registered tasks and the named sub-tasks of every service whose task has ended: a lookup by
// name that walks past one asks an ended task (a report), or reads the freed work record that held
// the entry. Each as "service: task" or "service: sub-task".
std::vector<std::string> EndedEntries() {
    std::vector<std::string> ended;
    TypeSafeProcessService* services[] = {&gServiceP0, &gServiceP1, &gServiceP2, &gServicePG};
    const char* names[] = {"P0", "P1", "P2", "PG"};
    for (int i = 0; i < 4; ++i) {
        ServiceTable::Iterator links;
        for (ServiceLink* link = links.Begin(services[i]->GetRegistrationTable(), 0); link != nullptr; link = links.Next()) {
            if (RESTCB::GetTask(link->GetTask()) == nullptr) ended.push_back(std::string(names[i]) + ": task");
            SubTaskTable::Iterator subs;
            for (SubTaskEntry* e = subs.Begin(link->subTasks, 0); e != nullptr; e = subs.Next())
                if (RESTCB::GetTask(e->data) == nullptr) ended.push_back(std::string(names[i]) + ": sub-task");
            subs.End();
        }
        links.End();
    }
    return ended;
}

#define EXPECT_NO_ENDED_ENTRIES(when)                                          \
    do {                                                                       \
        for (const std::string& e : EndedEntries()) ADD_FAILURE() << (when) << ": an ended " << e; \
    } while (0)

// Every report of the test, the game's end included: the capture outlives the fixture's end of
// the game, and the check comes after it.
class E2eRoadReportsTest : public E2eHeroGameTest {
protected:
    void TearDown() override {
        E2eHeroGameTest::TearDown();
        for (const ReportRecord& r : reports.records())
            ADD_FAILURE() << "report " << (r.stop ? "(stop) " : "") << r.file << "(" << r.line << "): " << r.expr;
    }

    // Before the person at (x, z), facing it from the north, run pressed: the talk's pages are
    // read with attack, and a choice menu, when one opens, is decided on its first item.
    void TalkFromTheNorth(float x, float z) {
        PutHeroAt({x, 0.0f, z + 1.0f}, PI);
        ASSERT_EQ(30, App().RunFrames(30));
        Hold(CTLBIT_B, 1);
        ASSERT_GT(RunUntil(&Waiting, 200), 0) << "a page typed out";
        for (int step = 0; step < 8 && s_cStateSystem.GetCurrent() != &DescWait; ++step) {
            if (Waiting() || IsMenuOpen() != 0) Hold(CTLBIT_A, 1);
            RunUntil([] { return Waiting() || IsMenuOpen() != 0 || s_cStateSystem.GetCurrent() == &DescWait; }, 200);
        }
        ASSERT_EQ(&DescWait, s_cStateSystem.GetCurrent()) << "play given back";
    }

    // The road itself, from the start-up to the closed window; `field` first takes the sphere on the
    // straight way from the walk-in to the town into the field scene and back.
    void Road(bool field = false, bool tour = false);

    ReportCapture reports;
};

void E2eRoadReportsTest::Road(bool field, bool tour) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    if (tour) {
        PutHeroAt({100.0f, 0.0f, 20.0f}, PI);
        ASSERT_GT(RunUntil([] { return GetCameraModeMachine().mode == CAMERA_MODE_SCRIPT; }, 10), 0) << "the tour";
        ASSERT_GT(RunUntil([] { return GetCameraModeMachine().mode == CAMERA_MODE_MOVE1; }, 600), 0) << "its end";
        Hold(CTLBIT_LEFT, 1);  // he sat down meanwhile: a direction gets him up
        ASSERT_GT(RunUntil([] { return s_cStateSystem.GetCurrent() == &DescWait; }, 240), 0);
        EXPECT_NO_ENDED_ENTRIES("after the camera tour");
    }
    if (field) {
        for (const char* scene : {"*field", "*main"}) {
            PutHeroAt({115.0f, 0.0f, 30.0f}, PI);
            ASSERT_GT(RunUntil([&] { return std::string(GetGameRun().stage.GetSceneLabel()) == scene; }, 240), 0) << scene;
            ASSERT_GT(RunUntil([] { return IsPlayerAlive() && s_cStateSystem.GetCurrent() == &DescWait; }, 240), 0);
            EXPECT_NO_ENDED_ENTRIES(scene);
        }
    }

    // A talk in the town: the lady, her three lines and her question.
    TalkFromTheNorth(100.0f, 15.0f);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_NO_ENDED_ENTRIES("after the talk");
    // The save signboard in the middle of the town: the game kept, two pages read.
    TalkFromTheNorth(118.0f, 14.0f);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_NO_ENDED_ENTRIES("after the save signboard");
    // Left alone a while, as a player reading the signboard: the hero sits down and falls asleep.
    ASSERT_EQ(400, App().RunFrames(400));

    // The item screen, the equipment screen beside it, closed by the screens key.
    Play({CTLBIT_START}, 0);
    ASSERT_TRUE(InState(&GameStateItemScreen));
    ASSERT_GT(RunUntil(&ItemScreenStill, 30), 0);
    Play({CTLBIT_VIEW}, 0);
    ASSERT_GT(RunUntil(&OutfitScreenStill, 30), 0);
    Play({CTLBIT_START}, 0);
    ASSERT_GT(RunUntil([] { return InState(&GameStateMain); }, 60), 0);
    EXPECT_NO_ENDED_ENTRIES("after the screens");
    // A direction gets him up again.
    Hold(CTLBIT_LEFT, 1);
    ASSERT_GT(RunUntil([] { return s_cStateSystem.GetCurrent() == &DescWait; }, 240), 0);

    // Through the hero's eyes and back; then the end-game menu: save and quit.
    Hold(CTLBIT_VIEW, 1);
    Hold(0, 30);
    ASSERT_EQ(CAMERA_MODE_LOOK, GetCameraModeMachine().mode);
    Hold(CTLBIT_VIEW, 1);
    ASSERT_GT(RunUntil([] { return GetGameRun().IsPlayStateLocked() == 0; }, 60), 0);
    Hold(0, 30);
    EXPECT_NO_ENDED_ENTRIES("after the first-person view");
    Play({CTLBIT_END_GAME, 0, CTLBIT_DOWN, 0, CTLBIT_A}, 0);
    ASSERT_GT(RunUntil([] { return ScreenRunning("TITLE"); }, 180), 0);
    ASSERT_EQ(600, App().RunFrames(600));  // ten seconds on the title
    EXPECT_NO_ENDED_ENTRIES("on the title");

    // The window closed: the first close asks, the second quits.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    PushEvent(quit);
    ASSERT_EQ(60, App().RunFrames(60));  // the question read
    EXPECT_EQ(1, IsCloseRequested());
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    PushEvent(close);
    EXPECT_EQ(0, App().RunFrames(5)) << "the second close quits";
    EXPECT_FALSE(App().IsWindowOpen());
}

TEST_F(E2eRoadReportsTest, TheRoadOfANewGameMakesNoReport) { Road(); }

// The same road by way of the field scene: the sphere at (115, 0, 30) lies on the straight way from
// the walk-in to the town, and the field scene's own sphere there leads back.
TEST_F(E2eRoadReportsTest, TheRoadThroughTheFieldSceneAndBackMakesNoReport) { Road(true); }

// The same road by way of the camera tour, whose sphere at (100, 0, 20) lies just north of the lady.
TEST_F(E2eRoadReportsTest, TheRoadThroughTheCameraTourMakesNoReport) { Road(false, true); }

// The same road on a save that has items on the item buttons: the bombs (five) on the first, the
// telescope on the second.
TEST_F(E2eRoadReportsTest, TheRoadOfAGameWithItemsOnTheButtonsMakesNoReport) {
    GameData fixture = SlotFixture();
    fixture.status.item[12] = true;
    fixture.status.itemVar[ITEMVAR_BOMBS] = 5;
    fixture.status.item[16] = true;
    fixture.status.selectItem[0] = 12;
    fixture.status.selectItem[1] = 16;
    ASSERT_TRUE(WriteGameDataFile((std::filesystem::path(world.path()) / kGameDataFileNames[0]).c_str(), &fixture));
    Road();
}

}  // namespace
