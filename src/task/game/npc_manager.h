// The people manager: a resident task of P0 at priority 14 (start-up registers it fourth with the
// PG service) that answers the script engine's command lookup with the people's commands, asked
// in the order "@WOMANA", "@BUTA", "@GENERALPUB", "@NAVIY" (each an exact head word).
#pragma once

#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

class ScriptCommand;
struct ScriptContext;

constexpr int NPC_MANAGER_TASK_PRIORITY = 14;

Handle CreateNpcManager();
// 10 (PG formatted): the special motions of the discarded people given back, 0; 1, 2, 3, the
// run's notices, `MsgIsName`, `MsgFindFlag`, `MsgServiceNotice`: 0 (null);
// `MsgDelete`: ends; `MsgFindCommand`: the first people's command that takes the line, else null;
// anything else "Invalid State", -1.
Param NpcManagerProc(Handle self);
// The lookup itself.
ScriptCommand* FindNpcCommand(ScriptContext& context);
