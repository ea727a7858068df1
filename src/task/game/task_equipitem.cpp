#include "task/game/task_equipitem.h"

#include "common/report.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

namespace {
Handle CreateNoItem() { return PG::CreateTask(&NoItemTaskProc, EQUIP_ITEM_PRIORITY, nullptr); }
}  // namespace

Handle CreateSwordItem(int) { return CreateNoItem(); }
Handle CreateNoSword() { return CreateNoItem(); }
Handle CreateShieldItem(int) { return CreateNoItem(); }
Handle CreateNoShield() { return CreateNoItem(); }
Handle CreateMaskItem(int) { return CreateNoItem(); }
Handle CreateNoMask() { return CreateNoItem(); }

Param NoItemTaskProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY || type == TASKMSG_FRAME) return 0;
    if (type == MsgSetWorldMatrix.GetId() || type == MsgSetVisible.GetId()) return 0;
    if (type == MsgDelete.GetId()) {
        PG::KillTask(self);
        return 0;
    }
    VM_ASSERT(!"Invalid State");
    return -1;
}
