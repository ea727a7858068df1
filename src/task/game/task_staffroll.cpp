/*
 * Runs a credits roll as a P1 task at priority 1 whose StaffRoll lives in the task's own control
 * block, so each roll has its own state. Creation takes a block or returns a null handle. The
 * create message initialises the roll, each frame scrolls it and kills the task once it has
 * finished, and the destroy message releases the roll, destroys the block and clears the task
 * parameter so later messages find no roll.
 */
#include "task/game/task_staffroll.h"

#include "common/report.h"
#include "typesafeprocess/p_system/ccbclass.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

constexpr int GAME_STAFFROLL_PRIORITY = 1;

using StaffRollCcb = CcbClass<StaffRoll, P1>;
static_assert(CcbFits<StaffRoll, P1>, "a roll fits a control block of P1");

StaffRollCcb* CcbOf(Handle self) { return static_cast<StaffRollCcb*>(P1::GetTaskParam(self)); }

StaffRoll* RollOf(Handle self) {
    StaffRollCcb* pCcb = CcbOf(self);
    return pCcb != nullptr ? pCcb->GetWork(self) : nullptr;
}

void ReleaseRoll(Handle self) {
    StaffRollCcb* pCcb = CcbOf(self);
    if (pCcb == nullptr) return;
    // The roll is released before its block is destroyed, since it lives inside the block.
    pCcb->GetWork(self)->Release();
    StaffRollCcb::Destroy(pCcb);
    P1::SetTaskParam(self, nullptr);
}

}  // namespace

// The handle is checked first so that a dead task's parameter is never read.
const StaffRoll* GetGameStaffRoll(Handle hTask) { return P1::EnableTaskHandle(hTask) ? RollOf(hTask) : nullptr; }

Handle CreateGameStaffRollTask() {
    StaffRollCcb* pCcb = StaffRollCcb::Create();
    // The pool gives no block, so no task is created.
    if (pCcb == nullptr) return Handle();
    return P1::CreateTask(&GameStaffRollTaskProc, GAME_STAFFROLL_PRIORITY, pCcb);
}

Param GameStaffRollTaskProc(Handle self) {
    const Param type = P1::GetTaskMessage(self).GetType();
    // Fetched before the message is dispatched; null once ReleaseRoll has run.
    StaffRoll* roll = RollOf(self);
    if (type == TASKMSG_CREATE) {
        if (roll != nullptr) roll->Init();
        return 0;
    }
    if (type == TASKMSG_DESTROY) {
        ReleaseRoll(self);
        return 0;
    }
    if (type == TASKMSG_FRAME) {
        // A task whose block is gone does nothing per frame.
        if (roll == nullptr) return 0;
        roll->Scroll();
        if (roll->IsFinished()) P1::KillTask(self);
        return 0;
    }
    VM_ASSERT(!"Invalid State");
    return -1;
}
