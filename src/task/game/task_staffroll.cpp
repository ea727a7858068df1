#include "task/game/task_staffroll.h"

#include "common/report.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

StaffRoll s_roll;

}  // namespace

const StaffRoll& GetGameStaffRoll() { return s_roll; }

Handle CreateGameStaffRollTask() { return P1::CreateTask(&GameStaffRollTaskProc, 1, nullptr); }

Param GameStaffRollTaskProc(Handle self) {
    const Param type = P1::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE) {
        s_roll.Init();
        return 0;
    }
    if (type == TASKMSG_DESTROY) {
        s_roll.Release();
        return 0;
    }
    if (type == TASKMSG_FRAME) {
        s_roll.Scroll();
        if (s_roll.IsFinished()) P1::KillTask(self);
        return 0;
    }
    VM_ASSERT(!"Invalid State");
    return -1;
}
