/*
 * The system object's pointer, and its accessor, which stops while the pointer is still null.
 */
#include "orvcore.h"

#include "common/report.h"

SystemCore* gpSystemCore = nullptr;

SystemCore& GetSystemCore() {
    VM_VERIFY(gpSystemCore);
    return *gpSystemCore;
}
