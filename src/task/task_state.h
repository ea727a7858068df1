// One answer for the states of a task process: a record of the state's calls, and the routine that
// runs the right one for the task's message. Screens, menus and their helper tasks write each state
// as a `static const TaskStateCalls` and answer with `AnswerTaskState`.
#pragma once

#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"
#include "typesafeprocess/p_system/taskmessage.h"

// The parts of a state: entry (message 1), exit (2) and one frame (3); a null part does nothing.
// `message` takes any other message the state knows and answers true (the answer is then 0);
// false, or no `message`, leaves it unknown.
struct TaskStateCalls {
    void (*enter)(Handle self);
    void (*leave)(Handle self);
    void (*frame)(Handle self);
    bool (*message)(Handle self, const TaskMessage& message) = nullptr;
};

// The state's answer to the message the task is handling: 0 for messages 1, 2, 3 and those
// `message` takes; anything else is reported "Invalid State" and answered -1.
Param AnswerTaskState(Handle self, const TaskMessage& message, const TaskStateCalls& calls);

// The same for a task of the pool, which supplies the message.
template <class Pool>
Param AnswerTaskState(Handle self, const TaskStateCalls& calls) {
    return AnswerTaskState(self, Pool::GetTaskMessage(self), calls);
}
