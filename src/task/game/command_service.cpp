/*
 * Answers the messages sent to a service task that owns exactly one script command. Most messages
 * are acknowledged with 0 and `MsgDelete` kills the task. `MsgFindCommand` is the only message
 * whose reply depends on the command.
 */
#include "task/game/command_service.h"

#include "common/report.h"
#include "system/script/script_chain.h"
#include "task/game/sub_game.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

Param AnswerCommandService(Handle self, ScriptCommand& command) {
    const TaskMessage message = P0::GetTaskMessage(self);
    const Param type = message.GetType();
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY || type == TASKMSG_FRAME || type == TASKMSG_RESET) return 0;
    if (type == MsgGameRunStart.GetId() || type == MsgGameRunEnd.GetId() || type == MsgStageChanged.GetId()) return 0;
    if (type == MsgServiceNotice.GetId() || type == MsgIsName.GetId()) return 0;
    if (type == MsgDelete.GetId()) {
        P0::KillTask(self);
        return 0;
    }
    // The command decides the reply: its `IsMatch` result for the script context of the carried
    // line is returned as it stands.
    if (type == MsgFindCommand.GetId())
        return MsgFindCommand.ToParam(command.IsMatch(ScriptContextOf(*MsgFindCommand.FromParam(message))));
    if (type == MsgFindFlag.GetId()) return MsgFindFlag.ToParam(static_cast<ScriptVariable*>(nullptr));
    VM_ASSERT(!"Invalid State");
    return -1;
}
