// The clock: milliseconds since the program started, for the frame limiter, the profiler and
// the start time of a game run.
#pragma once

#include <cstdint>

// Milliseconds since start-up; wraps after about 49 days like any 32-bit millisecond clock.
std::uint32_t ClockMilliseconds();
// Seconds since start-up with sub-millisecond resolution.
double ClockSeconds();
// Wall-clock date and time, for file stamps and the utilities.
struct ClockDateTime {
    int year, month, day, hour, minute, second, millisecond;
};
ClockDateTime ClockLocalDateTime();
// Sleeps the thread for about `seconds` (nothing for none or less); it may wake a little late.
void ClockSleepSeconds(double seconds);
