// The front end of the real game on the sample world, headless on the SDL backend: after a
// short pause "gamen.txt" runs the logo, then the title; the decide key (attack, given as input
// bits through the replay device) ends the title with 0, and "gamen.txt" opens the data select. The window is read back at fixed frames of each screen and compared with golden
// pictures; on the disk audio driver the title's music writes sound, and back on the title by
// each way there (the end-game menu's quit and save-and-quit, from the meadow or from a stage with
// music of its own, the staff roll's end, the game over) it plays on, looping.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "d3dservice.h"
#include "e2e/e2e_game.h"
#include "orvcore.h"
#include "orvservice.h"
#include "render_mesh_geometry.h"
#include "system/control/control_ids.h"
#include "system/control/replay_device.h"
#include "task/game/game_run.h"
#include "task/game/sub_pchar.h"
#include "task/game/sub_statusview.h"
#include "task/game/task_gameover.h"
#include "task/gamedata_service.h"
#include "task/logo/logo.h"
#include "task/task_gamen.h"
#include "task/title/title.h"
#include "../platform/sdl/env_scope.h"
#include "../platform/sdl/gl_test_support.h"

namespace {

constexpr int kWindow = 481;
constexpr int kTolerance = 48;

bool LogoRunning() { return ScreenRunning("LOGO"); }
bool TitleRunning() { return ScreenRunning("TITLE"); }

// The loudest 16-bit sample the disk driver wrote from byte `from` on.
int LoudestSample(const std::string& bytes, std::uintmax_t from) {
    int loudest = 0;
    for (std::size_t i = from & ~std::uintmax_t{1}; i + 1 < bytes.size(); i += 2) {
        const auto sample = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                                      static_cast<unsigned char>(bytes[i + 1]) << 8);
        loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
    }
    return loudest;
}

class GameFrontScreens : public E2eGameTest {
protected:

    // The decide key, pressed in the next frame: input bits played back by the replay device.
    static void PressAttack() { PlayControls({CTLBIT_A}); }
};

TEST_F(GameFrontScreens, TheLogoThenTheTitleWhoseDecisionOpensTheDataSelect) {
    StartUp();
    const BackBufferSize size = Device().GetBackBufferSize();
    ASSERT_EQ(kWindow, size.width);
    ASSERT_EQ(kWindow, size.height);
    ASSERT_GT(RunUntil(LogoRunning, 60), 0) << "the logo starts after the pause";

    // Frame 1 of the logo has run. Frame 100: the rows still swing and the model turns; frame 270:
    // the rows have settled, the sparkle rises and the motion plays.
    ASSERT_EQ(99, App().RunFrames(99));
    EXPECT_TRUE(MatchesGolden("e2e_logo_frame100", kWindow, kWindow, Frame(), kTolerance));
    ASSERT_EQ(170, App().RunFrames(170));
    EXPECT_TRUE(MatchesGolden("e2e_logo_frame270", kWindow, kWindow, Frame(), kTolerance));

    // Without input the logo ends 332 frames after its start and the title follows.
    const int rest = RunUntil(TitleRunning, 100);
    ASSERT_GT(rest, 0);
    EXPECT_GE(270 + rest, 332);
    EXPECT_FALSE(LogoRunning());
    EXPECT_EQ(0, GetGamenManager().Result());
    ASSERT_EQ(64, App().RunFrames(64));  // frame 65: the prompt is shown, the drop falls
    EXPECT_TRUE(MatchesGolden("e2e_title_frame65", kWindow, kWindow, Frame(), kTolerance));
    // The title model and its sphere, unchanged from frame to frame, are drawn from the device's
    // copies (the logo's turning sphere-mapped model is sent with each draw).
    EXPECT_EQ(2, KeptMeshGeometryCount());
    ASSERT_EQ(200, App().RunFrames(200));
    EXPECT_TRUE(TitleRunning()) << "the title waits for a key";

    PressAttack();
    const int frames = RunUntil([] { return !TitleRunning(); }, 40);
    gReplayDevice.Stop();
    EXPECT_EQ(17, frames) << "the key's frame and 16 more";
    EXPECT_EQ(0, GetGamenManager().Result());
    EXPECT_GT(RunUntil([] { return ScreenRunning("DATASELECT"); }, 10), 0) << "the data select follows the title";
}

