// The force-feedback countdown: a task of P0 that ends a vibration after a number of frames.
// It sleeps at priority 14 (never run); starting a vibration moves it to priority 1, and when its
// counter drops below 0 it stops the force and moves itself back to 14. Priority moves apply
// before the next frame's passes, so `StartVibration (x, y, n)` between frames t and t + 1 stops
// the force in frame t + n + 1.
#pragma once

#include <cstdint>

#include "typesafeprocess/p_system/handle.h"

constexpr int COUNTDOWN_PRIORITY_RUN = 1;
constexpr int COUNTDOWN_PRIORITY_SLEEP = 14;

// The countdown's record: frames still to run and the countdown task's handle.
struct CountdownWork {
    std::int32_t counter = 0;
    Handle hTask;
};

class ForceFeedbackTimer : public CountdownWork {
public:
    // Creates the countdown task in P0 at priority 14 with this record as its user pointer.
    void Start();
    // Kills the countdown task (shutdown).
    void Stop();

    // counter = frames; SetForce (x, y); for frames other than 0 the countdown runs. With 0 the
    // force stays until something stops it.
    void StartVibration(int x, int y, int frames);
    // StopForce; a running countdown is left alone (it stops the force again when it ends).
    void StopVibration();
};

// The countdown task's process: messages 1 and 2 answer 0; message 3 counts down; any other
// message stops on "Invalid State".
Param CountdownTaskProc(Handle self);
