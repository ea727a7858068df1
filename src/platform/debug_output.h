// Debug output: the program's reports, script errors and the profiler table go here (stderr).
#pragma once

void DebugOutput(const char* text);
// printf-style; the formatted text is cut at 4,095 bytes.
void DebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
