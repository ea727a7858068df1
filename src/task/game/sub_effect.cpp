/*
 * Implements the "@COLLIGHT" script command and the effect service that answers for it. A line is
 * read as three decimal coordinates, an optional "RGB(r,g,b)" token and an optional life, and then
 * a light column is spawned. The service task hands every message to AnswerCommandService with the
 * file's single command object.
 */
#include "task/game/sub_effect.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "common/report.h"
#include "system/script/script_words.h"
#include "task/game/command_service.h"
#include "task/game/effect_light.h"
#include "task/game/sub_game.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

constexpr const char* COLLIGHT_WORD = "@COLLIGHT";
constexpr const char* RGB_PREFIX = "RGB(";
constexpr int RGB_COMPONENT_NUM = 3;
constexpr int RGB_COMPONENT_TEXT_SZ = 64;

ColLightCommand g_colLightCommand;

float ReadDecimal(const char* text) { return static_cast<float>(std::strtod(text, nullptr)); }

// A whole number of frames; a number outside the 32-bit range is held at its end.
std::int32_t ReadLife(const char* text) {
    // strtoll already saturates at the 64-bit limits and gives 0 for text that is not a number, so
    // only the 32-bit clamp is left here: "5000000000" becomes INT32_MAX.
    const long long value = std::strtoll(text, nullptr, 10);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::uint8_t ColourComponentByte(const char* text) {
    const double value = std::strtod(text, nullptr);
    // 2^63 is the first double beyond the 64-bit range; NaN fails both tests.
    constexpr double LIMIT = 9223372036854775808.0;
    // A value of 1e30 lands here and gives 0; text that is not a number already reads as 0.0 and
    // passes.
    if (!(value > -LIMIT && value < LIMIT)) return 0;
    // The cast truncates toward zero before the low byte is kept, so "-1.7" becomes -1 and then
    // 255.
    return static_cast<std::uint8_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(value)) & 0xFFu);
}

int ParseRgbToken(const char* text, std::uint32_t* colour) {
    const std::size_t prefixLength = std::strlen(RGB_PREFIX);
    if (std::strncmp(text, RGB_PREFIX, prefixLength) != 0) return 0;
    // The first ')' must be the token's last character, so "RGB(1,2,3)x" and "RGB(1,2))" both read
    // as 0.
    const char* close = std::strchr(text + prefixLength, ')');
    if (close == nullptr || close[1] != '\0') return 0;
    std::uint8_t bytes[RGB_COMPONENT_NUM] = {};
    int count = 0;
    for (const char* field = text + prefixLength;;) {
        const char* comma = std::strchr(field, ',');
        // A component runs to the next comma or, for the last one, to the ')'.
        const char* end = comma != nullptr && comma < close ? comma : close;
        // The check comes before the store, so "RGB(1,2,3,4)" returns 0 without writing past the
        // three bytes.
        if (count == RGB_COMPONENT_NUM) return 0;  // a fourth component
        char component[RGB_COMPONENT_TEXT_SZ] = {};
        const std::size_t length = static_cast<std::size_t>(end - field);
        // The buffer starts zeroed and at most 63 characters are copied, so the component is
        // always terminated; longer text is cut.
        std::memcpy(component, field, length < sizeof component - 1 ? length : sizeof component - 1);
        bytes[count++] = ColourComponentByte(component);
        if (end == close) break;
        field = end + 1;
    }
    // "RGB(1,2)" stops here with two components; "RGB(0,255,255)" goes on to 0xFF00FFFF.
    if (count != RGB_COMPONENT_NUM) return 0;
    *colour = 0xFF000000u | static_cast<std::uint32_t>(bytes[0]) << 16 | static_cast<std::uint32_t>(bytes[1]) << 8 |
              static_cast<std::uint32_t>(bytes[2]);
    return 1;
}

int ExecuteColLightCommand(const ScriptCommandRecord& line, Handle* phLight) {
    const Vector3 position{ReadDecimal(line.Token(1)), ReadDecimal(line.Token(2)), ReadDecimal(line.Token(3))};
    std::uint32_t colour = COLLIGHT_DEFAULT_COLOUR;
    // An empty token 4 keeps the default colour; a colour that fails to read returns before
    // anything is spawned.
    if (line.Token(4)[0] != '\0' && !ParseRgbToken(line.Token(4), &colour)) return 0;
    // An empty token 5 gives the default life.
    const std::int32_t life = line.Token(5)[0] != '\0' ? ReadLife(line.Token(5)) : COLLIGHT_DEFAULT_LIFE;
    const Handle hLight = SpawnColorLightAt(position, colour, life);
    if (phLight != nullptr) *phLight = hLight;
    return 1;
}

ScriptCommand* ColLightCommand::IsMatch(ScriptContext& context) {
    return std::strcmp(context.head, COLLIGHT_WORD) == 0 ? this : nullptr;
}

void ColLightCommand::ListWords(ScriptWordList& words) const {
    words.Head(COLLIGHT_WORD);
    words.Sub(RGB_PREFIX, WordMatch::Prefix);
}

Handle CreateEffectTask() { return P0::CreateTask(&EffectTaskProc, EFFECT_SERVICE_TASK_PRIORITY, nullptr); }

Param EffectTaskProc(Handle self) { return AnswerCommandService(self, g_colLightCommand); }
