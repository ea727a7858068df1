#include "orv_system_tasks.h"

#include <cstring>

#include "common/report.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

constexpr int ORVPREV_TASK_PRIORITY = 14;
constexpr int ORV_TASK_PRIORITY = 1;

Param AnswerName(const TaskMessage& message, const char* name) {
    const char* asked = MsgIsName.FromParam(message);
    return asked != nullptr && std::strcmp(asked, name) == 0 ? 1 : 0;
}

}  // namespace

Handle CreateOrvPrevTask() { return P0::CreateTask(&OrvPrevTaskProc, ORVPREV_TASK_PRIORITY, nullptr); }
Handle CreateOrvTask() { return P0::CreateTask(&OrvTaskProc, ORV_TASK_PRIORITY, nullptr); }

Param OrvPrevTaskProc(Handle self) {
    const TaskMessage message = P0::GetTaskMessage(self);
    if (message.GetType() == MsgIsName.GetId()) return AnswerName(message, "ORVPREV");
    return 0;
}

Param OrvTaskProc(Handle self) {
    const TaskMessage message = P0::GetTaskMessage(self);
    if (message.GetType() == MsgIsName.GetId()) return AnswerName(message, "ORV");
    return 0;
}
