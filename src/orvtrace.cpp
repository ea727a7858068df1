/*
 * Keeps one global hook and its user pointer; OrvTrace forwards each step name only while a hook
 * is installed.
 */
#include "orvtrace.h"

namespace {

OrvTraceHook g_traceHook = nullptr;
void* g_traceUser = nullptr;

}  // namespace

void SetOrvTraceHook(OrvTraceHook hook, void* user) {
    g_traceHook = hook;
    g_traceUser = user;
}

void OrvTrace(const char* step) {
    if (g_traceHook != nullptr) g_traceHook(step, g_traceUser);
}
