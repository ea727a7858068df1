#include "task/game/task_staffroll.h"

#include "common/report.h"
#include "task/screen_task.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

StaffRoll s_roll;
GamenManager* s_pManager = nullptr;
Handle s_hScreenRoll;

}  // namespace

void StaffRoll::Init() {}
void StaffRoll::Scroll() {}
bool StaffRoll::IsFinished() const { return true; }
void StaffRoll::Release() {}

Handle CreateStaffRollTask() { return P1::CreateTask(&StaffRollTaskProc, 1, nullptr); }

Param StaffRollTaskProc(Handle self) {
    const Param type = P1::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE) {
        s_roll.Init();
        return 0;
    }
    if (type == TASKMSG_DESTROY) {
        s_roll.Release();
        // The screen that started this roll ends with it.
        if (self == s_hScreenRoll) {
            s_hScreenRoll = Handle();
            FinishScreenOnce(s_pManager);
        }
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

Handle CreateStaffRollScreenTask() { return P0::CreateTask(&StaffRollScreenTaskProc, 14, nullptr); }

Param StaffRollScreenTaskProc(Handle self) {
    static const ScreenTaskCalls calls{
        "STAFFROLL",
        [](GamenManager* pManager) {
            s_pManager = pManager;
            s_hScreenRoll = CreateStaffRollTask();
        },
        [] {
            if (!s_hScreenRoll.IsNull() && P1::EnableTaskHandle(s_hScreenRoll)) P1::KillTask(s_hScreenRoll);
            s_hScreenRoll = Handle();
            s_pManager = nullptr;
        },
    };
    return AnswerScreenTask(self, calls);
}
