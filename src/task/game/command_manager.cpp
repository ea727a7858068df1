/*
 * Answers the messages sent to a manager task that only offers script commands. It tests the type
 * in a fixed order and returns at the first match. `MsgDelete` is the only message that changes
 * anything, by killing the task, and `MsgFindCommand` is the only one that consults the caller's
 * lookup.
 */
#include "task/game/command_manager.h"

#include "common/report.h"
#include "system/script/script_command.h"
#include "task/game/sub_game.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

Param AnswerCommandManager(Handle self, CommandLookup find) {
    const TaskMessage message = P0::GetTaskMessage(self);
    const Param type = message.GetType();
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY || type == TASKMSG_FRAME || type == TASKMSG_RESET) return 0;
    if (type == MsgGameRunStart.GetId() || type == MsgGameRunEnd.GetId() || type == MsgStageChanged.GetId()) return 0;
    if (type == MsgIsName.GetId() || type == MsgServiceNotice.GetId()) return 0;
    if (type == MsgFindFlag.GetId()) return MsgFindFlag.ToParam(static_cast<ScriptVariable*>(nullptr));
    if (type == MsgDelete.GetId()) {
        P0::KillTask(self);
        return 0;
    }
    // The lookup gets the script context of the line carried by the message, and its result, null
    // or not, goes back as the reply.
    if (type == MsgFindCommand.GetId()) return MsgFindCommand.ToParam(find(ScriptContextOf(*MsgFindCommand.FromParam(message))));
    VM_ASSERT(!"Invalid State");
    return -1;
}
