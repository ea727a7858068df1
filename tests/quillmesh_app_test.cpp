// The window's keyboard callback and the debug display's flags.
#include "quillmesh_app.h"

#include <gtest/gtest.h>

#include "debug_display_flags.h"
#include "runflags.h"
#include "system/control/control_names.h"

namespace {

// Scancodes handed to HandleKeyboard; the tests check what GetLastKeyDown reports for each: 0x70
// for F1, 0x74 for F5 and 'A' for A.
constexpr int SCANCODE_A = 4;
constexpr int SCANCODE_F1 = 58;
constexpr int SCANCODE_F5 = 62;

// Run flags, debug display flags and the last key are globals, so this fixture resets all three
// before and after each test.
class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRunFlags();
        ResetDebugDisplayFlags();
        SetLastKeyDown(0);
    }
    // Resetting on the way out as well means a key left down or a pending toggle cannot become the
    // next test's starting state.
    void TearDown() override { SetUp(); }
    static void Press(int scancode) { HandleKeyboard(KeyEvent{scancode, true}); }
    static void Release(int scancode) { HandleKeyboard(KeyEvent{scancode, false}); }
};

// After a reset the display reads as shown and a toggle is already pending.
// ApplyDebugDisplayToggle carries it out and returns true, or returns false when nothing is
// pending. Pressing F1 only raises the request again, and the next Apply flips the display back.
TEST_F(KeyboardTest, DebugDisplayStartsShownWithAToggleAndF1AsksAgain) {
    EXPECT_EQ(1, IsDebugDisplayShown());
    EXPECT_EQ(1, IsDebugDisplayToggleRequested());
    EXPECT_TRUE(ApplyDebugDisplayToggle());  // the first update hides it
    EXPECT_EQ(0, IsDebugDisplayShown());
    EXPECT_FALSE(ApplyDebugDisplayToggle());
    Press(SCANCODE_F1);
    EXPECT_EQ(0x70, GetLastKeyDown());
    EXPECT_EQ(1, IsDebugDisplayToggleRequested());
    EXPECT_EQ(0, IsDebugDisplayShown()) << "the update switches, not the key";
    EXPECT_TRUE(ApplyDebugDisplayToggle());
    EXPECT_EQ(1, IsDebugDisplayShown());
    Release(SCANCODE_F1);
    // Releasing the key clears the last key back to 0.
    EXPECT_EQ(0, GetLastKeyDown());
}

// Each F5 press flips the frame limiter, so two presses leave it off. A records only its last key
// and changes neither the limiter nor the toggle request.
TEST_F(KeyboardTest, F5TurnsTheFrameLimiterOverOtherKeysOnlySetTheLastKey) {
    Press(SCANCODE_F5);
    EXPECT_EQ(1, IsFrameLimiterOn());
    EXPECT_EQ(0x74, GetLastKeyDown());
    Press(SCANCODE_F5);
    EXPECT_EQ(0, IsFrameLimiterOn());
    Press(SCANCODE_A);
    EXPECT_EQ('A', GetLastKeyDown());
    EXPECT_EQ(0, IsFrameLimiterOn());
    // This consumes the toggle that the reset leaves pending, so the check after the next press
    // shows that A raised no new request.
    ApplyDebugDisplayToggle();
    Press(SCANCODE_A);
    EXPECT_EQ(0, IsDebugDisplayToggleRequested());
}

}  // namespace

// The device callbacks through the game's whole start-up on the null backend.
#include <algorithm>

#include "d3dservice.h"
#include "orv_fixture.h"
#include "quillmesh_device.h"

