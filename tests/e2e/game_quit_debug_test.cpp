// The game on the sample world, in this process through its real entry sequence on the SDL
// backend (headless): F1 shows the debug display and hides it again, a close request freezes the
// game and asks
// 「ゲームを終了しますか？」 (the frame read back and compared with its golden picture), and a
// second close, the window's close button this time, quits.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "d3dservice.h"
#include "e2e/e2e_game.h"
#include "debug_display_flags.h"
#include "orv_quit_confirm.h"
#include "orvtrace.h"
#include "runflags.h"
#include "system/control/control_ids.h"
#include "system/control/replay_device.h"
#include "support/debug_overlay_standin.h"
#include "system/resource/bmp_writer.h"
#include "system/resource/resource.h"
#include "../platform/sdl/gl_test_support.h"

namespace {

// The debug display's first update needs "::DebugScreen": a stand-in when the world's global
// script does not make the overlay.
void EnsureOverlayAfterInit(const char* step, void*) {
    if (std::strcmp(step, "global.txt *init") == 0) EnsureDebugOverlay();
}

void Push(SDL_Event event) { ASSERT_EQ(1, SDL_PushEvent(&event)); }

SDL_Event KeyEvent(Uint32 type, SDL_Scancode scancode) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    return event;
}

class GameQuitDebug : public E2eGameTest {
protected:
    void SetUp() override {
        SetOrvTraceHook(&EnsureOverlayAfterInit, nullptr);
        StartUp();
    }
    void TearDown() override {
        SetOrvTraceHook(nullptr, nullptr);
        E2eGameTest::TearDown();
    }

    // Pixels of the rows [top, bottom) whose red, green and blue are near the colour.
    static int CountNear(const std::vector<std::uint32_t>& pixels, int width, int top, int bottom,
                         std::uint32_t colour) {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < width; ++x)
                if (ColourDistance(pixels[static_cast<std::size_t>(y * width + x)], colour) < 40) ++count;
        return count;
    }
};

TEST_F(GameQuitDebug, F1ShowsTheDebugDisplayACloseAsksAndASecondCloseQuits) {
    ASSERT_EQ(2, App().RunFrames(2));
    const BackBufferSize size = Device().GetBackBufferSize();
    const int width = size.width;
    EXPECT_EQ(GetWindowSize() + 1, width) << "the window is the screen size + 1 square";
    EXPECT_EQ(width, size.height);
    EXPECT_EQ(0, IsDebugDisplayShown());
    const int y1 = 380 - GetFontAHeight();
    EXPECT_EQ(0, CountNear(Frame(), width, y1, y1 + GetFontAHeight(), 0x14ff14)) << "no debug text while hidden";

    // F1: the next frame's update shows the display; its device line (green, font A, from
    // x 100 and y 380 - h on) is drawn over everything else.
    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F1));
    Push(KeyEvent(SDL_KEYUP, SDL_SCANCODE_F1));
    ASSERT_EQ(1, App().RunFrames(1));
    EXPECT_EQ(1, IsDebugDisplayShown());
    std::vector<std::uint32_t> pixels = Frame();
    const int y0 = 380 - GetFontAHeight();
    ASSERT_LE(y0 + GetFontAHeight(), size.height);
    EXPECT_GT(CountNear(pixels, width, y0, y0 + GetFontAHeight(), 0x14ff14), 20) << "the device line";

    // F1 again hides it (and its quarter-size view of the picture) at the next frame.
    Push(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F1));
    Push(KeyEvent(SDL_KEYUP, SDL_SCANCODE_F1));
    ASSERT_EQ(1, App().RunFrames(1));
    EXPECT_EQ(0, IsDebugDisplayShown());
    EXPECT_EQ(0, CountNear(Frame(), width, y0, y0 + GetFontAHeight(), 0x14ff14));

    // SIGTERM, SIGINT and the close button all arrive as close requests: the first one asks.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    ASSERT_EQ(1, App().RunFrames(1)) << "the window stays open while the question is up";
    EXPECT_EQ(1, IsCloseRequested());
    ASSERT_NE(nullptr, GetQuitConfirmText(0));
    pixels = Frame();
    // Inside the band of the question: rows 110 to 138 of the 256-unit screen.
    const int top = static_cast<int>(110.0f * static_cast<float>(GetWindowSize()) / 256.0f);
    const int bottom = static_cast<int>(138.0f * static_cast<float>(GetWindowSize()) / 256.0f);
    const std::vector<std::uint32_t> band(pixels.begin() + top * width, pixels.begin() + bottom * width);
    EXPECT_TRUE(MatchesGolden("e2e_quit_question", width, bottom - top, band, 32));
    EXPECT_GT(CountNear(band, width, 0, bottom - top, 0xffffff), 100) << "the white texts";

    // The frozen game stays on screen with the question over it, frame after frame.
    ASSERT_EQ(3, App().RunFrames(3));
    EXPECT_TRUE(App().IsWindowOpen());

    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    Push(close);
    EXPECT_EQ(0, App().RunFrames(5)) << "a second close while asking quits";
    EXPECT_FALSE(App().IsWindowOpen());
    EXPECT_EQ(1, IsClosePermitted());
}

// The answer given with input bits: RIGHT then A chooses 「いいえ」 and the game goes on (the close
// flags clear a frame after the answer), then A on 「はい」 quits.
TEST_F(GameQuitDebug, TheAnswerNoLetsTheGameGoOnAndYesQuits) {
    ASSERT_EQ(2, App().RunFrames(2));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    ASSERT_EQ(1, App().RunFrames(1));
    ASSERT_EQ(1, IsCloseRequested());

    PlayControls({CTLBIT_RIGHT, 0, CTLBIT_A});
    int frames = 0;
    while (IsCloseRequested() != 0 && frames < 10) frames += App().RunFrames(1);
    gReplayDevice.Stop();
    EXPECT_EQ(4, frames) << "RIGHT, nothing, A, and the frame after the answer";
    EXPECT_TRUE(App().IsWindowOpen());
    EXPECT_EQ(nullptr, GetQuitConfirmText(0)) << "the question is gone";
    ASSERT_EQ(2, App().RunFrames(2)) << "the game runs on";

    Push(quit);
    ASSERT_EQ(1, App().RunFrames(1));
    ASSERT_EQ(1, IsCloseRequested());
    PlayControls({CTLBIT_A});
    EXPECT_EQ(0, App().RunFrames(3)) << "A on the first answer quits";
    gReplayDevice.Stop();
    EXPECT_FALSE(App().IsWindowOpen());
}

}  // namespace
