// The resident sky service and its script command "@SKY" (the sun, the moon and the sky dome of
// sky_objects.h):
//
//   @SKY ITEM SUN 125 300 600 0.3     a sun at (125, 300, 600) turned 0.3 about the x axis
//   @SKY ITEM MOON 125 300 600 2.8    a moon the same way
//   @SKY ITEM SKYDOOM                 the sky dome (any further words are ignored)
#pragma once

#include "system/script/script_command.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

constexpr int SKY_SERVICE_PRIORITY = 14;

// "@SKY" "ITEM" "SUN" / "MOON" x y z s, or "SKYDOOM": the object made, 1; any other first or
// second word: 0 (a syntax error).
int ExecuteSkyCommand(const ScriptCommandRecord& line);

class SkyCommand : public ScriptCommand {
public:
    // This object when the head is "@SKY".
    ScriptCommand* IsMatch(ScriptContext& context) override;
    int Execute(ScriptContext& context) override { return ExecuteSkyCommand(context); }
    int Update() override { return 0; }
    void ListWords(ScriptWordList& words) const override;
};

// The service: a task of P0 at priority 14 with no work record (start-up registers it with the PG
// service, seventh).
Handle CreateSkyTask();
// 1, 2, 3, 10, the map notices, `MsgServiceNotice`, `MsgIsName`: 0; `MsgDelete`: killed;
// `MsgFindCommand`: "@SKY" for its lines; `MsgFindFlag`: null; anything else "Invalid State", -1.
Param SkyTaskProc(Handle self);
