// A hierarchical profiler of named sections.
//
// Sections are opened and closed by name each frame (the frame move and the frame render wrap
// their work in "FrameMove" and "Render"). A section opened while others are open is the child of
// the one opened last: the child's time is taken out of the parent's own time, and the table
// printed at shutdown indents each section once per section open around it.
#pragma once

#include <cstdint>

constexpr int PROFILE_SAMPLE_MAX = 50;
constexpr int PROFILE_NAME_SZ = 256;  // 255 characters and a zero; longer names are cut

// Clears the section table and the history and starts the profiling period.
void ProfileInit();
// Opens the named section. Opening an open section again stops on
// "g_samples[i].iOpenProfiles == 1"; a 51st distinct name stops on
// !"Exceeded Max Available Profile Samples".
void ProfileBegin(const char* name);
// Closes the named section and charges its time to it and to its parent; an unknown name is ignored.
void ProfileEnd(const char* name);
// Prints the table (average, minimum, maximum share of the period in percent, instances, the
// indented name) to the debug output, then clears the table and starts a new period.
void ProfileDumpOutput();

// Smooths a section's percentage into the history by the frame delta (a new name takes the
// percentage as it is).
void StoreProfileInHistory(const char* name, float percent);
// The weight of a new percentage in the history: frame delta × 0.8, kept within 0..1 (a frame
// timer that was never started reads −1 and leaves the history as it is).
float ProfileHistoryWeight(float frameDelta);
// The history of a name, or 0, 0, 0 when it has none.
void GetProfileFromHistory(const char* name, float* average, float* minimum, float* maximum);

// The profiler's clock in seconds (GetExactTime unless replaced); tests pass a clock of their own
// and nullptr to go back to the real one.
using ProfileClock = float (*)();
void SetProfileClock(ProfileClock clock);
