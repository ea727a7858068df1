#include "typesafeprocess/p_system/handle.h"

#include <cstdio>

#include "common/report.h"
#include "typesafeprocess/p_system/task.h"

namespace {

std::uint32_t g_magicCounter = 0;  // the magic of the last handle issued; 0 before the first

// The block of a live task: its magic is the handle's (a free block, magic 0, never matches).
TaskRecord* LiveTask(TCB* tcb, const Handle& handle) {
    if (tcb->MagicNumber == 0 || tcb->MagicNumber != handle.GetMagic()) return nullptr;
    return &tcb->task;
}

}  // namespace

void Handle::Set(std::uint32_t index) {
    VM_ASSERT(IsNull());
    VM_ASSERT(index <= MAX_INDEX);
    // A long session issues more than 65,535 handles: the counter starts at 1 again.
    g_magicCounter = g_magicCounter >= MAX_MAGIC ? 1 : g_magicCounter + 1;
    value_ = (index & 0xFFFFu) | (g_magicCounter << 16);
}

int GetRemainingMagic() { return static_cast<int>(Handle::MAX_MAGIC - g_magicCounter); }

void ResetMagicCounter() { g_magicCounter = 0; }

TaskRecord* RESTCB::GetTask(const Handle& handle) {
    if (handle.IsNull()) return nullptr;
    RESTCB* table = GetInstance();
    if (table == nullptr) return nullptr;
    if (handle.GetIndex() >= static_cast<std::uint32_t>(DATA_MAX)) VM_VERIFY(0);
    return LiveTask(table->GetTcb(static_cast<int>(handle.GetIndex())), handle);
}

TaskRecord* TaskList::FindTask(const Handle& handle) const {
    if (handle.IsNull()) return nullptr;
    const std::uint32_t index = handle.GetIndex();
    if (index < static_cast<std::uint32_t>(first_) || index >= static_cast<std::uint32_t>(first_ + num_)) VM_VERIFY(0);
    RESTCB* table = RESTCB::GetInstance();
    if (table == nullptr) return nullptr;
    return LiveTask(table->GetTcb(static_cast<int>(index)), handle);
}

TaskRecord* TaskList::AllocTcb(Handle& handle) {
    TCB* tcb = freeList_.PopBack(0);
    if (tcb == nullptr) {
        // The pool's size is a capacity limit of the content: the stop says which limit was met.
        char text[64];
        std::snprintf(text, sizeof text, "%s: no free task (%d in use)", name_, allocNum_);
        VM_STOP(text);
    }
    handle.Set(static_cast<std::uint32_t>(tcb->index));
    tcb->MagicNumber = handle.GetMagic();
    ++allocNum_;
    if (allocNum_ > peakNum_) peakNum_ = allocNum_;
    return &tcb->task;
}

void TaskList::ReleaseTcb(const Handle& handle) {
    const int index = static_cast<int>(handle.GetIndex());
    if (!(index < Resource_T::DATA_MAX)) {
        VM_ASSERT(index < Resource_T::DATA_MAX);
        return;
    }
    TCB* pData = RESTCB::GetInstance()->GetTcb(index);
    if (!(pData->MagicNumber == handle.GetMagic())) {
        // Not the task this handle named: the block belongs to someone else and stays as it is.
        VM_ASSERT(pData->MagicNumber == handle.GetMagic());
        return;
    }
    pData->MagicNumber = 0;
    --allocNum_;
    freeList_.Add(pData, 0);
}

void TaskList::InitTcbRange() {
    RESTCB* table = RESTCB::GetInstance();
    freeList_.Clear();
    allocNum_ = 0;
    peakNum_ = 0;
    if (table == nullptr) return;
    for (int index = first_; index < first_ + num_; ++index) {
        TCB* tcb = table->GetTcb(index);
        tcb->index = index;
        tcb->MagicNumber = 0;
        tcb->task.Reset();
        freeList_.Add(tcb, 0);
    }
}
