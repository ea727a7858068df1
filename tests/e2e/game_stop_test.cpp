// A run that stops inside a frame (a stop in a test build throws) fails its test and no other:
// the game's end stops too, on the frame's open profile section, yet the engine is taken down and
// the next start-up in the process reaches the logo.
#include <gtest/gtest.h>

#include "common/report.h"
#include "e2e_game.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

Param StopInFrameProc(Handle self) {
    if (P0::GetTaskMessage(self).GetType() == TASKMSG_FRAME) VM_STOP("a planted stop");
    return 0;
}

using GameStop = E2eGameTest;

TEST_F(GameStop, AGameThatStoppedInsideAFrameIsTakenDownAndTheNextStartsAfresh) {
    StartUp();
    ASSERT_FALSE(HasFatalFailure());
    {
        ReportCapture quiet;
        P0::CreateTask(&StopInFrameProc, 1, nullptr);
        EXPECT_THROW(App().RunFrames(1), StopError);
        EXPECT_THROW(TearDown(), StopError) << "the game's end stops on the open profile section";
    }
    // Still joined to the ended run's devices, the replay device would make the next start-up
    // loop for ever as it joins the new ones.
    ASSERT_EQ(nullptr, gReplayDevice.GetNext());
    StartUp();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GT(RunUntil([] { return ScreenRunning("LOGO"); }, 60), 0);
}

}  // namespace
