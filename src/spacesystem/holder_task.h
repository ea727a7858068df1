// The message-only task that owns a tree node or sector held in PG's memory.
#pragma once

#include "common/report.h"
#include "typesafeprocess/p_system/pools.h"

// Messages 1 and 3 answer 0; 2 destroys the holder (the task's user pointer) and answers 0;
// anything else is reported and answered with -1.
template <class Holder>
Param HolderTaskProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    switch (message.GetType()) {
        case TASKMSG_CREATE:
        case TASKMSG_FRAME:
            return 0;
        case TASKMSG_DESTROY:
            Holder::Destroy(static_cast<Holder*>(PG::GetTaskParam(self)));
            return 0;
        default:
            VM_ASSERT(!"Invalid State");
            return -1;
    }
}
