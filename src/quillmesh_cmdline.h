// The command line's switches, as the game's window framework always took them: "-windowed",
// "-fullscreen", "-width:n", "-height:n" and "-adapter:n" ('/' may stand for '-', names in any
// case). They override the window the options ask for; anything else is ignored.
#pragma once

#include "platform/application.h"

struct CommandLineSwitches {
    bool windowed = false;
    bool fullScreen = false;
    int width = 0;    // 0: not given
    int height = 0;
    int adapter = 0;  // the display ordinal; the platform has one display and keeps it
};

// The switches of the arguments after the program's name.
CommandLineSwitches ParseCommandLine(int argc, const char* const* argv);
// The settings with the switches applied: the mode, then the given sizes for that mode.
void ApplyCommandLine(const CommandLineSwitches& switches, WindowSettings& settings);

// The switches `GameWindowSettings` applies (none until set).
void SetGameCommandLine(const CommandLineSwitches& switches);
const CommandLineSwitches& GetGameCommandLine();
