// The staff roll on the real game and the sample world, headless on the SDL backend: a game that
// an event ends with 5 runs it, it scrolls the credits of "common/staffroll.bmp" to
// "bgm\eos.mid" whatever is pressed, closes the colour in its 2696th frame, ends with 0 in its
// 3190th, and "gamen.txt" then goes back to the title. The window is compared with golden pictures
// at frames 600 and 2000.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "e2e/e2e_game.h"
#include "orvservice.h"
#include "system/control/control_ids.h"
#include "system/control/replay_device.h"
#include "task/game/game.h"
#include "task/game/game_run.h"
#include "task/game/stage_controller.h"
#include "task/staffroll/staffroll.h"
#include "task/task_gamen.h"
#include "task/task_posteffect.h"
#include "../platform/sdl/gl_test_support.h"

namespace {

constexpr int kWindow = 481;
constexpr int kTolerance = 48;

class GameStaffRoll : public E2eGameTest {
protected:
    // Into the game on slot 0, whose event "*staffroll" ends it with 5; the staff roll has just
    // started.
    void ToTheStaffRoll() {
        ReachGame();
        ASSERT_EQ(30, App().RunFrames(30));
        GetGameRun().stage.RequestEvent("*staffroll");
        ASSERT_GT(RunUntil([] { return ScreenRunning("STAFFROLL"); }, 40), 0);
    }
    static int OverlayAlpha() { return GetPostEffect(gServiceP0.FindSubTask("::MainScreen", true))->alpha; }
};

TEST_F(GameStaffRoll, ScrollsTheCreditsWhateverIsPressedAndEndsWithZeroThenTheTitle) {
    ToTheStaffRoll();
    EXPECT_TRUE(GetSystemCore().musicPlayer.IsMusicLoaded(STAFFROLL_MUSIC_FILE));
    EXPECT_TRUE(GetSystemCore().musicPlayer.IsMusicPlaying());
    // Every control but the one that ends a playback, on and off, for the first 900 frames.
    std::vector<std::uint32_t> words;
    for (int i = 0; i < REPLAY_FRAME_NUM; ++i) words.push_back(i % 2 == 0 ? 0x3fff : 0);
    std::int32_t* entries = GetSystemCore().replayRecord.entries;
    for (int i = 0; i < REPLAY_FRAME_NUM; ++i) entries[i] = static_cast<std::int32_t>(words[i]);
    gReplayDevice.StartPlayback();

    ASSERT_EQ(600, App().RunFrames(600));
    EXPECT_EQ(167, GetStaffRollScreenRoll().GetY()) << "600 single-precision steps of 0.2 from 288: 167.9994";
    EXPECT_TRUE(MatchesGolden("e2e_staffroll_frame600", kWindow, kWindow, Frame(), kTolerance));
    ASSERT_EQ(1400, App().RunFrames(1400));
    EXPECT_TRUE(MatchesGolden("e2e_staffroll_frame2000", kWindow, kWindow, Frame(), kTolerance));
    gReplayDevice.Stop();

    int frame = 2000;
    int closing = -1;
    while (ScreenRunning("STAFFROLL") && frame < 3300) {
        ASSERT_EQ(1, App().RunFrames(1));
        ++frame;
        if (closing < 0 && OverlayAlpha() > 0) closing = frame;  // faded out long before
    }
    EXPECT_EQ(2696 + 1, closing) << "code 0 in frame 2696; the colour's first step in the frame after";
    EXPECT_EQ(3190, frame) << "the roll ends";
    EXPECT_EQ(0, GetGamenManager().Result());
    EXPECT_GT(RunUntil([] { return ScreenRunning("TITLE"); }, 10), 0) << "gamen.txt went back to the title";
    EXPECT_FALSE(GetSystemCore().musicPlayer.IsMusicLoaded(STAFFROLL_MUSIC_FILE)) << "the title's music follows";
}

}  // namespace
