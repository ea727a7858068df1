// The answers of a resident game service of P0 that offers one script command and nothing else (the
// effect service's "@COLLIGHT", the sky service's "@SKY").
#pragma once

#include "system/script/script_command.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

// 1, 2, 3, 10, the map notices, `MsgServiceNotice`, `MsgIsName`: 0; `MsgDelete`: the task killed;
// `MsgFindCommand`: the command's `IsMatch` of the line; `MsgFindFlag`: null; anything else
// "Invalid State", -1.
Param AnswerCommandService(Handle self, ScriptCommand& command);
