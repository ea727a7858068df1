/*
 * Picks the part of a state record that fits the task's message type. Create runs enter, destroy
 * runs leave and frame runs frame; any other type goes to the state's message hook.
 */
#include "task/task_state.h"

#include "common/report.h"

Param AnswerTaskState(Handle self, const TaskMessage& message, const TaskStateCalls& calls) {
    const Param type = message.GetType();
    void (*part)(Handle) = nullptr;
    if (type == TASKMSG_CREATE) {
        part = calls.enter;
    } else if (type == TASKMSG_DESTROY) {
        part = calls.leave;
    } else if (type == TASKMSG_FRAME) {
        part = calls.frame;
    } else if (calls.message == nullptr || !calls.message(self, message)) {
        VM_ASSERT(!"Invalid State");
        return -1;
    }
    if (part != nullptr) part(self);
    return 0;
}
