// The script reader: lines read and tokenised per second on a script of about 100,000 bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "system/script/scriptcore.h"
#include "system/script/script_text.h"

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
    for (int i = 0; text.size() < 100000; ++i) {
        for (const char* line : block) {
            char buffer[256];
            std::snprintf(buffer, sizeof buffer, line, i);
            if (text.size() + std::strlen(buffer) >= 100000) break;
            text += buffer;
        }
        if (text.size() + 64 >= 100000) break;
    }
    auto script = std::make_unique<ScriptText>();
    ClearScriptText(*script);
    std::memcpy(script->text, text.data(), text.size());
    return script;
}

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
    state.counters["lines"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
    state.counters["bytes"] = static_cast<double>(std::strlen(text->text));
}
BENCHMARK(BM_ScriptTokenise);

}  // namespace
