// Feeds arbitrary bytes to the script loader and reader: the bytes are written to a file and
// loaded, then every command line is read, a label is searched, and a call returns through the
// line stack. Stops that bad text is meant to cause (over-long tokens, unknown heads, texts too
// large) are caught.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "common/report.h"
#include "fuzz_input_file.h"
#include "system/script/script_text.h"
#include "system/script/scriptcore.h"

namespace {

ScriptText g_text;

void ReadAll(ScriptCore& core) {
    while (core.NextCommand().result != 0) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzInputFile input = (SetStopAction(StopAction::Throw), FuzzInputFile("script_fuzz"));
    if (!input.Write(data, size)) return 0;

    ReportCapture quiet;  // keeps the stop reports off the output
    ScriptCore core;
    int loaded = 0;
    try {
        loaded = LoadScriptFile(g_text, input.path());
    } catch (const StopError&) {
    }
    if (loaded == 0) return 0;
    try {
        core.Attach(g_text);
        ReadAll(core);
    } catch (const StopError&) {
        return 0;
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
