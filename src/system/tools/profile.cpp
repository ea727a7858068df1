/*
 * Keeps a table of up to 50 named sections and a separate 50-entry history of smoothed percentages
 * that outlives each dump. ProfileInit clears both and starts the period. Begin and End pairs fill
 * the table in first-seen order. ProfileDumpOutput turns each section's own time into a share of
 * the period, folds it into the history, prints it and empties the table. Every time stamp comes
 * from Now().
 */
#include "system/tools/profile.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "common/report.h"
#include "platform/debug_output.h"
#include "system/tools/frame_timer.h"

namespace {

struct ProfileSample {
    std::uint8_t valid = 0;
    std::uint32_t instances = 0;
    // Begin adds one and End takes one away. It must be back at 0 by ProfileDumpOutput, which
    // stops on any other value.
    std::int32_t iOpenProfiles = 0;
    char name[PROFILE_NAME_SZ] = {};
    float startTime = 0.0f;
    float accumulator = 0.0f;    // seconds inside, children included
    float childrenTime = 0.0f;   // seconds inside sections opened within it
    std::uint32_t parentCount = 0;  // sections open around it when it last closed
};

struct ProfileHistory {
    std::uint8_t valid = 0;
    char name[PROFILE_NAME_SZ] = {};
    float average = 0.0f;
    float minimum = 0.0f;
    float maximum = 0.0f;
};

constexpr int PROFILE_HISTORY_MAX = 50;
static_assert(PROFILE_SAMPLE_MAX == 50 && PROFILE_HISTORY_MAX == 50, "the profiler keeps 50 sections");
static_assert(PROFILE_NAME_SZ == 256, "section names are 255 characters and a zero");

ProfileSample g_samples[PROFILE_SAMPLE_MAX];
ProfileHistory g_history[PROFILE_HISTORY_MAX];
float g_startProfile = 0.0f;
float g_endProfile = 0.0f;
ProfileClock g_clock = nullptr;

float Now() { return g_clock != nullptr ? g_clock() : GetExactTime(); }

void CopyName(char (&field)[PROFILE_NAME_SZ], const char* name) {
    // strncpy leaves no zero when the name has 255 or more characters, so the last byte is set by
    // hand.
    std::strncpy(field, name, PROFILE_NAME_SZ - 1);
    field[PROFILE_NAME_SZ - 1] = '\0';
}

// Names are kept cut at 255 characters, so they are compared as far.
bool SameName(const char (&field)[PROFILE_NAME_SZ], const char* name) {
    return std::strncmp(field, name, PROFILE_NAME_SZ - 1) == 0;
}

// The table is filled from index 0 without gaps: the first invalid sample ends a search.
int FindSample(const char* name) {
    for (int i = 0; i < PROFILE_SAMPLE_MAX && g_samples[i].valid; ++i)
        if (SameName(g_samples[i].name, name)) return i;
    return -1;
}

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

void SetProfileClock(ProfileClock clock) { g_clock = clock; }

void ProfileInit() {
    for (auto& sample : g_samples) sample.valid = 0;
    for (auto& entry : g_history) entry.valid = 0;
    g_startProfile = Now();
}

void ProfileBegin(const char* name) {
    int i = FindSample(name);
    if (i >= 0) {
        // A known name reopened: the start time restarts, instances counts the openings in the
        // period, and the accumulator keeps adding across them.
        g_samples[i].iOpenProfiles++;
        g_samples[i].instances++;
        g_samples[i].startTime = Now();
        VM_VERIFY(g_samples[i].iOpenProfiles == 1);
        return;
    }
    // With no gaps, the first invalid index equals the number of sections so far, which is the
    // slot the new one takes.
    for (i = 0; i < PROFILE_SAMPLE_MAX && g_samples[i].valid; ++i) {
    }
    if (i == PROFILE_SAMPLE_MAX) VM_VERIFY(!"Exceeded Max Available Profile Samples");
    ProfileSample& sample = g_samples[i];
    CopyName(sample.name, name);
    sample.valid = 1;
    sample.iOpenProfiles = 1;
    sample.instances = 1;
    sample.accumulator = 0.0f;
    sample.childrenTime = 0.0f;
    sample.startTime = Now();
}

void ProfileEnd(const char* name) {
    const int i = FindSample(name);
    if (i < 0) return;
    const float endTime = Now();
    ProfileSample& sample = g_samples[i];
    // Closing first keeps this section out of its own parent search below.
    sample.iOpenProfiles--;

    // The parent is the open section that started last (the later in the table on equal times).
    std::uint32_t openCount = 0;
    int parent = -1;
    for (int j = 0; j < PROFILE_SAMPLE_MAX && g_samples[j].valid; ++j) {
        if (g_samples[j].iOpenProfiles <= 0) continue;
        // Example: FrameMove open since 1.0 s and Render since 1.2 s when a section inside Render
        // closes gives openCount 2 and parent Render, and the section prints with six spaces.
        ++openCount;
        if (parent < 0 || g_samples[j].startTime >= g_samples[parent].startTime) parent = j;
    }
    sample.parentCount = openCount;
    const float elapsed = endTime - sample.startTime;
    // The parent's own time later drops by this much. With no section open, the time is charged to
    // no other section.
    if (parent >= 0) g_samples[parent].childrenTime += elapsed;
    sample.accumulator += elapsed;
}

void ProfileDumpOutput() {
    g_endProfile = Now();
    DebugPrintf("  Ave :   Min :   Max :   # : Profile Name\n");
    DebugPrintf("--------------------------------------------\n");
    for (int i = 0; i < PROFILE_SAMPLE_MAX && g_samples[i].valid; ++i) {
        const ProfileSample& sample = g_samples[i];
        if (g_samples[i].iOpenProfiles < 0) VM_VERIFY(!"ProfileEnd() called without a ProfileBegin()");
        if (g_samples[i].iOpenProfiles > 0) VM_VERIFY(!"ProfileBegin() called without a ProfileEnd()");

        // Example: a 2 s period with 0.5 s inside a section and 0.2 s inside its children gives
        // 0.3 s own time, which is 15 percent.
        const float ownTime = sample.accumulator - sample.childrenTime;
        const float percent = ownTime / (g_endProfile - g_startProfile) * 100.0f;
        // The history is updated before it is read, so the printed figures already include this
        // period.
        StoreProfileInHistory(sample.name, percent);
        float average = 0.0f, minimum = 0.0f, maximum = 0.0f;
        GetProfileFromHistory(sample.name, &average, &minimum, &maximum);

        char count[32];
        std::snprintf(count, sizeof count, "%3d", static_cast<int>(sample.instances));
        std::string indented = sample.name;
        for (std::uint32_t p = 0; p < sample.parentCount; ++p) indented = "   " + indented;
        DebugPrintf("%5s : %5s : %5s : %3s : %s\n", Format("%3.1f", average).c_str(),
                    Format("%3.1f", minimum).c_str(), Format("%3.1f", maximum).c_str(), count, indented.c_str());
    }
    // Only the section table is emptied. The history keeps smoothing across dumps until
    // ProfileInit.
    for (auto& sample : g_samples) sample.valid = 0;
    g_startProfile = Now();
}

float ProfileHistoryWeight(float frameDelta) {
    // While nothing runs the frame timer its delta reads −1: a weight kept within 0..1 then leaves
    // the history as it is instead of pushing it away from the new value.
    float weight = frameDelta * 0.8f;
    if (weight > 1.0f) weight = 1.0f;
    if (weight < 0.0f) weight = 0.0f;
    return weight;
}

void StoreProfileInHistory(const char* name, float percent) {
    const float newRatio = ProfileHistoryWeight(GetFrameDelta());
    const float oldRatio = 1.0f - newRatio;

    for (auto& entry : g_history) {
        if (!entry.valid || !SameName(entry.name, name)) continue;
        // Example: average 10 and a new 20 at weight 0.4 (frame delta 0.5) give 10 × 0.6 + 20 ×
        // 0.4 = 14.
        entry.average = entry.average * oldRatio + percent * newRatio;
        // The minimum jumps down to a lower value at once and otherwise eases towards the new one.
        // The maximum does the same upwards, and only the minimum is held at 0 or more.
        if (percent < entry.minimum)
            entry.minimum = percent;
        else
            entry.minimum = entry.minimum * oldRatio + percent * newRatio;
        if (entry.minimum < 0.0f) entry.minimum = 0.0f;
        if (percent > entry.maximum)
            entry.maximum = percent;
        else
            entry.maximum = entry.maximum * oldRatio + percent * newRatio;
        return;
    }
    int i = 0;
    while (i < PROFILE_HISTORY_MAX && g_history[i].valid) ++i;
    if (i == PROFILE_HISTORY_MAX) VM_VERIFY(!"Exceeded Max Available Profile Samples!");
    ProfileHistory& entry = g_history[i];
    entry.valid = 1;
    CopyName(entry.name, name);
    entry.average = entry.minimum = entry.maximum = percent;
}

void GetProfileFromHistory(const char* name, float* average, float* minimum, float* maximum) {
    for (const auto& entry : g_history) {
        if (!entry.valid || !SameName(entry.name, name)) continue;
        *average = entry.average;
        *minimum = entry.minimum;
        *maximum = entry.maximum;
        return;
    }
    *average = *minimum = *maximum = 0.0f;
}
