/*
 * Runs the state machine. Create starts the owner task on the initial state's process, and a
 * watcher task whose parameter points back at this StateSystem. On each frame the watcher calls
 * Step, which asks Evaluate for a target and swaps the owner's process and parameter. Evaluate
 * hands each firing transition to the owner through MsgStateEvent, using one shared event record,
 * and reads the owner's answer back from it.
 */
#include "system/state/statesystem.h"

#include "common/report.h"
#include "typesafeprocess/p_system/pools.h"

TypedMessage<StateEvent*, void> MsgStateEvent;

namespace {

// Shared by every state system; lives only during one delivery of MsgStateEvent.
StateEvent gStateEvent;

// The watcher: tests the transitions of its state system on every frame message.
Param StateWatcherProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    switch (message.GetType()) {
    case TASKMSG_CREATE:
    case TASKMSG_DESTROY:
        return 0;
    case TASKMSG_FRAME:
        static_cast<StateSystem*>(PG::GetTaskParam(self))->Step();
        return 0;
    default:
        VM_ASSERT(!"Invalid State");
        return -1;
    }
}

}  // namespace

Handle StateSystem::Create(const StateDesc* initial) {
    current_ = initial;
    eventFlags_ = 0;
    processTask_ = PG::CreateTask(initial->process, STATE_PROCESS_PRIORITY, initial->parameter);
    watcherTask_ = PG::CreateTask(StateWatcherProc, STATE_WATCHER_PRIORITY, nullptr);
    // StateWatcherProc casts this pointer back on every frame, so the StateSystem must stay alive
    // as long as the watcher task does.
    PG::SetTaskParam(watcherTask_, this);
    return processTask_;
}

void StateSystem::Release() {
    PG::KillTask(processTask_);
    PG::KillTask(watcherTask_);
}

const StateDesc* StateSystem::Evaluate() {
    for (int i = 0; i < current_->transitionCount; ++i) {
        const StateTransition& transition = current_->transitions[i];
        if (transition.predicate() == 0) continue;
        gStateEvent.Set(transition);
        MsgStateEvent.Send(processTask_, &gStateEvent, watcherTask_);
        // This is read only after Send returns, because the owner's handler may set it during
        // delivery. Set put it at 0 beforehand, so a handler that leaves it alone picks
        // targets[0].
        const unsigned answer = gStateEvent.answer;
        if (answer >= STATE_TARGET_NUM) {
            VM_ASSERT(answer<STATE_TARGET_NUM);  // a state chose a target that does not exist
            continue;
        }
        const StateDesc* target = transition.targets[answer];
        if (target == nullptr) continue;
        eventFlags_ = 0;
        return target;
    }
    return nullptr;
}

void StateSystem::Step() {
    const StateDesc* target = Evaluate();
    if (target == nullptr) return;
    current_ = target;
    PG::ChangeTaskProcess(processTask_, target->process, target->parameter);
}
