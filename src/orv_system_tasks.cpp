#include "orv_system_tasks.h"

#include <cstring>

#include "common/report.h"
#include "orv_debug_screen.h"
#include "orv_script.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

constexpr int ORVPREV_TASK_PRIORITY = 14;
constexpr int ORV_TASK_PRIORITY = 1;

Param AnswerName(const TaskMessage& message, const char* name) {
    const char* asked = MsgIsName.FromParam(message);
    return asked != nullptr && std::strcmp(asked, name) == 0 ? 1 : 0;
}

// What both tasks answer alike; false for a message the caller must answer itself.
bool AnswerCommon(Param type, Param& reply) {
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY || type == TASKMSG_RESET ||
        type == MsgServiceNotice.GetId()) {
        reply = 0;
        return true;
    }
    return false;
}

}  // namespace

Handle CreateOrvPrevTask() { return P0::CreateTask(&OrvPrevTaskProc, ORVPREV_TASK_PRIORITY, nullptr); }
Handle CreateOrvTask() { return P0::CreateTask(&OrvTaskProc, ORV_TASK_PRIORITY, nullptr); }

Param OrvPrevTaskProc(Handle self) {
    const TaskMessage message = P0::GetTaskMessage(self);
    const Param type = message.GetType();
    Param reply = 0;
    if (AnswerCommon(type, reply)) return reply;
    if (type == TASKMSG_FRAME) return 0;
    if (type == MsgIsName.GetId()) return AnswerName(message, "ORVPREV");
    if (type == MsgFindCommand.GetId())
        return MsgFindCommand.ToParam(FindOrvPrevCommand(ScriptContextOf(*MsgFindCommand.FromParam(message))));
    if (type == MsgFindFlag.GetId()) return MsgFindFlag.ToParam(FindOrvPrevFlag(MsgFindFlag.FromParam(message)));
    VM_ASSERT(!"Invalid State");
    return -1;
}

Param OrvTaskProc(Handle self) {
    const TaskMessage message = P0::GetTaskMessage(self);
    const Param type = message.GetType();
    Param reply = 0;
    if (AnswerCommon(type, reply)) return reply;
    if (type == TASKMSG_FRAME) {
        UpdateDebugScreen();
        return 0;
    }
    if (type == MsgIsName.GetId()) return AnswerName(message, "ORV");
    if (type == MsgFindCommand.GetId())
        return MsgFindCommand.ToParam(FindOrvCommand(ScriptContextOf(*MsgFindCommand.FromParam(message))));
    if (type == MsgFindFlag.GetId()) return MsgFindFlag.ToParam(FindOrvFlag(MsgFindFlag.FromParam(message)));
    VM_ASSERT(!"Invalid State");
    return -1;
}
