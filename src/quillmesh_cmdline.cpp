/*
 * Reads the program's switches (led by '-' or '/', any case) into one record kept for the whole
 * run, and lays it over the window settings. main calls ParseCommandLine and SetGameCommandLine
 * before the game starts; GameWindowSettings later hands the stored record to ApplyCommandLine.
 */
#include "quillmesh_cmdline.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace {
CommandLineSwitches g_switches;

std::string Lower(const char* text) {
    std::string out;
    for (; *text != '\0'; ++text) out += static_cast<char>(std::tolower(static_cast<unsigned char>(*text)));
    return out;
}

// The value of "name:n" when `arg` is that switch with a whole positive number; false otherwise.
bool NumberSwitch(const std::string& arg, const char* name, int* value) {
    const std::string prefix = std::string(name) + ":";
    // rfind at 0 tests for the prefix; a bare "width:" with nothing after it is refused.
    if (arg.rfind(prefix, 0) != 0 || arg.size() == prefix.size()) return false;
    const char* digits = arg.c_str() + prefix.size();
    char* end = nullptr;
    const long n = std::strtol(digits, &end, 10);
    // strtol stops at the first non-digit, so "width:80x" leaves end on 'x' and is refused; 0
    // passes here, but ApplyCommandLine ignores it.
    if (*end != '\0' || n < 0 || n > 65535) return false;
    *value = static_cast<int>(n);
    return true;
}
}  // namespace

CommandLineSwitches ParseCommandLine(int argc, const char* const* argv) {
    CommandLineSwitches switches;
    for (int i = 0; i < argc; ++i) {
        // Arguments without a leading '-' or '/' are skipped, as are unknown switches.
        if (argv[i] == nullptr || (argv[i][0] != '-' && argv[i][0] != '/')) continue;
        const std::string arg = Lower(argv[i] + 1);
        int value = 0;
        // Each of the pair clears the other, so the last one given wins.
        if (arg == "windowed") {
            switches.windowed = true;
            switches.fullScreen = false;
        } else if (arg == "fullscreen") {
            switches.fullScreen = true;
            switches.windowed = false;
        } else if (NumberSwitch(arg, "width", &value)) {
            switches.width = value;
        } else if (NumberSwitch(arg, "height", &value)) {
            switches.height = value;
        } else if (NumberSwitch(arg, "adapter", &value)) {
            switches.adapter = value;
        }
    }
    return switches;
}

void ApplyCommandLine(const CommandLineSwitches& switches, WindowSettings& settings) {
    if (switches.windowed) settings.fullScreen = false;
    if (switches.fullScreen) settings.fullScreen = true;
    // The sizes go to whichever mode is in force after the switches: "-fullscreen -width:800"
    // turns 640 into 800.
    int& width = settings.fullScreen ? settings.fullScreenWidth : settings.windowedWidth;
    int& height = settings.fullScreen ? settings.fullScreenHeight : settings.windowedHeight;
    if (switches.width > 0) width = switches.width;
    if (switches.height > 0) height = switches.height;
}

void SetGameCommandLine(const CommandLineSwitches& switches) { g_switches = switches; }
const CommandLineSwitches& GetGameCommandLine() { return g_switches; }