namespace {

// Counts the log entries equal to the whole line; prefixes do not count.
int CountLines(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// Starts the game on the null backend and toggles full screen. The log must hold exactly one
// effect loss followed by one reset. The 2x2 bank texture must be created again after the loss.
// There must be two 512x512 render-target creations, and render texture 1 must exist afterwards.
TEST_F(OrvTest, FullScreenToggleRunsLostAndResetAndReloadsTheTextureBank) {
    ASSERT_TRUE(StartGame(backend));
    ASSERT_NE(nullptr, GetEffect());
    EXPECT_EQ(DEFAULT_RENDERTARGET_SIZE, gRenderText.GetSize());
    // Drops the start-up entries so the counts below see only what the toggle logged.
    TakeLog();
    Application& application = GetPlatform().GetApplication();
    ASSERT_TRUE(application.ToggleFullScreen());
    const std::vector<std::string> log = TakeLog();
    // Gives the index of the first entry equal to the line, or log.size() when it is absent.
    const auto at = [&](const std::string& line) { return std::find(log.begin(), log.end(), line) - log.begin(); };
    EXPECT_EQ(1, CountLines(log, "Effect OnLostDevice"));
    EXPECT_EQ(1, CountLines(log, "Effect OnResetDevice"));
    EXPECT_LT(at("Effect OnLostDevice"), at("Effect OnResetDevice"));
    // The common texture of the bank is released at the loss and loaded again at the reset.
    const auto reload = std::find_if(log.begin(), log.end(),
                                     [](const std::string& l) { return l.rfind("CreateTexture 2x2 mips", 0) == 0; });
    ASSERT_NE(log.end(), reload);
    EXPECT_LT(at("Effect OnLostDevice"), reload - log.begin());
    EXPECT_EQ(2, std::count_if(log.begin(), log.end(), [](const std::string& l) {
                  return l.rfind("CreateRenderTargetTexture 512x512", 0) == 0;
              }));
    EXPECT_NE(TextureId::None, gRenderText.GetTexture(1));
    backend.null.window.PushCloseRequest();
    backend.null.window.PushCloseRequest();
    // With two close requests queued, RunFrames(5) stops after one frame, and the effect is gone
    // with the window.
    EXPECT_EQ(1, application.RunFrames(5)) << "the first frame asks, a repeated close quits in the next";
    EXPECT_EQ(nullptr, GetEffect()) << "destroyed with the window";
    EndGame();
}

// The windowed size is the window size setting plus one on each side. With a display size of 480
// that makes 481x481, and full screen becomes 640x480.
TEST_F(OrvTest, TheWindowIsTheWindowSizeSettingPlusOneSquare) {
    OrvInitialize();
    WindowSettings settings = GameWindowSettings();
    EXPECT_EQ(DEFAULT_WINDOW_SIZE + 1, settings.windowedWidth) << "257 until \"*prev\" sets the size";
    EXPECT_EQ(DEFAULT_WINDOW_SIZE + 1, settings.windowedHeight);
    SetDisplaySizes(480, DEFAULT_RENDERTARGET_SIZE);  // what "@PREV" DPR 480 does
    settings = GameWindowSettings();
    // The sizes are restored before the checks run, so a failed expectation cannot leave 480 in
    // place for later tests.
    SetDisplaySizes(DEFAULT_WINDOW_SIZE, DEFAULT_RENDERTARGET_SIZE);
    EXPECT_EQ(481, settings.windowedWidth);
    EXPECT_EQ(481, settings.windowedHeight);
    EXPECT_EQ(640, settings.fullScreenWidth);
    EXPECT_EQ(480, settings.fullScreenHeight);
}

// The start-up update hides the display, so a plain frame has no red clear and ends with Present.
// After an F1 press, the next frame's update shows the display and that frame is cleared red once.
TEST_F(OrvTest, TheFrameIsClearedRedWhileTheDebugDisplayShows) {
    ASSERT_TRUE(StartGame(backend));
    EXPECT_EQ(0, IsDebugDisplayShown()) << "start-up's update carries out the toggle asked at start";
    Application& application = GetPlatform().GetApplication();
    TakeLog();
    EXPECT_EQ(1, application.RunFrames(1));
    const std::vector<std::string> hidden = TakeLog();
    EXPECT_EQ(0, CountLines(hidden, "Clear 3 ffff0000 1"));
    EXPECT_EQ("Present", hidden.back());
    HandleKeyboard(KeyEvent{58, true});  // F1: the frame's update by "ORV" shows it
    EXPECT_EQ(1, application.RunFrames(1));
    EXPECT_EQ(1, IsDebugDisplayShown());
    EXPECT_EQ(1, CountLines(TakeLog(), "Clear 3 ffff0000 1"));
    HandleKeyboard(KeyEvent{58, false});  // let go: a key left down would be the next test's last key
    EXPECT_EQ(1, application.RunFrames(1));
    EndGame();
    // Puts the flags back in their reset state for the tests that follow.
    ResetDebugDisplayFlags();
}

}  // namespace

#include "quillmesh_hud.h"

namespace {

// A HUD click does nothing while the display is hidden. Once shown, HudButtonAt hit-tests by
// point, and a click on the full-screen button switches the mode, going through one device loss.
TEST_F(OrvTest, HudButtonsActOnlyWhileTheDebugDisplayShowsThem) {
    ResetDebugDisplayFlags();
    ASSERT_TRUE(StartGame(backend));
    Application& application = GetPlatform().GetApplication();
    EXPECT_EQ(0, IsDebugDisplayShown()) << "hidden by start-up";
    const int width = GetPlatform().GetGraphics().GetBackBufferSize().width;
    EXPECT_EQ(width - HUD_WIDTH, GetHudX()) << "placed at the reset";
    // One pixel right of the button column's left edge; x - 2 therefore falls just left of it.
    const int x = GetHudX() + HUD_BUTTON_X + 1;
    EXPECT_EQ(0, HudClick(x, 11)) << "a hidden button never acts";
    EXPECT_FALSE(application.IsFullScreen());
    RequestDebugDisplayToggle();
    ApplyDebugDisplayToggle();
    EXPECT_EQ(HUD_TOGGLE_REF, HudButtonAt(x, 34));
    EXPECT_EQ(HUD_CHANGE_DEVICE, HudButtonAt(x, 79));
    // Row 79 still belongs to the change-device button, and row 80 lies outside every button.
    EXPECT_EQ(0, HudButtonAt(x, 80));
    EXPECT_EQ(0, HudButtonAt(x - 2, 11));
    TakeLog();
    EXPECT_EQ(HUD_TOGGLE_FULLSCREEN, HudClick(x, 11));
    EXPECT_TRUE(application.IsFullScreen());
    const std::vector<std::string> log = TakeLog();
    EXPECT_EQ(1, CountLines(log, "Effect OnLostDevice"));
    EndGame();
    ResetDebugDisplayFlags();
}

}  // namespace
