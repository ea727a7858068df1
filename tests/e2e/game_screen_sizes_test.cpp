// The real game at back-buffer sizes other than the default 481 × 481 window: full screen
// ("-fullscreen", 640 × 480) and a window the command line sizes ("-windowed -width:800
// -height:600"). Screens are laid out for the 481 × 481 window; the picture is that layout
// stretched over the whole back buffer, as the fixed screen view stretches its unit quad. The
// title and the meadow are compared with golden pictures at each size, and sampled back at the
// window's 481 × 481 pixel centres they must look like the window's own golden pictures: nothing
// is left in a corner, cut off or moved. The debug display's lines and the quit question follow
// the picture, their texts whole.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "d3dservice.h"
#include "debug_display_flags.h"
#include "e2e_hero.h"
#include "orv_quit_confirm.h"
#include "quillmesh_cmdline.h"
#include "quillmesh_hud.h"
#include "runflags.h"
#include "../platform/sdl/gl_test_support.h"

namespace {

constexpr int kWindow = 481;  // the sample world's window: "@PREV" DPR 480, plus one
constexpr int kTolerance = 48;

struct ScreenSize {
    const char* name;
    std::vector<const char*> switches;
    int width;
    int height;
};

const ScreenSize kSizes[] = {
    {"fullscreen_640x480", {"-fullscreen"}, 640, 480},
    {"window_800x600", {"-windowed", "-width:800", "-height:600"}, 800, 600},
};

// The back buffer's pixel under the centre of each pixel of the 481 × 481 window stretched over it.
std::vector<std::uint32_t> SampledAtWindow(const std::vector<std::uint32_t>& pixels, int width, int height) {
    std::vector<std::uint32_t> sampled;
    sampled.reserve(static_cast<std::size_t>(kWindow) * kWindow);
    for (int y = 0; y < kWindow; ++y) {
        const int by = (2 * y + 1) * height / (2 * kWindow);
        for (int x = 0; x < kWindow; ++x) {
            const int bx = (2 * x + 1) * width / (2 * kWindow);
            sampled.push_back(pixels[static_cast<std::size_t>(by) * width + bx]);
        }
    }
    return sampled;
}

// Pixels of the rows [top, bottom) near the colour.
int CountNear(const std::vector<std::uint32_t>& pixels, int width, int top, int bottom, std::uint32_t colour) {
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < width; ++x)
            if (ColourDistance(pixels[static_cast<std::size_t>(y) * width + x], colour) < 40) ++count;
    return count;
}

void PushKey(SDL_Scancode scancode) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = scancode;
        ASSERT_EQ(1, SDL_PushEvent(&event));
    }
}

// The share of the pixels within the tolerance of the window's golden picture `name`.
double ShareLikeWindowGolden(const std::vector<std::uint32_t>& sampled, const char* name) {
    BmpImage golden;
    if (!LoadBmpFile(GoldenPath(std::string(name) + ".bmp").c_str(), golden) || golden.pixels.size() != sampled.size())
        return 0.0;
    std::size_t alike = 0;
    for (std::size_t i = 0; i < sampled.size(); ++i)
        if (ColourDistance(sampled[i], golden.pixels[i]) <= kTolerance) ++alike;
    return static_cast<double>(alike) / static_cast<double>(sampled.size());
}

class GameScreenSizes : public E2eHeroGameTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
    void SetUp() override {
        const std::vector<const char*>& switches = GetParam().switches;
        SetGameCommandLine(ParseCommandLine(static_cast<int>(switches.size()), switches.data()));
    }
    void TearDown() override {
        E2eHeroGameTest::TearDown();
        SetGameCommandLine(CommandLineSwitches{});
    }

    // The picture as it stands, compared with its golden picture at this size and, sampled at the
    // window's pixels, with the window's golden picture of the same moment.
    void ExpectFilledPicture(const std::string& name, const char* windowGolden) {
        const ScreenSize& size = GetParam();
        const std::vector<std::uint32_t> pixels = Frame();
        ASSERT_EQ(static_cast<std::size_t>(size.width) * size.height, pixels.size());
        EXPECT_TRUE(MatchesGolden(name + "_" + size.name, size.width, size.height, pixels, kTolerance));
        EXPECT_GE(ShareLikeWindowGolden(SampledAtWindow(pixels, size.width, size.height), windowGolden), 0.9)
            << "the window's picture stretched over the back buffer";
    }
};

