// Mouse clicks reach the HUD through the window: the game's whole start-up on the null backend,
// clicks pushed as the window reports them (back-buffer points).
#include "quillmesh_hud.h"

#include <gtest/gtest.h>

#include "debug_display_flags.h"
#include "orv_fixture.h"

namespace {

constexpr int SCANCODE_F1 = 58;

class HudClickTest : public OrvTest {
protected:
    void SetUp() override {
        ResetDebugDisplayFlags();
        ASSERT_TRUE(StartGame(backend));
        ASSERT_EQ(1, app().RunFrames(1));  // carries out the toggle asked at start: hidden
        ASSERT_EQ(0, IsDebugDisplayShown());
    }
    void TearDown() override {
        EndGame();
        ResetDebugDisplayFlags();
    }
    static Application& app() { return GetPlatform().GetApplication(); }
    // Clicks inside button `id` of the HUD as it is placed now, then runs one pass.
    void ClickButton(int id, int dx = 1, int dy = 1) {
        const HudButton& button = GetHudButton(id - 1);
        ASSERT_EQ(id, button.id);
        backend.null.window.PushMouseClick(GetHudX() + HUD_BUTTON_X + dx, GetHudY() + button.y + dy);
        ASSERT_EQ(1, app().RunFrames(1));
    }
    void ShowDebugDisplay() {
        backend.null.window.PushKey(SCANCODE_F1, true);
        backend.null.window.PushKey(SCANCODE_F1, false);
        ASSERT_EQ(1, app().RunFrames(1));
        ASSERT_EQ(1, IsDebugDisplayShown());
    }
};

TEST_F(HudClickTest, HiddenButtonsIgnoreClicks) {
    ClickButton(HUD_TOGGLE_FULLSCREEN);
    ClickButton(HUD_TOGGLE_FULLSCREEN, HUD_BUTTON_WIDTH - 1, HUD_BUTTON_HEIGHT - 1);
    EXPECT_FALSE(app().IsFullScreen());
    EXPECT_EQ(0, BackendLog().Count("Effect OnLostDevice"));
}

TEST_F(HudClickTest, ShownFullScreenButtonTogglesBothWaysAtItsNewPlace) {
    ShowDebugDisplay();
    const int windowedX = GetHudX();
    ClickButton(HUD_TOGGLE_FULLSCREEN);
    EXPECT_TRUE(app().IsFullScreen());
    EXPECT_EQ(FULL_SCREEN_WIDTH, backend.null.window.width());
    EXPECT_EQ(FULL_SCREEN_WIDTH - HUD_WIDTH, GetHudX()) << "placed again at the reset";
    EXPECT_NE(windowedX, GetHudX());
    ClickButton(HUD_TOGGLE_FULLSCREEN, HUD_BUTTON_WIDTH - 1, HUD_BUTTON_HEIGHT - 1);
    EXPECT_FALSE(app().IsFullScreen());
    EXPECT_EQ(windowedX, GetHudX());
}

TEST_F(HudClickTest, ShownOtherButtonsAndClicksBesideThemChangeNothing) {
    ShowDebugDisplay();
    TakeLog();
    ClickButton(HUD_TOGGLE_REF);
    ClickButton(HUD_CHANGE_DEVICE);
    ClickButton(HUD_TOGGLE_FULLSCREEN, -2, 1);                  // left of it
    ClickButton(HUD_TOGGLE_FULLSCREEN, 1, HUD_BUTTON_HEIGHT);   // the gap below it
    ClickButton(HUD_TOGGLE_FULLSCREEN, HUD_BUTTON_WIDTH, 1);    // right of it
    EXPECT_FALSE(app().IsFullScreen());
    EXPECT_EQ(0, BackendLog().Count("Effect OnLostDevice"));
    EXPECT_EQ(1, IsDebugDisplayShown());
}

}  // namespace
