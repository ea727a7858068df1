// Frame pacing: holds presents to 60 frames a second when the display's vertical sync does not.
//
// With a swap interval (the display's rate is 60·n Hz) each present already waits for n
// retraces, and the pacer only watches: when 60 presents come back in well under the time those
// retraces take (a driver that accepts the interval but never waits), it paces by the clock from
// then on. Without a swap interval it waits after each present for the next 1/60 s on an
// absolute grid, so that waking a little late never adds up; a frame more than a whole period
// late starts the grid again from its end instead of running a burst of frames to catch up.
//
// The frame limiter's waits sleep until about a millisecond before their deadline and spin only
// the rest. The pacer's only sleep, to the grid's deadline: a wake a little late is caught up by
// the grid, and spinning a millisecond of every frame would cost a sixteenth of a core.
#pragma once

// The clock and the sleep a pacer uses: the platform's unless a test passes its own.
struct PacingClock {
    double (*now)() = nullptr;             // seconds
    void (*sleep)(double seconds) = nullptr;
};
PacingClock RealPacingClock();

// The part of a wait that is spent spinning rather than sleeping.
constexpr double PACING_SPIN_SECONDS = 0.001;

// Waits until `clock.now()` reaches `deadline`: one sleep to `spinSeconds` before it (none when
// it is closer than that), then spins. Returns the time it ended at.
double WaitUntil(const PacingClock& clock, double deadline, double spinSeconds = PACING_SPIN_SECONDS);

class FramePacer {
public:
    static constexpr int FRAMES_PER_SECOND = 60;
    static constexpr double PERIOD = 1.0 / FRAMES_PER_SECOND;
    // Presents over which vertical sync is checked, and the share of its retrace time below
    // which it counts as not waiting.
    static constexpr int SYNC_CHECK_FRAMES = 60;
    static constexpr double SYNC_CHECK_SHARE = 0.9;

    explicit FramePacer(const PacingClock& clock = RealPacingClock()) : clock_(clock) {}

    // Called after every present with the swap interval then in force (0 for none).
    void AfterPresent(int swapInterval);
    // Forgets the grid and the sync check (pacing switched on again, a new window).
    void Reset();

    // True while the pacer waits by the clock (no swap interval, or one found not to wait).
    bool PacesByClock() const { return swapInterval_ == 0 || syncIneffective_; }

private:
    void WaitForNextFrame();
    void CheckSync(double now);

    PacingClock clock_;
    int swapInterval_ = -1;  // as at the last present; -1 before the first
    bool syncIneffective_ = false;
    bool anchored_ = false;
    double next_ = 0.0;       // the grid's next deadline
    int checkFrames_ = -1;    // presents since `checkStart_`; -1 before the check starts
    double checkStart_ = 0.0;
};
