#include "task/game/task_gameend.h"

#include "common/report.h"
#include "orvcore.h"
#include "typesafeprocess/p_system/pools.h"

namespace {
Handle s_hTask;
int s_result = 0;
}  // namespace

void CreateGameEndMenu() {
    DestroyGameEndMenu();
    s_result = 0;
    s_hTask = P1::CreateTask(&GameEndMenuTaskProc, 1, nullptr);
}

int GetGameEndResult() { return s_result; }
void SetGameEndResult(int n) { s_result = n; }

void DestroyGameEndMenu() {
    if (!s_hTask.IsNull() && P1::EnableTaskHandle(s_hTask)) P1::KillTask(s_hTask);
    s_hTask = Handle();
}

Param GameEndMenuTaskProc(Handle self) {
    const Param type = P1::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY) return 0;
    if (type == TASKMSG_FRAME) {
        const SystemCore& core = GetSystemCore();
        if (s_result == 0 && (core.IsTriggeredEndGame() || core.IsTriggeredScreens() || core.IsTriggeredAttack())) {
            s_result = GAMEEND_PLAY_ON;
            P1::KillTask(self);
            s_hTask = Handle();
        }
        return 0;
    }
    VM_ASSERT(!"Invalid State");
    return -1;
}
