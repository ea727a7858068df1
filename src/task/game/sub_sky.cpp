/*
 * Implements the "@SKY" command and its resident service. ExecuteSkyCommand needs "ITEM" as the
 * first word, then one of "SUN", "MOON" or "SKYDOOM". For a sun or moon, tokens 3 to 6 are passed
 * as numbers to the maker. The service task answers through AnswerCommandService with the file's
 * single command object.
 */
#include "task/game/sub_sky.h"

#include <cstdlib>
#include <cstring>

#include "system/script/script_words.h"
#include "task/game/command_service.h"
#include "task/game/sky_objects.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

SkyCommand g_skyCommand;

bool Is(const char* token, const char* word) { return std::strcmp(token, word) == 0; }
// atof reads a token that is not a number as 0.
float Number(const ScriptCommandRecord& line, int n) { return static_cast<float>(std::atof(line.Token(n))); }

}  // namespace

int ExecuteSkyCommand(const ScriptCommandRecord& line) {
    // Any first word other than "ITEM" is a syntax error, 0.
    if (!Is(line.Token(1), "ITEM")) return 0;
    const char* what = line.Token(2);
    if (Is(what, "SUN")) {
        CreateSun(Number(line, 3), Number(line, 4), Number(line, 5), Number(line, 6));
        return 1;
    }
    if (Is(what, "MOON")) {
        CreateMoon(Number(line, 3), Number(line, 4), Number(line, 5), Number(line, 6));
        return 1;
    }
    if (Is(what, "SKYDOOM")) {
        CreateSkyDome();
        return 1;
    }
    return 0;
}

ScriptCommand* SkyCommand::IsMatch(ScriptContext& context) { return Is(context.head, "@SKY") ? this : nullptr; }

void SkyCommand::ListWords(ScriptWordList& words) const {
    words.Head("@SKY");
    // "SKYDOOM" is the spelling the command matches.
    words.Subs({"ITEM", "SUN", "MOON", "SKYDOOM"});
}

Handle CreateSkyTask() { return P0::CreateTask(&SkyTaskProc, SKY_SERVICE_PRIORITY, nullptr); }

Param SkyTaskProc(Handle self) { return AnswerCommandService(self, g_skyCommand); }
