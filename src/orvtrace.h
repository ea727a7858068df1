// The start-up trace: start-up, the frame move and shutdown name each step they take to a hook,
// when one is set, at the moment they take it. Tests set a hook to check the order of the steps;
// the program sets none and a step costs one test of a null pointer.
#pragma once

using OrvTraceHook = void (*)(const char* step, void* user);

// Installs the hook (null removes it); `user` is handed back with every step.
void SetOrvTraceHook(OrvTraceHook hook, void* user);
// Hands the step's name to the hook, if any.
void OrvTrace(const char* step);
