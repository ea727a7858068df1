/*
 * Paces presents: `AfterPresent` restarts all state when the swap interval changes, then either
 * waits on a 1/60 s grid (`WaitForNextFrame`) or only times the vertical sync (`CheckSync`). A
 * failed check switches later presents to the grid and clears `anchored_`, so the grid's first
 * deadline comes from the clock.
 */
#include "platform/frame_pacer.h"

#include "platform/clock.h"

PacingClock RealPacingClock() {
    PacingClock clock;
    clock.now = ClockSeconds;
    clock.sleep = ClockSleepSeconds;
    return clock;
}

double WaitUntil(const PacingClock& clock, double deadline, double spinSeconds) {
    double now = clock.now();
    // Zero or negative when the deadline is nearer than the spin part; then the wait only spins.
    const double sleepFor = deadline - spinSeconds - now;
    if (sleepFor > 0.0) {
        clock.sleep(sleepFor);
        now = clock.now();
    }
    while (now < deadline) now = clock.now();
    return now;
}

void FramePacer::Reset() {
    swapInterval_ = -1;
    syncIneffective_ = false;
    anchored_ = false;
    checkFrames_ = -1;
}

void FramePacer::AfterPresent(int swapInterval) {
    if (swapInterval != swapInterval_) {
        // A new display or mode: a new grid, and the sync is trusted again until checked.
        Reset();
        swapInterval_ = swapInterval;
    }
    if (PacesByClock()) {
        WaitForNextFrame();
        return;
    }
    CheckSync(clock_.now());
}

void FramePacer::WaitForNextFrame() {
    const double now = clock_.now();
    next_ = anchored_ ? next_ + PERIOD : now + PERIOD;
    anchored_ = true;
    // E.g. a new next_ of 1.000 at now 1.020: 1.0167 ≤ 1.020, so the grid restarts at now without
    // waiting.
    if (next_ + PERIOD <= now) {
        next_ = now;
        return;
    }
    WaitUntil(clock_, next_, 0.0);
}

void FramePacer::CheckSync(double now) {
    if (checkFrames_ < 0) {
        checkStart_ = now;
        checkFrames_ = 0;
        return;
    }
    if (++checkFrames_ < SYNC_CHECK_FRAMES) return;
    const double retraces = static_cast<double>(checkFrames_) * swapInterval_ * PERIOD;
    // With interval 1, 60 presents should take 1 s of retraces; under 0.9 s means the sync does
    // not wait.
    if (now - checkStart_ < SYNC_CHECK_SHARE * retraces) {
        syncIneffective_ = true;
        anchored_ = false;
        return;
    }
    checkStart_ = now;
    checkFrames_ = 0;
}
