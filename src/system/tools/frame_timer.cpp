/*
 * Keeps one program-wide frame timer in float seconds, counted from the InitFrameTimer call.
 * MarkFrameTimer must run once per frame for GetFrameDelta to follow frames. GetExactTime always
 * reads the platform clock, so SetTimeMsSource redirects only GetTimeMs and not the frame timer.
 */
#include "system/tools/frame_timer.h"

#include "platform/clock.h"

namespace {

constexpr float kMinimumDelta = 0.001f;

struct FrameTimer {
    float start = -1.0f;
    float current = -1.0f;
    float delta = -1.0f;
};

FrameTimer g_frameTimer;
TimeMsSource g_timeSource = nullptr;

}  // namespace

float GetExactTime() { return static_cast<float>(ClockMilliseconds()) / 1000.0f; }

std::uint32_t GetTimeMs() { return g_timeSource != nullptr ? g_timeSource() : ClockMilliseconds(); }

void SetTimeMsSource(TimeMsSource source) { g_timeSource = source; }

std::uint32_t InitFrameTimer() {
    g_frameTimer.start = GetExactTime();
    g_frameTimer.current = 0.0f;
    g_frameTimer.delta = kMinimumDelta;
    return GetTimeMs();
}

void MarkFrameTimer() {
    float t = GetExactTime() - g_frameTimer.start;
    g_frameTimer.delta = t - g_frameTimer.current;
    g_frameTimer.current = t;
    // Two marks within the same millisecond give 0, which becomes 0.001.
    if (g_frameTimer.delta <= 0.0f) g_frameTimer.delta = kMinimumDelta;
}

float GetFrameDelta() { return g_frameTimer.delta; }
