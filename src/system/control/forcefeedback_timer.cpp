/*
 * The countdown task shares its record with the timer object: StartVibration sets counter and
 * wakes the task, each frame message decrements it, and the task puts itself back to sleep after
 * stopping the force.
 */
#include "system/control/forcefeedback_timer.h"

#include "common/report.h"
#include "system/control/forcefeedback.h"
#include "typesafeprocess/p_system/pools.h"

Param CountdownTaskProc(Handle self) {
    const TaskMessage message = P0::GetTaskMessage(self);
    switch (message.type) {
    case TASKMSG_CREATE:
    case TASKMSG_DESTROY:
        return 0;
    case TASKMSG_FRAME: {
        auto* pWork = static_cast<CountdownWork*>(P0::GetTaskParam(self));
        pWork->counter -= 1;
        // With frames 2 the counter reads 1, then 0, then -1, so the force stops on the third
        // frame.
        if (pWork->counter < 0) {
            StopForce();
            P0::ChangeTaskPriority(self, COUNTDOWN_PRIORITY_SLEEP);
        }
        return 0;
    }
    default:
        VM_VERIFY(!"Invalid State");
        return -1;
    }
}

void ForceFeedbackTimer::Start() {
    hTask = P0::CreateTask(CountdownTaskProc, COUNTDOWN_PRIORITY_SLEEP, static_cast<CountdownWork*>(this));
}

void ForceFeedbackTimer::Stop() {
    P0::KillTask(hTask);
    hTask.Clear();
}

void ForceFeedbackTimer::StartVibration(int x, int y, int frames) {
    counter = frames;
    SetForce(x, y);
    if (frames != 0) P0::ChangeTaskPriority(hTask, COUNTDOWN_PRIORITY_RUN);
}

void ForceFeedbackTimer::StopVibration() { StopForce(); }
