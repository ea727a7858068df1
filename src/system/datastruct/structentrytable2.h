// The second intrusive multi-list table: the same lists, guard and walks as `StructEntryTable`,
// without PopBack. Space category lists and partner tables use it.
#pragma once

#include "typesafeprocess/p_system/structentrytable.h"

template <class T, int N>
class StructEntryTable2 : public StructEntryTable<T, N> {
public:
    T* PopBack(int n) = delete;
};
