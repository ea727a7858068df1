// The answer of a resident task that only offers script commands (the people's and the monsters'
// managers): the life-cycle messages, the run's notices, `MsgIsName` and `MsgServiceNotice` are
// answered 0, `MsgFindFlag` null, `MsgDelete` ends the task, `MsgFindCommand` asks the manager's
// own lookup, and anything else is "Invalid State", -1.
#pragma once

#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

class ScriptCommand;
struct ScriptContext;

using CommandLookup = ScriptCommand* (*)(ScriptContext&);

Param AnswerCommandManager(Handle self, CommandLookup find);
