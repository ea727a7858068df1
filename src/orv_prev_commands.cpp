// The script words of "ORVPREV", served before the window exists: the display parameters
// ("@PREV" DPR), the option flags ("@OFLG"nn, OFLGnn) and the option bytes ("@OVAR"nn, OVARnn)
// of the option record in the system object.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "d3dservice.h"
#include "drawer.h"
#include "orv_script.h"
#include "orvcore.h"
#include "system/script/script_builtins.h"
#include "system/script/script_indexed_word.h"
#include "system/script/script_words.h"

int OrvWordIndex(const char* text) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (!digit(text[0])) return -1;
    if (text[1] == '\0') return text[0] - '0';
    if (!digit(text[1])) return -1;
    return (text[0] - '0') * 10 + (text[1] - '0');
}

float OrvTokenFloat(const char* text) { return std::strtof(text, nullptr); }

namespace {

OptionData& Options() { return GetSystemCore().optionData; }

constexpr float TEXT_OFFSET_MAX = 100000.0f;  // pixels either way

bool IsPixelOffset(float offset) { return offset >= -TEXT_OFFSET_MAX && offset <= TEXT_OFFSET_MAX; }

// "@PREV" "DPR" w r x y: window size w and render-target size r (integer parts), text offset
// (x, y). The drawers derive the window-to-target ratio from the two sizes, so it follows them.
// Sizes of 0 or less would leave no render target and divide by zero in that ratio, and an
// offset that is not a number or too large to add to a pixel position would overflow the text's
// integer position: refused.
class PrevCommand : public ScriptCommand {
public:
    ScriptCommand* IsMatch(ScriptContext& context) override {
        return std::strcmp(context.head, "@PREV") == 0 ? this : nullptr;
    }
    int Execute(ScriptContext& context) override {
        if (std::strcmp(context.token1, "DPR") != 0) return 0;
        const int windowSize = ScriptDecimal(context.token2);
        const int renderTargetSize = ScriptDecimal(context.Token(3));
        const float offsetX = OrvTokenFloat(context.Token(4));
        const float offsetY = OrvTokenFloat(context.Token(5));
        if (windowSize <= 0 || renderTargetSize <= 0 || !IsPixelOffset(offsetX) || !IsPixelOffset(offsetY)) return 0;
        SetDisplaySizes(windowSize, renderTargetSize);
        SetTextOffset(offsetX, offsetY);
        return 1;
    }
    void ListWords(ScriptWordList& words) const override {
        words.Head("@PREV");
        words.Sub("DPR");
    }
};

// A command word followed by the one or two digits of an index ("@OFLG05", "@OFLG5"); -1 when
// the word carries none.
using IndexedCommand = IndexedScriptCommand<OrvWordIndex>;

// "@OFLG"nn "ON" / "OFF": sets or clears option flag nn.
class OflgCommand : public IndexedCommand {
public:
    OflgCommand() : IndexedCommand("@OFLG", "ON", "OFF") {}
    int Execute(ScriptContext& context) override {
        if (!IndexBelow(OPTION_FLAG_NUM)) return 0;
        if (std::strcmp(context.token1, "ON") == 0) {
            Options().flags[m_idx] = true;
        } else if (std::strcmp(context.token1, "OFF") == 0) {
            Options().flags[m_idx] = false;
        } else {
            return 0;
        }
        return 1;
    }
};

// "@OVAR"nn "=" v: option byte nn = the value of v (a constant or any variable).
class OvarCommand : public IndexedCommand {
public:
    OvarCommand() : IndexedCommand("@OVAR", "=") {}
    int Execute(ScriptContext& context) override {
        if (!IndexBelow(OPTION_VALUE_NUM) || std::strcmp(context.token1, "=") != 0) return 0;
        ScriptFlag* source = ResolveScriptOperand(context, context.token2);
        if (source == nullptr) return 0;
        // The lookup may have gone through these very variables: the index is this command's.
        Options().values[m_idx] = source->Get();
        return 1;
    }
};

// A variable name followed by the one or two digits of an index below a count.
using IndexedVariable = IndexedScriptVariable<OrvWordIndex>;

// OVARnn: option byte nn.
class OvarVariable : public IndexedVariable {
public:
    OvarVariable() : IndexedVariable("OVAR", OPTION_VALUE_NUM) {}
    std::uint8_t Get() override { return Options().values[m_idx]; }
    void Set(std::uint8_t value) override { Options().values[m_idx] = value; }
};

// OFLGnn: option flag nn as 0 or 1; any value but 0 sets it.
class OflgVariable : public IndexedVariable {
public:
    OflgVariable() : IndexedVariable("OFLG", OPTION_FLAG_NUM) {}
    std::uint8_t Get() override { return Options().flags.Test(m_idx) ? 1 : 0; }
    void Set(std::uint8_t value) override { Options().flags[m_idx] = value != 0; }
};

PrevCommand s_PrevCommand;
OflgCommand s_OflgCommand;
OvarCommand s_OvarCommand;
OvarVariable s_OvarVariable;
OflgVariable s_OflgVariable;

ScriptCommand* const kCommands[] = {&s_PrevCommand, &s_OflgCommand, &s_OvarCommand};
ScriptVariable* const kVariables[] = {&s_OvarVariable, &s_OflgVariable};

}  // namespace

ScriptCommand* FindOrvPrevCommand(ScriptContext& context) {
    for (ScriptCommand* command : kCommands)
        if (ScriptCommand* found = command->IsMatch(context)) return found;
    return nullptr;
}

ScriptVariable* FindOrvPrevFlag(const char* name) {
    for (ScriptVariable* variable : kVariables)
        if (ScriptVariable* found = variable->IsMatch(name)) return found;
    return nullptr;
}
