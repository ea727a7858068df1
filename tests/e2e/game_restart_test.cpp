// A game ended the way a test ends it and started again in the same process begins afresh: an
// in-game screen left open at the end does not reach into the next run. Ended with the item screen
// open, the next run's end (the staff roll taking over) gives back only its own sprites: nothing is
// reported and the staff roll starts with as many of P1's sprites free as after a run that opened
// no screen.
#include <gtest/gtest.h>

#include "common/report.h"
#include "e2e_game.h"
#include "e2e_screens.h"
#include "system/control/control_ids.h"
#include "task/game/game_run.h"
#include "task/game/game_state.h"
#include "task/game/stage_controller.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

class GameRestart : public E2eGameTest {
protected:
    // Into the game with the scene faded in.
    void ReachScene() {
        ReachGame();
        if (HasFatalFailure()) return;
        ASSERT_GT(RunUntil(&SceneFadedIn, 120), 0);
    }
    // The run ended by the staff roll's event; P1's free sprites once the staff roll has started.
    int EndRunIntoTheStaffRoll() {
        GetGameRun().stage.RequestEvent("*staffroll");
        EXPECT_GT(RunUntil([] { return ScreenRunning("STAFFROLL"); }, 40), 0);
        return P1::GetSpriteFreeCount();
    }
    // The game ended as between two tests, and started again.
    void Restart() {
        TearDown();
        ReachScene();
    }
};

TEST_F(GameRestart, AnItemScreenLeftOpenAtTheEndIsGoneFromTheNextRun) {
    ReachScene();
    ASSERT_FALSE(HasFatalFailure());
    const int freeAfterPlainRun = EndRunIntoTheStaffRoll();

    Restart();
    ASSERT_FALSE(HasFatalFailure());
    Play({CTLBIT_START}, 0);
    ASSERT_EQ(&GameStateItemScreen, CurrentGameState());
    ASSERT_GT(RunUntil(&ItemScreenStill, 20), 0);

    Restart();
    ASSERT_FALSE(HasFatalFailure());
    ReportCapture reports;
    EXPECT_EQ(freeAfterPlainRun, EndRunIntoTheStaffRoll());
    for (const ReportRecord& r : reports.records()) ADD_FAILURE() << r.file << ":" << r.line << " " << r.expr;
}

}  // namespace
