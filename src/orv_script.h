// The script words of the system tasks "ORVPREV" and "ORV" (orv_system_tasks.h): the lookups that
// their processes answer `MsgFindCommand` and `MsgFindFlag` with, and the token readers their
// command objects share.
#pragma once

#include <cstdint>

#include "system/script/script_command.h"

// The index nn of "@OFLG"nn, "@OVAR"nn, "OFLG"nn and "OVAR"nn: the two characters at `text` read
// as a decimal number, either two digits or one digit that ends the word ("05" and "5" are 5);
// -1 for anything else (so "-1", "1X" or "X1" never index). Characters after two digits are not
// read.
int OrvWordIndex(const char* text);
// The floating value of a token as the C library reads it (no number gives 0).
float OrvTokenFloat(const char* text);

// "ORVPREV": the first of "@PREV", "@OFLG"nn, "@OVAR"nn that accepts the line, else null.
ScriptCommand* FindOrvPrevCommand(ScriptContext& context);
// "ORVPREV": OVARnn, then OFLGnn; else null.
ScriptVariable* FindOrvPrevFlag(const char* name);
// "ORV": the first of "@PROPERTY", "@RES", "@SENDMSG", "@INPUTMAP", "@FONT", "@FPS", "@FFB",
// "@FOG", "@SCREEN" that accepts the line, else null.
ScriptCommand* FindOrvCommand(ScriptContext& context);
// "ORV": RNDn, IS(task,text), PROPERTY?name; else null.
ScriptVariable* FindOrvFlag(const char* name);
// The "@RES" command object (orv_res_command.cpp).
ScriptCommand* GetOrvResCommand();
