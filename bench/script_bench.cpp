// The script reader and the script system: lines read and tokenised, and lines executed, per
// second on scripts of about 100,000 bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "system/script/scriptcore.h"
#include "system/script/script_text.h"
#include "system/script/scriptsystem.h"

namespace {

// A stage-script-like text: commands with several arguments, comments, labels and blank lines.
std::unique_ptr<ScriptText> MakeBenchText() {
    const char* block[] = {
        "*scene%d\r\n",
        "// put the monsters of scene %d\r\n",
        "@TURTLE VIEW turtle%d 12.5 0.0 -40.25 room1\r\n",
        "@MESSAGE WINDOW はじめまして。ここは森の入り口です。 0 1\r\n",
        "\t@SET flag%d 5\r\n",
        "@IF flag%d = 5\r\n",
        "  @CAMERA WORK follow 1 2 3 4 5 6 7 8 9 10\r\n",
        "@ENDIF\r\n",
        "\r\n",
        "# spare line\r\n",
    };
    std::string text;
    // The outer loop adds whole blocks numbered 0, 1, 2 and so on. The inner break drops the rest
    // of a block once the next line would bring the text to 100,000 bytes, so the text always
    // stays under that size.
    for (int i = 0; text.size() < 100000; ++i) {
        for (const char* line : block) {
            char buffer[256];
            // Lines without %d ignore the argument, and each formatted line is far shorter than
            // the 256-byte buffer.
            std::snprintf(buffer, sizeof buffer, line, i);
            if (text.size() + std::strlen(buffer) >= 100000) break;
            text += buffer;
        }
        // This stops before another block once fewer than 64 bytes of room are left.
        if (text.size() + 64 >= 100000) break;
    }
    auto script = std::make_unique<ScriptText>();
    ClearScriptText(*script);
    // Only the text's bytes are copied, not a terminator, so the strlen at the end of the
    // benchmarks reads up to the first zero byte in script->text.
    std::memcpy(script->text, text.data(), text.size());
    return script;
}

// Each pass attaches the same text again to start from the top, then reads commands until
// NextCommand reports 0. LineNo after the walk is added to the total of lines read.
void BM_ScriptTokenise(benchmark::State& state) {
    static const std::unique_ptr<ScriptText> text = MakeBenchText();
    ScriptCore core;
    std::int64_t lines = 0;
    for (auto _ : state) {
        core.Attach(*text);
        while (core.NextCommand().result != 0) {
        }
        lines += core.LineNo();
    }
    // kIsRate divides the summed lines by the measured time, giving lines per second.
    state.counters["lines"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
    state.counters["bytes"] = static_cast<double>(std::strlen(text->text));
}
BENCHMARK(BM_ScriptTokenise);

// A label of straight-line commands (every @IF holds): byte arithmetic on variables and constants,
// a command registered after the built-ins standing for the modules' commands, comments and
// blank lines; @END last.
std::unique_ptr<ScriptText> MakeRunText() {
    // Worked through for one block: V is set to 5, plus 200 is 205, minus 3 is 202. That still
    // fits a byte, and 202 >= 100 holds, so the @MODULE line runs in every block.
    const char* block[] = {
        "// step %d\r\n",
        "@SET V%d 5\r\n",
        "@ADD V%d 200\r\n",
        "\t@SUB V%d 3\r\n",
        "@IF V%d >= 100\r\n",
        "  @MODULE WORK %d 1 2 3 4\r\n",
        "@ENDIF\r\n",
        "\r\n",
    };
    std::string text = "*run\r\n";
    // Whole blocks are appended until the text reaches 99,900 bytes, so it can pass that by up to
    // one block before @END is added.
    for (int i = 0; text.size() < 99900; ++i) {
        for (const char* line : block) {
            char buffer[256];
            // Taking i % 16 keeps every variable name between V0 and V15.
            std::snprintf(buffer, sizeof buffer, line, i % 16);
            text += buffer;
        }
    }
    text += "@END\r\n";
    auto script = std::make_unique<ScriptText>();
    ClearScriptText(*script);
    std::memcpy(script->text, text.data(), text.size());
    return script;
}

// The variables V0 to V15.
class BenchVariables : public ScriptFlag {
public:
    BenchVariables() : ScriptFlag(nullptr) {}
    bool IsMatch(const char* name) override {
        if (name[0] != 'V') return false;
        // Every name beginning with V matches. Its number is masked into 0 to 15, so "V17" gives
        // 17 & 15 = 1. Get and Set then use the index chosen by the last IsMatch.
        index_ = std::atoi(name + 1) & 15;
        return true;
    }
    std::uint8_t Get() override { return values_[index_]; }
    void Set(std::uint8_t value) override { values_[index_] = value; }

private:
    std::uint8_t values_[16] = {};
    int index_ = 0;
};

class BenchModuleCommand : public ScriptChainCommand {
public:
    BenchModuleCommand() : ScriptChainCommand("@MODULE") {}
    // Returns 1 when the first argument token is not empty and 0 when it is.
    int Execute(ScriptContext& context) override { return context.token1[0] != 0 ? 1 : 0; }
};

void BM_ScriptRun(benchmark::State& state) {
    static const std::unique_ptr<ScriptText> text = MakeRunText();
    static BenchVariables variables;
    static BenchModuleCommand module;
    // The static lambda runs Init and the two registrations only once, however many times the
    // benchmark function is entered.
    static ScriptSystem* system = [] {
        static ScriptSystem s;
        s.Init();
        s.RegisterScriptFlag(&variables);
        s.RegisterScriptCommand(&module);
        return &s;
    }();
    // Every command line runs once: count them.
    ScriptCore counter;
    counter.Attach(*text);
    std::int64_t commands = 0;
    while (counter.NextCommand().result != 0) ++commands;

    std::int64_t lines = 0;
    for (auto _ : state) {
        if (system->RunScript(text.get(), "*run", 0) != 1) state.SkipWithError("the run did not reach @END");
        // Only command lines are counted as run, not comments or blank lines.
        lines += commands;
    }
    state.counters["lines"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
    state.counters["bytes"] = static_cast<double>(std::strlen(text->text));
}
BENCHMARK(BM_ScriptRun);

}  // namespace
