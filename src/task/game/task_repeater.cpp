/*
 * A PG task, holding its record in a control block, counts frames and sends `MsgRepeaterTick` to
 * its target; it kills itself when the ticks run out, the target is gone or the target answers 0.
 */
#include "task/game/task_repeater.h"

#include "common/report.h"
#include "typesafeprocess/p_system/ccbclass.h"
#include "typesafeprocess/p_system/pools.h"

TypedMessage<const RepeaterTick*, int> MsgRepeaterTick;

namespace {

using RepeaterCcb = CcbClass<MessageRepeater, PG>;
static_assert(CcbFits<MessageRepeater, PG>, "a repeater's record fits a control block of PG");

RepeaterCcb* CcbOf(Handle self) { return static_cast<RepeaterCcb*>(PG::GetTaskParam(self)); }

// One frame; true when the repeater is over.
bool Step(MessageRepeater& o, Handle self) {
    // A tick fires once the counter passes the interval. For example, interval 2 ticks on frames
    // 3, 6, 9, that is every interval + 1 frames.
    if (++o.counter <= o.interval) return false;
    if (o.hTarget.IsNull() || !RESTCB::EnableHandle(o.hTarget)) return true;  // nobody left to tell
    RepeaterTick tick{o.value, -1};
    bool last = false;
    // A negative count sends `remaining` −1 for ever. A count of 3 sends 2, 1, then 0, and the
    // last of those ends the repeater.
    if (o.remaining >= 0) {
        tick.remaining = --o.remaining;
        last = o.remaining <= 0;
    }
    // Ends at once on a reply of 0, before the counter is reset.
    if (MsgRepeaterTick.Send(o.hTarget, &tick, self) == 0) return true;
    o.counter = 0;
    return last;
}

}  // namespace

Handle CreateMessageRepeater(Handle hTarget, int value, int interval, int count) {
    if (count == 0) VM_STOP("0!=num");
    RepeaterCcb* pCcb = RepeaterCcb::Create();
    VM_VERIFY(pCcb);
    MessageRepeater& o = *pCcb->GetWork(Handle());
    o.hTarget = hTarget;
    o.interval = interval;
    o.value = value;
    o.counter = 0;
    o.remaining = count;
    return PG::CreateTask(&MessageRepeaterTaskProc, REPEATER_TASK_PRIORITY, pCcb);
}

Param MessageRepeaterTaskProc(Handle self) {
    const Param type = PG::GetTaskMessage(self).GetType();
    RepeaterCcb* pCcb = CcbOf(self);
    if (type == TASKMSG_CREATE) {
        if (pCcb != nullptr) pCcb->GetWork(self)->counter = 0;
        return 0;
    }
    if (type == TASKMSG_DESTROY) {
        // Clearing the parameter makes any later frame find no block and kill the task.
        if (pCcb != nullptr) RepeaterCcb::Destroy(pCcb);
        PG::SetTaskParam(self, nullptr);
        return 0;
    }
    if (type == TASKMSG_FRAME) {
        if (pCcb == nullptr || Step(*pCcb->GetWork(self), self)) PG::KillTask(self);
        return 0;
    }
    VM_ASSERT(!"Invalid State");
    return -1;
}
