// The task system's part of one frame move: PF formatted again, every pool's queued requests
// applied, then priorities 0 to 12 run. Start-up's frame move calls it between the input update
// and the frame limiter; tests drive it frame by frame.
#pragma once

#include <cstdint>

// The states of the frame loop that decide which pools run.
struct TaskFrameControl {
    bool closeRequested = false;  // the quit confirmation is up: only the system pool runs
    bool paused = false;          // the game pause: PG and P2 stop ...
    std::uint32_t pauseMode = 0;  // ... except at priorities 2, 8, 10 and 12 when bit 0 is set
};

// One frame: PF::Initialize; FlushTaskRequests of the system pool, PG, P2, P1, P0; then for each
// priority 0 to 12 ExecuteTasks of the system pool, PG and P2 (unless closing or paused), P1 and
// P0 (unless closing). Priorities 13 and 14 never run.
void ExecuteTaskFrame(const TaskFrameControl& control);
// The same with the states read again at every priority, after the system pool's tasks of that
// priority: a task that pauses or resumes the game stops or starts PG and P2 from the next
// priority on, within the frame.
using TaskFrameControlReader = TaskFrameControl (*)();
void ExecuteTaskFrameReading(TaskFrameControlReader read);
