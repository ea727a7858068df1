// `CcbClass`: the holder of a task's work record W in one control block of pool Pool. The
// object (table pointer, `_pCcb` and W) must be strictly smaller than the pool's work area; a
// type that is not fails to compile. A pool reset frees every holder without any destructor.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>

#include "common/report.h"
#include "typesafeprocess/p_system/handle.h"

template <class W, class Pool>
class CcbClass {
public:
    using Ccb = typename Pool::Ccb;

    // A holder in a control block of Pool with W constructed; null after the report
    // `pCcb && "ＣＣＢプールが空！"` when the pool has no free control block.
    static CcbClass* Create() {
        static_assert(sizeof(CcbClass) < sizeof(Ccb::work), "size < sizeof(pCcb->work)");
        typename Pool::CcbPool* ccbs = Pool::GetCcbPool();
        Ccb* pCcb = ccbs != nullptr ? ccbs->Alloc() : nullptr;
        CcbClass* object = new (pCcb) CcbClass;
        if (object == nullptr) return nullptr;
        object->_pCcb = pCcb;
        return object;
    }

    // Runs W's destructor and puts the control block back at the front of the pool's free list.
    // A null holder or one already destroyed is reported and nothing happens.
    static void Destroy(CcbClass* pCcbClass) {
        if (pCcbClass == nullptr) {
            VM_ASSERT(pCcbClass);
            return;
        }
        if (pCcbClass->_pCcb == nullptr) {
            VM_ASSERT(pCcbClass->_pCcb);
            return;
        }
        std::destroy_at(&pCcbClass->work_);
        Pool::GetCcbPool()->Free(pCcbClass->_pCcb);
        pCcbClass->_pCcb = nullptr;
    }

    // The work record of a task whose user pointer is its holder; null when the task has none
    // (any more).
    static W* WorkOf(Handle hTask) {
        auto* pCcb = static_cast<CcbClass*>(Pool::GetTaskParam(hTask));
        return pCcb != nullptr ? pCcb->GetWork(hTask) : nullptr;
    }

    // The work record; the handle of the owning task is not examined.
    W* GetWork(const Handle& handle) {
        VM_ASSERT(_pCcb);
        return &work_;
    }

    virtual ~CcbClass() = default;

    // Placement in a control block's work area; null for an empty pool (nothing is constructed).
    static void* operator new(std::size_t size, Ccb* pCcb) noexcept {
        VM_ASSERT(pCcb && "ＣＣＢプールが空！");
        return pCcb != nullptr ? pCcb->work : nullptr;
    }
    // Runs only when W's constructor ends by an exception: the program ends at once.
    static void operator delete(void* pointer, Ccb* pCcb) noexcept { std::abort(); }
    // The control block goes back to its pool in Destroy, not here.
    static void operator delete(void* pointer) noexcept {}

private:
    CcbClass() = default;

    Ccb* _pCcb = nullptr;
    W work_{};
};

// True when the holder of W is strictly smaller than Pool's work area, so Create compiles.
template <class W, class Pool>
constexpr bool CcbFits = sizeof(CcbClass<W, Pool>) < sizeof(Pool::Ccb::work);
