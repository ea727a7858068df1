// The frame move: what the application's frame-move callback does once per pass of the main loop,
// before the frame render, and the frame limiter at its end. It needs the system object.
//
// `DispatchFrameMove` calls the current handler: `FrameMove` while the application is active,
// `FrameMoveInactive` from the first frame it is found inactive until it is active again. While
// inactive the music is stopped, no task runs, no input is read and no time passes for the game;
// the first active frame only plays the music again, looping, and the tasks run again from the
// frame after it.
#pragma once

#include <cstdint>

// Calls the current frame-move handler.
void DispatchFrameMove();

// The active frame: the control words updated from the input devices, the random table's step,
// then the task system's frame (PF formatted, every queue flushed, priorities 0 to 12: only the
// system pool while a close is requested; PG and P2 not while the game is paused, except at 2,
// 8, 10 and 12 with pause mode bit 0; both flags read again at every priority, after the system
// pool's tasks), then the frame limiter's wait. Found inactive, it stops the music, makes
// `FrameMoveInactive` the handler and does nothing else.
void FrameMove();
// The inactive frame: nothing, until the application is active again; then the music plays again
// (looping) and `FrameMove` becomes the handler for the next frame.
void FrameMoveInactive();

// The frame limiter (on with `SetFrameLimiter`, runflags.h): at the end of a frame move it waits
// until its interval has passed since the end of the last limited frame, asleep until
// `FRAME_LIMITER_SPIN` milliseconds remain and spinning only those.
constexpr int FRAME_INTERVAL_DEFAULT = 30;  // milliseconds
constexpr std::uint32_t FRAME_LIMITER_SPIN = 1;  // milliseconds

// Sets the interval to 1000 / rate milliseconds, cut to whole milliseconds (60 gives 16, 30 gives
// 33); a rate above 1000 gives 0, so the limiter then never waits. A rate of 0 or less has no
// interval: refused, false, and the interval stays.
bool SetFrameRate(int rate);
int GetFrameInterval();
// Milliseconds the last limited frame waited.
std::uint32_t GetFrameLimiterLastWait();

// The limiter's millisecond clock (the platform clock unless replaced); tests pass a clock of
// their own and nullptr to go back to the real one.
using FrameLimiterClock = std::uint32_t (*)();
void SetFrameLimiterClock(FrameLimiterClock clock);
// The limiter's sleep (the platform's unless replaced): tests pass one that moves their clock.
using FrameLimiterSleep = void (*)(std::uint32_t milliseconds);
void SetFrameLimiterSleep(FrameLimiterSleep sleep);

// The handler, the interval, the last frame end and the last wait back to their values at start
// (a test build that starts up again).
void ResetFrameMove();