TEST_F(GameFrontScreens, TheTitleMusicWritesSoundOnTheDiskDriver) {
    TestFolder scratch;
    const std::string raw = scratch / "out.raw";
    EnvScope driver("SDL_AUDIODRIVER", "disk");
    EnvScope file("SDL_DISKAUDIOFILE", raw.c_str());
    StartUp();
    ASSERT_GT(RunUntil(LogoRunning, 60), 0);
    PressAttack();  // the logo ends early
    ASSERT_GT(RunUntil(TitleRunning, 60), 0);
    gReplayDevice.Stop();
    const std::uintmax_t titleStart = std::filesystem::file_size(raw);
    // A second and a half of the title in real time, for the audio thread to write.
    for (int i = 0; i < 150; ++i) {
        ASSERT_EQ(1, App().RunFrames(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(TitleRunning());
    const std::string bytes = TestFolder::Read(raw);
    ASSERT_GT(bytes.size(), titleStart + 44100u) << "a quarter second or more of the title's sound";
    EXPECT_GT(LoudestSample(bytes, titleStart), 300) << "the title's music is not silent";
}

// A way back to the title from the game: the end-game menu opened where the game starts or in
// another stage, one down deciding its save-and-quit, two down its quit; the staff roll that
// follows the end of the adventure; or the game over, answered "no" twice.
enum class Route { EndGameMenu, StaffRoll, GameOver };
struct WayBack {
    const char* what;
    Route route;
    const char* stage;  // null: the meadow where the game starts
    int downs;          // the end-game menu's choice
};

void PrintTo(const WayBack& way, std::ostream* out) { *out << way.what; }

class GameBackOnTheTitle : public GameFrontScreens, public ::testing::WithParamInterface<WayBack> {};

// The title's music, "bgm\feather.mid" (about ten seconds), loops on every visit: back on the title
// it still sounds after more than thirty seconds of it were written, past the 26 seconds after
// which it was once heard to stop.
TEST_P(GameBackOnTheTitle, ItsMusicStillSoundsAfterThirtySeconds) {
    TestFolder scratch;
    const std::string raw = scratch / "out.raw";
    // The disk driver, ten times faster than real time: the pieces pass by in seconds.
    EnvScope driver("SDL_AUDIODRIVER", "disk");
    EnvScope file("SDL_DISKAUDIOFILE", raw.c_str());
    EnvScope delay("SDL_DISKAUDIODELAY", "2");
    const auto walkInOver = [] { return IsPlayerAlive() && GetGameRun().IsPlayStateLocked() == 0; };
    ReachGame();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(RunUntil(walkInOver, 240), 0) << "the walk-in is over";
    if (GetParam().stage != nullptr) {
        GetGameRun().stage.RequestStage(GetParam().stage);
        ASSERT_GT(RunUntil([] { return GetSystemCore().musicPlayer.IsMusicPlaying(); }, 120), 0)
            << "the stage's own music plays";
        ASSERT_GT(RunUntil(walkInOver, 240), 0);
    }
    switch (GetParam().route) {
        case Route::EndGameMenu:  // down to the choice, decided
            if (GetParam().downs == 1)
                PlayControls({ControlBit(CTLID_LS2), 0, CTLBIT_DOWN, 0, CTLBIT_A});
            else
                PlayControls({ControlBit(CTLID_LS2), 0, CTLBIT_DOWN, 0, CTLBIT_DOWN, 0, CTLBIT_A});
            break;
        case Route::StaffRoll:  // the meadow's event that ends the adventure
            GetGameRun().stage.RequestEvent("*staffroll");
            break;
        case Route::GameOver:  // the last life lost on the damaging patch north of the start
            GetGameDataRecord().status.life = 1;
            Hold(CTLBIT_UP, 75);
            ASSERT_GT(RunUntil([] { return IsGameOverOpen() && IsSpriteVisible(GetGameOverWork().question); }, 600), 0);
            PlayControls({0, CTLBIT_RIGHT, 0, CTLBIT_A, 0, CTLBIT_RIGHT, 0, CTLBIT_A});  // each starts on "yes"
            break;
    }
    ASSERT_GT(RunUntil(TitleRunning, 3600), 0);
    gReplayDevice.Stop();
    const MusicPlayer& music = GetSystemCore().musicPlayer;
    EXPECT_TRUE(music.IsMusicLoaded("bgm\\feather.mid"));
    constexpr std::uintmax_t kSecond = 44100 * 4;  // bytes: 16-bit stereo
    const std::uintmax_t titleStart = std::filesystem::file_size(raw);
    const auto start = std::chrono::steady_clock::now();
    while (std::filesystem::file_size(raw) < titleStart + 31 * kSecond) {
        ASSERT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << "the driver writes";
        ASSERT_EQ(1, App().RunFrames(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(TitleRunning());
    EXPECT_TRUE(music.IsMusicPlaying());
    // The last second written.
    const std::string bytes = TestFolder::Read(raw);
    EXPECT_GT(LoudestSample(bytes, bytes.size() - kSecond), 300)
        << "the title's music is silent after " << (bytes.size() - titleStart) / kSecond << " s";
}

INSTANTIATE_TEST_SUITE_P(
    WaysBack, GameBackOnTheTitle,
    ::testing::Values(WayBack{"QuitInTheMeadow", Route::EndGameMenu, nullptr, 2},
                      WayBack{"SaveAndQuitInTheMeadow", Route::EndGameMenu, nullptr, 1},
                      WayBack{"QuitInTheEveningMeadowWithItsOwnMusic", Route::EndGameMenu, "script/stage1/stage1x.txt", 2},
                      WayBack{"TheStaffRollsEnd", Route::StaffRoll, nullptr, 0},
                      WayBack{"TheGameOverAnsweredNoTwice", Route::GameOver, nullptr, 0}),
    [](const ::testing::TestParamInfo<WayBack>& info) { return std::string(info.param.what); });

}  // namespace
