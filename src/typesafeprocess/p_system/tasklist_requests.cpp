// Pending requests and the frame pass of a pool. Priority lists change only in the flush, so a
// walk may create, kill and move tasks (itself included) without touching the list it walks.
#include "common/report.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/task.h"

void TaskList::Format() {
    InitTcbRange();
    priorityLists_.Clear();
    requests_.Clear();
    taskNum_ = 0;
}

void TaskList::Request(TaskRecord& task, std::int32_t flag, int priority) {
    TaskRequest& request = task.request;
    const bool queued = request.flags != 0;
    request.flags |= flag;
    if (flag != TASKREQ_UNLINK) request.requestedPriority = priority;
    if (!queued) requests_.Add(&request, 0);
}

void TaskList::ChangeTaskPriority(const Handle& handle, int priority) {
    TaskRecord* task = FindTask(handle);
    if (task != nullptr) Request(*task, TASKREQ_MOVE, priority);
}

void TaskList::FlushTaskRequests() {
    while (TaskRequest* request = requests_.PopBack(0)) {
        ApplyRequest(*request);
        request->flags = 0;
    }
}

// One record can carry the unlink of a killed task and the link of a new task that took the same
// block before this flush; the block's current task is the one with a handle.
void TaskList::ApplyRequest(TaskRequest& request) {
    TaskRecord& task = *request.pTask;
    const std::int32_t flags = request.flags;
    if ((flags & TASKREQ_UNLINK) != 0 && request.linked != 0) {
        priorityLists_.Remove(&task);
        request.linked = 0;
    }
    if (task.handle.IsNull()) return;  // killed: a pending link or move goes with the task

    if ((flags & TASKREQ_LINK) != 0) {
        if (request.linked != 0) {
            VM_REPORT("");  // a link for a task that is linked already
            priorityLists_.Remove(&task);
        }
        priorityLists_.Add(&task, request.requestedPriority);
        request.linked = 1;
        task.priority = request.requestedPriority;  // a move asked for in the creation frame
    } else if ((flags & TASKREQ_MOVE) != 0) {
        if (request.linked == 0) {
            VM_REPORT("");  // a move for a task that is in no list
            return;
        }
        priorityLists_.Remove(&task);
        priorityLists_.Add(&task, request.requestedPriority);
        task.priority = request.requestedPriority;
    }
}

void TaskList::ExecuteTasks(int priority) {
    StructEntryTable<TaskRecord, PRIORITY_NUM>::Iterator it;
    try {
        for (TaskRecord* task = it.Begin(priorityLists_, priority); task != nullptr; task = it.Next()) {
            if ((task->request.flags & (TASKREQ_UNLINK | TASKREQ_MOVE)) != 0) continue;  // being killed or moved
            DeliverTaskMessage(*task, TASKMSG_FRAME, 0, Handle());
        }
    } catch (...) {
        it.End();  // a stop thrown by a task (tests, fuzz targets) leaves the list unguarded
        throw;
    }
    it.End();
}
