// The second intrusive multi-list table: the same lists as `StructEntryTable` with plain link
// pairs as heads, and no PopBack. Entries begin with `StructEntry` links;
// the table owns none of them. Changing the table during an open walk stops the program.
#pragma once

#include <cstddef>

#include "common/report.h"
#include "typesafeprocess/p_system/structentrytable.h"

template <class T, int N>
class StructEntryTable2 {
public:
    static_assert(N > 0, "a table has at least one list");

    class Iterator;

    StructEntryTable2() { Clear(); }
    StructEntryTable2(const StructEntryTable2&) = delete;
    StructEntryTable2& operator=(const StructEntryTable2&) = delete;

    // Empties every list (the list count is N); linked entries keep their stale links.
    void Clear() {
        VM_VERIFY(0==m_atomicCount);
        m_atomicCount = 0;
        for (StructEntry& head : heads_) entrylist::MakeEmpty(head);
    }

    // Links the entry at the newest end of list n; 0 (and nothing changed) when n is no list.
    int Add(T* entry, int n) {
        VM_VERIFY(0==m_atomicCount);
        if (n >= N) return 0;
        entrylist::LinkNewest(heads_[n], AsEntry(entry));
        return 1;
    }

    // Unlinks a linked entry from whichever list holds it; a detached entry is left alone.
    void Remove(T* entry) {
        VM_VERIFY(0==m_atomicCount);
        entrylist::Unlink(AsEntry(entry));
    }

    static constexpr int GetListNum() { return N; }
    int GetAtomicCount() const { return m_atomicCount; }

private:
    static StructEntry* AsEntry(T* entry) { return entry; }

    StructEntry heads_[N];
    int m_atomicCount = 0;
};

// One walk over one list, oldest entry first. Every Begin must be closed by End.
template <class T, int N>
class StructEntryTable2<T, N>::Iterator {
public:
    Iterator() = default;
    Iterator(const Iterator&) = delete;
    Iterator& operator=(const Iterator&) = delete;
    ~Iterator() { VM_VERIFY(NULL==m_pO); }

    // Opens the walk (the table is guarded until End) and returns the oldest entry of list n.
    T* Begin(StructEntryTable2& table, int n) {
        m_pO = &table;
        ++table.m_atomicCount;
        list_ = n;
        current_ = n < N ? entrylist::Oldest(table.heads_[n]) : nullptr;
        return static_cast<T*>(current_);
    }

    // The next newer entry, or null at the end of the list.
    T* Next() {
        if (current_ == nullptr) return nullptr;
        current_ = current_->pNext;
        if (current_ == &m_pO->heads_[list_]) current_ = nullptr;
        return static_cast<T*>(current_);
    }

    void End() {
        VM_VERIFY(m_pO);
        --m_pO->m_atomicCount;
        VM_VERIFY(m_pO->m_atomicCount>=0);
        m_pO = nullptr;
        current_ = nullptr;
    }

    // Begin on list 0 and Next, returning the payload of a StructDataEntry.
    auto FirstData(StructEntryTable2& table) { return DataOf(Begin(table, 0)); }
    auto NextData() { return DataOf(Next()); }

private:
    static auto DataOf(T* entry) {
        using Data = decltype(entry->data);
        return entry != nullptr ? &entry->data : static_cast<Data*>(nullptr);
    }

    StructEntryTable2* m_pO = nullptr;
    int list_ = 0;
    StructEntry* current_ = nullptr;
};
