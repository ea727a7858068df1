/*
 * Measures time from a steady-clock point fixed when the program starts, so the counters never run
 * backwards when the wall clock is changed; the date alone comes from the system clock in local
 * time.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace {
const auto g_start = std::chrono::steady_clock::now();
}

std::uint32_t ClockMilliseconds() {
    auto elapsed = std::chrono::steady_clock::now() - g_start;
    // Narrowing the count to 32 bits is where the wrap happens.
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

double ClockSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_start).count();
}

ClockDateTime ClockLocalDateTime() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, ms};
}

void ClockSleepSeconds(double seconds) {
    // The negated test also turns away NaN, which compares false with everything.
    if (!(seconds > 0.0)) return;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}
