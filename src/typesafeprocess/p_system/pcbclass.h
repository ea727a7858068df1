// `PcbClass`: the holder of a task's work record W in one block of pool Pool's memory (`MCB`),
// for records that do not fit a control block. A pool reset frees every holder without any
// destructor.
#pragma once

#include <cstddef>
#include <cstdlib>

#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/mcb.h"

template <class W, class Pool>
class PcbClass {
public:
    static_assert(alignof(W) <= MCB_UNIT_SIZE, "blocks are aligned to one unit");

    // A holder in Pool's memory with W constructed; null (after the memory's own report, with
    // nothing constructed) when no block is large enough. If W's constructor throws, the block
    // is freed and the exception passes on.
    static PcbClass* Create() {
        MCB* mcb = Pool::GetMcb();
        if (mcb == nullptr) return nullptr;
        return new (*mcb) PcbClass;
    }

    // Runs W's destructor and frees the block; pPcb must be a live holder.
    static void Destroy(PcbClass* pPcb) {
        pPcb->~PcbClass();
        Pool::GetMcb()->McbFree(pPcb);
    }

    // The work record; the handle is not examined.
    W* GetWork(const Handle& handle) { return &work_; }

    virtual ~PcbClass() = default;

    static void* operator new(std::size_t size, MCB& mcb) noexcept { return mcb.McbAlloc(size); }
    static void operator delete(void* pointer, MCB& mcb) noexcept { mcb.McbFree(pointer); }
    // Holders are released with Destroy only; a delete ends the program at once.
    static void operator delete(void* pointer) noexcept { std::abort(); }

private:
    PcbClass() = default;

    W work_{};
};
