#include "orvframe.h"

#include "orvcore.h"
#include "orvcore_random.h"
#include "orvtrace.h"
#include "platform/clock.h"
#include "runflags.h"
#include "system/sound/sound_calls.h"
#include "system/tools/profile.h"
#include "typesafeprocess/p_system/task_frame.h"

namespace {

using FrameMoveHandler = void (*)();

FrameMoveHandler g_frameMoveHandler = FrameMove;

struct FrameLimiter {
    int interval = FRAME_INTERVAL_DEFAULT;  // milliseconds
    std::uint32_t lastFrameEnd = 0;         // clock time at the end of the last limited frame
    std::uint32_t lastWait = 0;             // milliseconds that frame waited
};

FrameLimiter g_limiter;
FrameLimiterClock g_limiterClock = nullptr;
FrameLimiterSleep g_limiterSleep = nullptr;

std::uint32_t LimiterNow() { return g_limiterClock != nullptr ? g_limiterClock() : ClockMilliseconds(); }

void LimiterSleep(std::uint32_t milliseconds) {
    if (g_limiterSleep != nullptr) {
        g_limiterSleep(milliseconds);
    } else {
        ClockSleepSeconds(milliseconds / 1000.0);
    }
}

// Waits until the interval has passed since the last limited frame ended (unsigned differences,
// so the clock's wrap-around changes nothing), then makes now the last frame end. It sleeps
// while more than `FRAME_LIMITER_SPIN` milliseconds remain and spins only the rest.
void WaitForFrameInterval() {
    const std::uint32_t start = LimiterNow();
    std::uint32_t now = start;
    const auto interval = static_cast<std::uint32_t>(g_limiter.interval);
    while (now - g_limiter.lastFrameEnd < interval) {
        const std::uint32_t remaining = interval - (now - g_limiter.lastFrameEnd);
        if (remaining > FRAME_LIMITER_SPIN) LimiterSleep(remaining - FRAME_LIMITER_SPIN);
        now = LimiterNow();
    }
    g_limiter.lastWait = now - start;
    g_limiter.lastFrameEnd = now;
}

// The run flags for the next priority, read after the system pool's turn at it: a pause or
// resume made by a task during the frame, and the quit confirmation's clearing of the close
// request, hold from that priority on.
TaskFrameControl ReadTaskFrameControl() {
    TaskFrameControl control;
    control.closeRequested = IsCloseRequested() != 0;
    control.paused = IsGameTaskPaused() != 0;
    control.pauseMode = GetGameTaskPauseMode();
    return control;
}

}  // namespace

void DispatchFrameMove() { g_frameMoveHandler(); }

void FrameMove() {
    if (IsAppActive() == 0) {
        GetSystemCore().musicPlayer.StopMusic();
        OrvTrace("FrameMove: inactive");
        g_frameMoveHandler = FrameMoveInactive;
        return;
    }
    ProfileBegin("FrameMove");
    OrvTrace("FrameMove");
    GetSystemCore().controlSystem.Update();
    OrvTrace("ControlSystem::Update");
    StepRandom();
    OrvTrace("StepRandom");
    ExecuteTaskFrameReading(&ReadTaskFrameControl);
    OrvTrace("ExecuteTaskFrame");
    if (IsFrameLimiterOn() != 0) {
        WaitForFrameInterval();
        OrvTrace("FrameLimiter");
    }
    ProfileEnd("FrameMove");
}

void FrameMoveInactive() {
    if (IsAppActive() == 0) return;
    PlayBgm(1);  // the loaded piece again, looping
    OrvTrace("FrameMoveInactive: active again");
    g_frameMoveHandler = FrameMove;
}

bool SetFrameRate(int rate) {
    if (rate <= 0) return false;
    g_limiter.interval = 1000 / rate;
    return true;
}

int GetFrameInterval() { return g_limiter.interval; }

std::uint32_t GetFrameLimiterLastWait() { return g_limiter.lastWait; }

void SetFrameLimiterClock(FrameLimiterClock clock) { g_limiterClock = clock; }

void SetFrameLimiterSleep(FrameLimiterSleep sleep) { g_limiterSleep = sleep; }

void ResetFrameMove() {
    g_frameMoveHandler = FrameMove;
    g_limiter = FrameLimiter{};
}
