// The window's keyboard callback and the debug display's flags.
#include "quillmesh_app.h"

#include <gtest/gtest.h>

#include "debug_display_flags.h"
#include "runflags.h"
#include "system/control/control_names.h"

namespace {

constexpr int SCANCODE_A = 4;
constexpr int SCANCODE_F1 = 58;
constexpr int SCANCODE_F5 = 62;

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRunFlags();
        ResetDebugDisplayFlags();
        SetLastKeyDown(0);
    }
    void TearDown() override { SetUp(); }
    static void Press(int scancode) { HandleKeyboard(KeyEvent{scancode, true}); }
    static void Release(int scancode) { HandleKeyboard(KeyEvent{scancode, false}); }
};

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
    EXPECT_EQ(0, GetLastKeyDown());
}

TEST_F(KeyboardTest, F5TurnsTheFrameLimiterOverOtherKeysOnlySetTheLastKey) {
    Press(SCANCODE_F5);
    EXPECT_EQ(1, IsFrameLimiterOn());
    EXPECT_EQ(0x74, GetLastKeyDown());
    Press(SCANCODE_F5);
    EXPECT_EQ(0, IsFrameLimiterOn());
    Press(SCANCODE_A);
    EXPECT_EQ('A', GetLastKeyDown());
    EXPECT_EQ(0, IsFrameLimiterOn());
    ApplyDebugDisplayToggle();
    Press(SCANCODE_A);
    EXPECT_EQ(0, IsDebugDisplayToggleRequested());
}

}  // namespace
