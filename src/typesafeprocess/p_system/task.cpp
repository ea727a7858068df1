/*
 * Holds the program-wide RESTCB table. Create builds it in place in memory taken from an MCB and
 * records it as the single instance, and GetInstance returns it. Reset returns one task record to
 * the free state.
 */
#include "typesafeprocess/p_system/task.h"

#include <cstddef>
#include <new>

#include "common/report.h"

RESTCB* RESTCB::_instance = nullptr;

void TaskRecord::Reset() {
    pNext = pPrev = nullptr;
    request.pNext = request.pPrev = nullptr;
    request.flags = 0;
    // The request points back at its own record, so a flush can reach the task from the queued
    // request.
    request.pTask = this;
    request.requestedPriority = 0;
    request.linked = 0;
    process = nullptr;
    handle.Clear();
    priority = -1;
    pUser = nullptr;
    killing = 0;
}

RESTCB* RESTCB::Create(MCB& mcb) {
    VM_ASSERT(NULL==_instance);
    void* pMemory = mcb.McbAlloc(sizeof(RESTCB));
    if (pMemory == nullptr) {
        VM_ASSERT(pMemory);
        return nullptr;
    }
    _instance = ::new (pMemory) RESTCB();
    return _instance;
}

RESTCB* RESTCB::GetInstance() {
    VM_ASSERT(_instance);
    return _instance;
}

void RESTCB::operator delete(void* pointer) { VM_REPORT("FALSE"); }
