// The staff roll: the credits scroller and the tasks that run it. The scroller shows nothing yet
// and is finished at once. "@GAME STAFFROLL" runs it in a task of its own; the resident screen
// "STAFFROLL" (P0, priority 14, registered first with the P1 service) runs it for "@GAMEN
// STAFFROLL" and ends with 0 when it has finished.
#pragma once

#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

class StaffRoll {
public:
    void Init();
    void Scroll();
    bool IsFinished() const;
    void Release();
};

// The roll's task: P1, priority 1; message 1 Init, each frame Scroll and, once finished, the task
// ends itself; message 2 Release.
Handle CreateStaffRollTask();
Param StaffRollTaskProc(Handle self);

// The resident screen task "STAFFROLL".
Handle CreateStaffRollScreenTask();
Param StaffRollScreenTaskProc(Handle self);
