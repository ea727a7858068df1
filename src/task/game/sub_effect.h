// The resident effect service and its script command "@COLLIGHT".
//
//   @COLLIGHT 10 0 12                      an endless green light column at (10, 0, 12)
//   @COLLIGHT 10 0 12 RGB(0,255,255) 90    a cyan one that ends after 90 frames
#pragma once

#include <cstdint>

#include "system/script/script_command.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

constexpr int EFFECT_SERVICE_TASK_PRIORITY = 14;
constexpr std::uint32_t COLLIGHT_DEFAULT_COLOUR = 0xFF00FF00;  // green
constexpr std::int32_t COLLIGHT_DEFAULT_LIFE = -1;             // endless

// One colour component of an "RGB(r,g,b)" token: the number read through a 64-bit integer (0 when
// it is not a number, NaN or outside that integer's range), its low byte kept (-1 gives 255, 300
// gives 44).
std::uint8_t ColourComponentByte(const char* text);
// Reads "RGB(r,g,b)" (exactly three components, nothing after the ")") into 0xFF000000 | r << 16
// | g << 8 | b, each component one byte; 0 (colour untouched) for any other text.
int ParseRgbToken(const char* text, std::uint32_t* colour);

// The command's line: x, y, z (tokens 1 to 3, decimal numbers), an optional RGB(r,g,b) (token 4)
// and an optional life in frames (token 5). A colour token that does not read is a syntax error:
// 0 and nothing made. Otherwise the light is made and the result is 1; its task goes to `phLight`
// when given.
int ExecuteColLightCommand(const ScriptCommandRecord& line, Handle* phLight = nullptr);

class ColLightCommand : public ScriptCommand {
public:
    // This object when the head is "@COLLIGHT".
    ScriptCommand* IsMatch(ScriptContext& context) override;
    int Execute(ScriptContext& context) override { return ExecuteColLightCommand(context); }
    int Update() override { return 0; }
    // "@COLLIGHT" and its colour word "RGB(".
    void ListWords(ScriptWordList& words) const override;
};

// The service: a task of P0 at priority 14 with no work record (start-up registers it with the
// PG service after the game services that exist).
Handle CreateEffectTask();
// 1, 2, 3, 10, the map notifications, `MsgServiceNotice`: 0; `MsgDelete`: killed; `MsgIsName`: 0;
// `MsgFindCommand`: the "@COLLIGHT" object for its lines, else null; `MsgFindFlag`: null;
// anything else "Invalid State", -1.
Param EffectTaskProc(Handle self);
