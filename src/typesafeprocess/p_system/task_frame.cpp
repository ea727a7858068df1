#include "typesafeprocess/p_system/task_frame.h"

#include "typesafeprocess/p_system/pools.h"

namespace {

// The priorities at which PG and P2 still run while the game is paused with mode bit 0.
bool RunsWhilePaused(int priority) { return priority == 2 || priority == 8 || priority == 10 || priority == 12; }

// One frame of the task system; `read` gives the run flags, asked again at every priority.
template <class Read>
void RunTaskFrame(Read read) {
    PF::Initialize();

    PSys::FlushTaskRequests();
    PG::FlushTaskRequests();
    P2::FlushTaskRequests();
    P1::FlushTaskRequests();
    P0::FlushTaskRequests();

    for (int priority = 0; priority <= TaskList::RUN_PRIORITY_MAX; ++priority) {
        PSys::ExecuteTasks(priority);
        const TaskFrameControl control = read();
        if (control.closeRequested) continue;
        const bool gameRuns =
            !control.paused || ((control.pauseMode & 1u) != 0 && RunsWhilePaused(priority));
        if (gameRuns) {
            PG::ExecuteTasks(priority);
            P2::ExecuteTasks(priority);
        }
        P1::ExecuteTasks(priority);
        P0::ExecuteTasks(priority);
    }
}

}  // namespace

void ExecuteTaskFrame(const TaskFrameControl& control) {
    RunTaskFrame([&control] { return control; });
}

void ExecuteTaskFrameReading(TaskFrameControlReader read) { RunTaskFrame(read); }
