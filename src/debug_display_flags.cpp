/*
 * Keeps both flags as file-level ints behind these functions; ApplyDebugDisplayToggle consumes a
 * pending request once, and ResetDebugDisplayFlags restores the start-up state.
 */
#include "debug_display_flags.h"

namespace {
int g_shown = 1;
int g_toggleRequest = 1;
}  // namespace

int IsDebugDisplayShown() { return g_shown; }
int* GetDebugDisplayShownFlag() { return &g_shown; }
int IsDebugDisplayToggleRequested() { return g_toggleRequest; }
void RequestDebugDisplayToggle() { g_toggleRequest = 1; }

bool ApplyDebugDisplayToggle() {
    if (g_toggleRequest == 0) return false;
    g_shown = g_shown != 0 ? 0 : 1;
    g_toggleRequest = 0;
    return true;
}

void ResetDebugDisplayFlags() {
    g_shown = 1;
    g_toggleRequest = 1;
}
