// Intrusive tables of N doubly linked circular lists. Entries live in their owners' records and
// begin with the two links of `StructEntry`; the table owns none of them. Entries are added at
// the newest end and handed out oldest first. While a walk is open (`m_atomicCount` above 0) the
// table must not change: Clear, Add, Remove and PopBack stop the program then.
#pragma once

#include <exception>

#include <cstddef>

#include "common/report.h"

// The two links every entry carries: toward the newer and toward the older neighbour (the list
// head at either end). A detached entry has both links null.
struct StructEntry {
    StructEntry* pNext = nullptr;  // newer neighbour
    StructEntry* pPrev = nullptr;  // older neighbour
};

// List operations shared by both table templates; `head` is an empty or populated list head.
namespace entrylist {

inline void MakeEmpty(StructEntry& head) { head.pNext = head.pPrev = &head; }

inline void LinkNewest(StructEntry& head, StructEntry* entry) {
    entry->pNext = &head;
    entry->pPrev = head.pPrev;
    head.pPrev->pNext = entry;
    head.pPrev = entry;
}

inline void Unlink(StructEntry* entry) {
    if (entry->pNext == nullptr || entry->pPrev == nullptr) return;
    entry->pPrev->pNext = entry->pNext;
    entry->pNext->pPrev = entry->pPrev;
    entry->pNext = entry->pPrev = nullptr;
}

inline StructEntry* Oldest(StructEntry& head) { return head.pNext == &head ? nullptr : head.pNext; }

}  // namespace entrylist

// An entry type that carries a payload after its links (walked with FirstData / NextData).
template <class D>
struct StructDataEntry : StructEntry {
    D data{};
};

template <class T, int N>
class StructEntryTable {
public:
    static_assert(N > 0, "a table has at least one list");

    class Iterator;

    StructEntryTable() { Clear(); }
    StructEntryTable(const StructEntryTable&) = delete;
    StructEntryTable& operator=(const StructEntryTable&) = delete;

    // Empties every list (the list count is N); linked entries keep their stale links.
    void Clear() {
        VM_VERIFY(0==m_atomicCount);
        m_atomicCount = 0;
        for (StructEntry& head : heads_) entrylist::MakeEmpty(head);
    }

    // Links the entry at the newest end of list n; 0 (and nothing changed) when n is no list,
    // negative or N and above.
    int Add(T* entry, int n) {
        VM_VERIFY(0==m_atomicCount);
        if (!IsList(n)) return 0;
        entrylist::LinkNewest(heads_[n], AsEntry(entry));
        return 1;
    }

    // Stores the value in the entry's payload (`data`) and links the entry at the newest end of
    // list 0 (service registrations and sub-task lists).
    template <class V>
    int AddEntry(T& entry, const V& value) {
        VM_VERIFY(0==m_atomicCount);
        entry.data = value;
        return Add(&entry, 0);
    }

    // Unlinks a linked entry from whichever list holds it; a detached entry is left alone.
    void Remove(T* entry) {
        VM_VERIFY(0==m_atomicCount);
        entrylist::Unlink(AsEntry(entry));
    }

    // Unlinks and returns the oldest entry of list n, or null when it is empty or no list.
    T* PopBack(int n) {
        VM_VERIFY(0==m_atomicCount);
        if (!IsList(n)) return nullptr;
        StructEntry* oldest = entrylist::Oldest(heads_[n]);
        if (oldest == nullptr) return nullptr;
        entrylist::Unlink(oldest);
        return static_cast<T*>(oldest);
    }

    static constexpr int GetListNum() { return N; }
    int GetAtomicCount() const { return m_atomicCount; }

private:
    static StructEntry* AsEntry(T* entry) { return entry; }
    static constexpr bool IsList(int n) { return n >= 0 && n < N; }

    StructEntry heads_[N];
    int m_atomicCount = 0;
};

// One walk over one list, oldest entry first. Every Begin must be closed by End.
template <class T, int N>
class StructEntryTable<T, N>::Iterator {
public:
    Iterator() = default;
    Iterator(const Iterator&) = delete;
    Iterator& operator=(const Iterator&) = delete;
    // A walk still open is a stop, unless a stop is passing through it (tests and fuzz targets
    // turn stops into exceptions): then the walk is closed so the table is usable again.
    ~Iterator() {
        if (m_pO != nullptr && std::uncaught_exceptions() > 0) {
            End();
            return;
        }
        VM_VERIFY(NULL==m_pO);
    }

    // Opens the walk (the table is guarded until End) and returns the oldest entry of list n.
    T* Begin(StructEntryTable& table, int n) {
        m_pO = &table;
        ++table.m_atomicCount;
        list_ = n;
        current_ = IsList(n) ? entrylist::Oldest(table.heads_[n]) : nullptr;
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
    auto FirstData(StructEntryTable& table) { return DataOf(Begin(table, 0)); }
    auto NextData() { return DataOf(Next()); }

private:
    static auto DataOf(T* entry) {
        using Data = decltype(entry->data);
        return entry != nullptr ? &entry->data : static_cast<Data*>(nullptr);
    }

    StructEntryTable* m_pO = nullptr;
    int list_ = 0;
    StructEntry* current_ = nullptr;
};
