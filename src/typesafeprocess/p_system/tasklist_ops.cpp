// Task operations of a pool: creation, kill, process change, parameters and message delivery.
#include "common/report.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/task.h"

Param DeliverTaskMessage(TaskRecord& task, Param type, Param param1, const Handle& sender) {
    task.message.type = type;
    task.message.param1 = param1;
    task.message.param2 = sender;
    const Handle self = task.handle;  // the process may kill itself and clear the record's copy
    return task.process(self);
}

Param SendTaskMessage(const Handle& receiver, Param type, Param param1, const Handle& sender) {
    TaskRecord* task = RESTCB::GetTask(receiver);
    if (task == nullptr) {
        VM_REPORT("");
        return 0;
    }
    return DeliverTaskMessage(*task, type, param1, sender);
}

Handle TaskList::CreateTask(TaskProc process, int priority, void* pUser) {
    Handle handle;
    TaskRecord* task = AllocTcb(handle);
    task->handle = handle;
    task->process = process;
    task->priority = priority;
    task->pUser = pUser;
    task->killing = 0;
    Request(*task, TASKREQ_LINK, priority);
    DeliverTaskMessage(*task, TASKMSG_CREATE, 0, Handle());
    ++taskNum_;
    return handle;
}

void TaskList::KillTask(Handle handle) {
    TaskRecord* task = FindTask(handle);
    if (task == nullptr) return;
    if (task->killing != 0) {
        // A kill nested inside the task's own message 2: the outer kill finishes the job.
        VM_REPORT("");
        return;
    }
    task->killing = 1;
    DeliverTaskMessage(*task, TASKMSG_DESTROY, 0, Handle());
    Request(*task, TASKREQ_UNLINK, 0);
    ReleaseTcb(handle);
    task->handle.Clear();
    task->process = nullptr;
    task->priority = -1;
    task->killing = 0;
    --taskNum_;
}

void TaskList::ChangeTaskProcess(const Handle& handle, TaskProc process) { ChangeProcess(handle, process, false, nullptr); }

void TaskList::ChangeTaskProcess(const Handle& handle, TaskProc process, void* pUser) {
    ChangeProcess(handle, process, true, pUser);
}

void TaskList::ChangeProcess(const Handle& handle, TaskProc process, bool setUser, void* pUser) {
    TaskRecord* task = FindTask(handle);
    if (task == nullptr) return;
    if (task->message.type == TASKMSG_DESTROY) VM_REPORT("");  // called from a leave or kill
    DeliverTaskMessage(*task, TASKMSG_DESTROY, 0, Handle());
    // The old process's leave code may have killed the task: nothing is installed then.
    if (FindTask(handle) != task) return;
    task->process = process;
    if (task->message.type == TASKMSG_CREATE) VM_REPORT("");  // the leave code entered a process itself
    if (setUser) task->pUser = pUser;
    DeliverTaskMessage(*task, TASKMSG_CREATE, 0, Handle());
}

TaskMessage TaskList::GetTaskMessage(const Handle& handle) const {
    static const TaskMessage none;
    const TaskRecord* task = FindTask(handle);
    return task != nullptr ? task->message : none;
}

Param TaskList::SendTaskMessage(const Handle& receiver, Param type, Param param1, const Handle& sender) {
    TaskRecord* task = FindTask(receiver);
    if (task == nullptr) {
        VM_REPORT("");
        return 0;
    }
    return DeliverTaskMessage(*task, type, param1, sender);
}

TaskRecord* TaskList::SetTaskParam(const Handle& handle, void* pUser) {
    TaskRecord* task = FindTask(handle);
    if (task != nullptr) task->pUser = pUser;
    return task;
}

void* TaskList::GetTaskParam(const Handle& handle) const {
    const TaskRecord* task = FindTask(handle);
    return task != nullptr ? task->pUser : nullptr;
}
