// The seconds clock and the frame-delta timer, on the platform clock.
#pragma once

#include <cstdint>

// The millisecond clock in float seconds.
float GetExactTime();
// The millisecond clock itself (play time, the frame limiter).
std::uint32_t GetTimeMs();
// Makes GetTimeMs read the given clock instead of the platform's (tests that measure play time);
// null gives the platform clock back.
using TimeMsSource = std::uint32_t (*)();
void SetTimeMsSource(TimeMsSource source);

// Starts the frame timer: start = now, current 0, delta 0.001; returns the millisecond clock.
// Until it is called, current and delta read −1.
std::uint32_t InitFrameTimer();
// Advances the frame timer to now; a delta of 0 or less becomes 0.001.
void MarkFrameTimer();
// Seconds between the last two marks.
float GetFrameDelta();
