// A counted set: `nNum_` elements of T in one block of a memory control block. The set does not
// remember its control block: the caller passes the same one to Create and Release.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "common/report.h"
#include "typesafeprocess/p_system/mcb.h"

template <class T>
class StructSet {
public:
    static_assert(alignof(T) <= MCB_UNIT_SIZE, "blocks are aligned to one unit");

    StructSet() = default;
    StructSet(const StructSet&) = delete;
    StructSet& operator=(const StructSet&) = delete;

    // Takes count elements from mcb and constructs them (plain records are zeroed). Returns count;
    // 0 after a report, with the set left empty, when the count is negative, its byte size does
    // not fit a size_t, or the block has no room.
    int Create(int count, MCB& mcb) {
        nNum_ = 0;
        items_ = nullptr;
        const bool countFits = count >= 0 && static_cast<std::size_t>(count) <= SIZE_MAX / sizeof(T);
        if (!countFits) {
            VM_ASSERT(countFits);
            return 0;
        }
        void* memory = mcb.McbAlloc(static_cast<std::size_t>(count) * sizeof(T));  // reports when full
        if (memory == nullptr) return 0;
        items_ = static_cast<T*>(memory);
        for (int i = 0; i < count; ++i) ::new (static_cast<void*>(items_ + i)) T();
        nNum_ = count;
        return count;
    }

    T* Get(int no) {
        VM_VERIFY(no< nNum_);
        return items_ + no;
    }
    T* GetAt(int no) {
        VM_VERIFY(no< nNum_);
        return items_ + no;
    }
    int GetNum() const { return nNum_; }

    // Gives back each element's own memory (elements with a Release(MCB&) member), destroys the
    // elements and frees the block into mcb; an empty set is left alone.
    void Release(MCB& mcb) {
        if (items_ == nullptr) return;
        for (int i = 0; i < nNum_; ++i) {
            if constexpr (requires(T& item) { item.Release(mcb); }) items_[i].Release(mcb);
            std::destroy_at(items_ + i);
        }
        mcb.McbFree(items_);
        items_ = nullptr;
        nNum_ = 0;
    }

private:
    int nNum_ = 0;
    T* items_ = nullptr;
};
