// Feeds arbitrary bytes to the script reader: every command line, a label search, a jump back to a
// line and a return through the line stack. Stops that bad text is meant to cause are caught.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/report.h"
#include "system/script/scriptcore.h"
#include "system/script/script_text.h"

namespace {

ScriptText g_text;

void ReadAll(ScriptCore& core) {
    while (core.NextCommand().result != 0) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool once = (SetStopAction(StopAction::Throw), true);
    (void)once;
    ClearScriptText(g_text);
    std::memcpy(g_text.text, data, size < sizeof g_text.text ? size : sizeof g_text.text);
    std::memcpy(g_text.name, "fuzz.txt", 9);

    ReportCapture quiet;  // keeps the stop reports off the output
    ScriptCore core;
    try {
        core.Attach(g_text);
        ReadAll(core);
    } catch (const StopError&) {
    }
    try {
        core.Attach(g_text);
        if (core.FindLabel("*init")) {
            core.NextCommand();
            core.PushLine();
            core.Rewind();
            core.FindLabel("*sub");
            core.PopLine();
            ReadAll(core);
        }
    } catch (const StopError&) {
    }
    return 0;
}
