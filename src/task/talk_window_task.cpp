/*
 * Maps each message a resident talk-window task receives onto its TalkWindowParts. Create and
 * destroy call the part's build and destroy functions, and script lookups go to its command and
 * variable.
 */
#include "task/talk_window_task.h"

#include "typesafeprocess/p_system/object_protocol.h"

Param AnswerTalkWindowMessage(Handle self, const TalkWindowParts& parts) {
    const TaskMessage message = P0::GetTaskMessage(self);
    const Param type = message.GetType();
    if (type == TASKMSG_CREATE) {
        parts.build();
        return 0;
    }
    if (type == TASKMSG_DESTROY) {
        parts.destroy();
        return 0;
    }
    if (type == MsgDelete.GetId()) {
        P0::KillTask(self);
        return 0;
    }
    if (type == TASKMSG_RESET || type == TASKMSG_FRAME || type == MsgServiceNotice.GetId()) return 0;
    if (type == MsgIsName.GetId()) return 0;
    if (type == MsgFindCommand.GetId())
        return MsgFindCommand.ToParam(parts.command->IsMatch(ScriptContextOf(*MsgFindCommand.FromParam(message))));
    if (type == MsgFindFlag.GetId()) {
        const char* name = MsgFindFlag.FromParam(message);
        // The variable is optional, so a part without one answers every flag lookup with null.
        return MsgFindFlag.ToParam(parts.variable != nullptr ? parts.variable->IsMatch(name) : nullptr);
    }
    VM_ASSERT(!"Invalid State");
    return -1;
}
