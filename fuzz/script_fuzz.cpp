// Feeds arbitrary bytes to the script loader and reader: the bytes are written to a file and
// loaded, then every command line is read, a label is searched, and a call returns through the
// line stack. Last, the label "*init" is run through a script system's built-in commands and its
// constant, with variables V0 to V15, for a bounded number of lines (a script may loop for ever
// with @GOTO). Stops that bad text is meant to cause (over-long tokens, unknown heads, texts too
// large, constants above 255, @IF nesting, @RETURN without a call) are caught.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "common/report.h"
#include "fuzz_input_file.h"
#include "system/script/script_text.h"
#include "system/script/scriptcore.h"
#include "system/script/scriptsystem.h"

namespace {

// Lines run per input at most: every @GOTO and @GOSUB reads the text again from its top.
constexpr int kFuzzLineMax = 256;

ScriptText g_text;

// The variables V0 to V15 (the digits after "V" as a decimal number).
class FuzzVariables : public ScriptFlag {
public:
    FuzzVariables() : ScriptFlag(nullptr) {}
    bool IsMatch(const char* name) override {
        if (name[0] != 'V' || name[1] < '0' || name[1] > '9') return false;
        index_ = (name[1] - '0') % 16;
        return true;
    }
    std::uint8_t Get() override { return values_[index_]; }
    void Set(std::uint8_t value) override { values_[index_] = value; }

private:
    std::uint8_t values_[16] = {};
    int index_ = 0;
};

// Runs "*init" as a synchronous run does, line after line through the command chain, asking the
// executing command's Update after each line as a request would.
void RunBuiltins(const ScriptText& text) {
    static FuzzVariables variables;
    static ScriptSystem* system = [] {
        static ScriptSystem s;
        s.Init();
        s.RegisterScriptFlag(&variables);
        return &s;
    }();
    ScriptCore& core = system->Core();
    ScriptContext& context = system->Context();
    core.Attach(text);
    if (!core.FindLabel("*init")) return;
    for (int n = 0; n < kFuzzLineMax; ++n) {
        context.SetRecord(core.NextCommand());
        if (context.result == 0) break;
        context.endFlag = 0;
        if (system->CommandChain()->Dispatch(context) == 0 || context.endFlag != 0) break;
        context.command->Update();
    }
}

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
    try {
        RunBuiltins(g_text);
    } catch (const StopError&) {
    }
    return 0;
}
