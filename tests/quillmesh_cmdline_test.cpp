/*
 * Command-line switches are parsed into CommandLineSwitches, then folded by ApplyCommandLine into
 * WindowSettings. Switches match in any case after a dash or a slash. Plain arguments and unknown
 * switches are skipped. A size that is empty, not wholly a number, negative or too large stays 0,
 * and a 0 leaves the setting untouched.
 */
#include "quillmesh_cmdline.h"

#include <gtest/gtest.h>

namespace {

// Settings matching what the app gives for a 480 display size, so any change made by the switches
// shows up against known values.
WindowSettings Square() {
    WindowSettings s;
    s.windowedWidth = s.windowedHeight = 481;
    s.fullScreenWidth = 640;
    s.fullScreenHeight = 480;
    return s;
}

TEST(CommandLine, SwitchesInAnyCaseWithDashOrSlash) {
    const char* args[] = {"-FullScreen", "/width:800", "-HEIGHT:600", "-adapter:1", "game.txt", "-unknown"};
    const CommandLineSwitches sw = ParseCommandLine(6, args);
    EXPECT_TRUE(sw.fullScreen);
    EXPECT_FALSE(sw.windowed);
    EXPECT_EQ(800, sw.width);
    EXPECT_EQ(600, sw.height);
    EXPECT_EQ(1, sw.adapter);
    WindowSettings s = Square();
    // Width and height go to the full-screen size because full screen is set; the windowed 481 is
    // kept.
    ApplyCommandLine(sw, s);
    EXPECT_TRUE(s.fullScreen);
    EXPECT_EQ(800, s.fullScreenWidth);
    EXPECT_EQ(600, s.fullScreenHeight);
    EXPECT_EQ(481, s.windowedWidth);
}

TEST(CommandLine, WindowedOverridesTheOptionAndTheLastModeWins) {
    // -windowed turns full screen off even though the settings asked for it, and the width then
    // goes to the windowed size only.
    const char* args[] = {"-fullscreen", "-windowed", "-width:300"};
    const CommandLineSwitches sw = ParseCommandLine(3, args);
    WindowSettings s = Square();
    s.fullScreen = true;
    ApplyCommandLine(sw, s);
    EXPECT_FALSE(s.fullScreen);
    EXPECT_EQ(300, s.windowedWidth);
    EXPECT_EQ(481, s.windowedHeight);
}

TEST(CommandLine, BadNumbersAreIgnoredAndNothingGivenChangesNothing) {
    // "12x" has trailing text, "-5" is negative and the last value overflows an int; all of them
    // are dropped.
    const char* args[] = {"-width:", "-width:12x", "-height:-5", "-width:99999999999"};
    const CommandLineSwitches sw = ParseCommandLine(4, args);
    EXPECT_EQ(0, sw.width);
    EXPECT_EQ(0, sw.height);
    WindowSettings s = Square();
    ApplyCommandLine(sw, s);
    EXPECT_FALSE(s.fullScreen);
    EXPECT_EQ(481, s.windowedWidth);
    EXPECT_EQ(481, s.windowedHeight);
}

}  // namespace
