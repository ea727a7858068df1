/*
 * Writes text to stderr and flushes it at once, so a report is out even if the program stops right
 * after.
 */
#include "platform/debug_output.h"

#include <cstdarg>
#include <cstdio>

void DebugOutput(const char* text) {
    if (text == nullptr) return;
    std::fputs(text, stderr);
    std::fflush(stderr);
}

void DebugPrintf(const char* format, ...) {
    char buffer[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    DebugOutput(buffer);
}