TEST_P(GameScreenSizes, TheTitleFillsTheBackBuffer) {
    StartUp();
    ASSERT_FALSE(HasFatalFailure());
    const BackBufferSize size = Device().GetBackBufferSize();
    ASSERT_EQ(GetParam().width, size.width);
    ASSERT_EQ(GetParam().height, size.height);
    // The moment of the window's golden title: frame 65 of the title after the whole logo.
    ASSERT_GT(RunUntil([] { return ScreenRunning("LOGO"); }, 60), 0);
    ASSERT_EQ(269, App().RunFrames(269));
    ASSERT_GT(RunUntil([] { return ScreenRunning("TITLE"); }, 100), 0);
    ASSERT_EQ(64, App().RunFrames(64));
    ExpectFilledPicture("e2e_title", "e2e_title_frame65");
}

TEST_P(GameScreenSizes, TheMeadowFillsTheBackBuffer) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    // The moment of the window's golden meadow: among the tufts, looking north.
    PutHero({79.0f, 0.0f, 120.5f}, 0.0f, 20);
    ASSERT_EQ(30, App().RunFrames(30));
    ExpectFilledPicture("e2e_meadow", "e2e_field_scenery");
}

// The debug display's device line (green, font A, from layer row 380 - 15 on) lies in the stretched
// rows, and the quit question's band (layer rows 110 to 138 of the 256-unit screen) shows its
// texts whole (golden picture of the band).
TEST_P(GameScreenSizes, TheDebugLinesAndTheQuitQuestionAreDrawnWhereTheyStretchTo) {
    const ScreenSize& size = GetParam();
    StartUp();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(2, App().RunFrames(2));
    PushKey(SDL_SCANCODE_F1);
    ASSERT_EQ(1, App().RunFrames(1));
    ASSERT_EQ(1, IsDebugDisplayShown());
    const float down = static_cast<float>(size.height) / kWindow;
    const int lineTop = static_cast<int>((380 - 15) * down);
    const int lineBottom = static_cast<int>(380 * down) + 1;
    EXPECT_GT(CountNear(Frame(), size.width, lineTop, lineBottom, 0x14ff14), 20) << "the device line";
    PushKey(SDL_SCANCODE_F1);
    ASSERT_EQ(1, App().RunFrames(1));
    ASSERT_EQ(0, IsDebugDisplayShown());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(1, SDL_PushEvent(&quit));
    ASSERT_EQ(1, App().RunFrames(1));
    ASSERT_EQ(1, IsCloseRequested());
    const std::vector<std::uint32_t> pixels = Frame();
    const int top = static_cast<int>(110.0f * 480.0f / 256.0f * down);
    const int bottom = static_cast<int>(138.0f * 480.0f / 256.0f * down);
    const std::vector<std::uint32_t> band(pixels.begin() + static_cast<std::ptrdiff_t>(top) * size.width,
                                          pixels.begin() + static_cast<std::ptrdiff_t>(bottom) * size.width);
    EXPECT_TRUE(MatchesGolden(std::string("e2e_quit_question_") + size.name, size.width, bottom - top, band, 32));
    EXPECT_GT(CountNear(band, size.width, 0, bottom - top, 0xffffff), 100) << "the white texts";
}

// The HUD's "Toggle full screen" switches to the other mode's back buffer (the default window, or
// full screen at 640 × 480): the picture fills that one at once, and the texts' fonts are made
// again for it while their measured sizes, in the layer's pixels, stay.
TEST_P(GameScreenSizes, ASwitchOfModeFillsTheOtherBackBuffer) {
    StartUp();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(RunUntil([] { return ScreenRunning("LOGO"); }, 60), 0);
    ASSERT_EQ(98, App().RunFrames(98));
    int widthBefore = 0;
    MeasureTextFontA(&widthBefore, nullptr, L"ゲームを終了しますか？", 0);
    const bool fullScreen = App().IsFullScreen();
    HandleGuiEvent(HUD_TOGGLE_FULLSCREEN);
    ASSERT_NE(fullScreen, App().IsFullScreen());
    const BackBufferSize size = Device().GetBackBufferSize();
    EXPECT_EQ(fullScreen ? kWindow : 640, size.width);
    EXPECT_EQ(fullScreen ? kWindow : 480, size.height);
    EXPECT_EQ(15, gFontA.GetHeight()) << "font A at its setting on either back buffer";
    int widthAfter = 0;
    MeasureTextFontA(&widthAfter, nullptr, L"ゲームを終了しますか？", 0);
    EXPECT_NEAR(widthBefore, widthAfter, widthBefore / 20);
    // Frame 100 of the logo, the window's golden one, drawn on the new back buffer.
    ASSERT_EQ(1, App().RunFrames(1));
    const std::vector<std::uint32_t> pixels = Frame();
    ASSERT_EQ(static_cast<std::size_t>(size.width) * size.height, pixels.size());
    EXPECT_GE(ShareLikeWindowGolden(SampledAtWindow(pixels, size.width, size.height), "e2e_logo_frame100"), 0.9);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GameScreenSizes, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) { return std::string(info.param.name); });

}  // namespace
