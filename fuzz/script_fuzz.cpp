// Feeds arbitrary bytes to the script loader and reader: the bytes are written to a file and
// loaded, then every command line is read, a label is searched, and a call returns through the
// line stack. Stops that bad text is meant to cause (over-long tokens, unknown heads, texts too
// large) are caught.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "common/report.h"
#include "system/script/script_text.h"
#include "system/script/scriptcore.h"

namespace {

ScriptText g_text;

void ReadAll(ScriptCore& core) {
    while (core.NextCommand().result != 0) {
    }
}

const std::string& FuzzFileName() {
    static const std::string name = "/tmp/vm_script_fuzz_" + std::to_string(::getpid()) + ".txt";
    return name;
}

bool WriteFuzzFile(const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(FuzzFileName().c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool once = (SetStopAction(StopAction::Throw), true);
    (void)once;
    if (!WriteFuzzFile(data, size)) return 0;

    ReportCapture quiet;  // keeps the stop reports off the output
    ScriptCore core;
    int loaded = 0;
    try {
        loaded = LoadScriptFile(g_text, FuzzFileName().c_str());
    } catch (const StopError&) {
    }
    std::remove(FuzzFileName().c_str());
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
