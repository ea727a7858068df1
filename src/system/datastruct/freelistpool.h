// A fixed array of N records of T chained into a free list. The record type names two of its
// members: `Link` (a T* used while the record is free) and `Zeroed` (cleared when the pool is
// formatted). The record freed last is the next one handed out; freeing twice is not checked.
#pragma once

#include <cstddef>

template <class T, int N, auto Link, auto Zeroed>
class FreeListPool {
public:
    static_assert(N > 0, "a pool has at least one record");

    FreeListPool() { Format(); }
    FreeListPool(const FreeListPool&) = delete;
    FreeListPool& operator=(const FreeListPool&) = delete;

    // Chains the records in index order (record 0 first) and marks all of them free.
    void Format() {
        for (int i = 0; i < N; ++i) {
            records_[i].*Link = i + 1 < N ? &records_[i + 1] : nullptr;
            records_[i].*Zeroed = {};
        }
        pFree_ = &records_[0];
        freeNum_ = N;
    }

    // The first free record, or null when all are taken.
    T* Alloc() {
        T* record = pFree_;
        if (record == nullptr) return nullptr;
        pFree_ = record->*Link;
        record->*Link = nullptr;
        --freeNum_;
        return record;
    }

    void Free(T* record) {
        record->*Link = pFree_;
        pFree_ = record;
        ++freeNum_;
    }

    int GetFreeCount() const { return freeNum_; }
    static constexpr int GetMax() { return N; }

private:
    T* pFree_ = nullptr;
    T records_[N];
    int freeNum_ = 0;
};
