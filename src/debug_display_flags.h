// The debug display's shown flag and toggle request. Both start at 1, so the first update during
// start-up hides the display; F1 asks for a toggle, the next update carries it out.
#pragma once

int IsDebugDisplayShown();
// The shown flag itself: spell 200 carries its address to the receivers.
int* GetDebugDisplayShownFlag();
int IsDebugDisplayToggleRequested();
// F1: the next update switches the display.
void RequestDebugDisplayToggle();
// The update's switch: with a request pending the shown flag flips and the request clears.
// True when the display was switched.
bool ApplyDebugDisplayToggle();
// Both flags back to 1.
void ResetDebugDisplayFlags();
