// The in-game status display as far as the game run needs it: a task that owns the spell field
// "STSVIEW" of the system's spell system, so that "@GAME STSVIEW" finds it, and answers
// `MsgSetVisible` and `MsgSpell`. It draws nothing yet.
#pragma once

#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

constexpr const char* STATUS_VIEW_FIELD_NAME = "STSVIEW";

// The task (P1, priority 14) and its field, linked under the root.
void CreateStatusView();
// The field removed and the task ended; nothing when there is none.
void DestroyStatusView();
Handle GetStatusViewTask();
// 1, 2, `MsgSetVisible`, `MsgSpell`: 0; anything else "Invalid State", -1.
Param StatusViewTaskProc(Handle self);
