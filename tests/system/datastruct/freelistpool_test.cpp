/*
 * Tests FreeListPool over 25 Records chained through pLink and marked through mark. Alloc hands
 * out each record once, in index order, with pLink null and mark 0, and returns null once none is
 * free. Freed records come back last in, first out, ahead of the untouched ones. Format returns
 * every record to the free list.
 */
#include "system/datastruct/freelistpool.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// mark defaults to 7, so the 0 seen after Alloc is written by the pool and not by this
// initializer.
struct Record {
    int a = 0;
    Record* pLink = nullptr;
    int mark = 7;
};
using Pool = FreeListPool<Record, 25, &Record::pLink, &Record::mark>;

TEST(FreeListPool, HandsOutEveryRecordOnceThenNull) {
    Pool pool;
    EXPECT_EQ(25, pool.GetFreeCount());
    std::set<Record*> seen;
    Record* first = nullptr;
    for (int i = 0; i < 25; ++i) {
        Record* r = pool.Alloc();
        ASSERT_NE(nullptr, r);
        if (i == 0) first = r;
        EXPECT_EQ(nullptr, r->pLink);
        EXPECT_EQ(0, r->mark);
        seen.insert(r);
    }
    EXPECT_EQ(25u, seen.size());
    EXPECT_EQ(0, pool.GetFreeCount());
    EXPECT_EQ(nullptr, pool.Alloc());
    // The records come in index order.
    EXPECT_EQ(first, *seen.begin());
    // std::set orders the pointers by address. The first record being the lowest and the last
    // being first + 24 means the 25 records are contiguous.
    EXPECT_EQ(first + 24, *seen.rbegin());
}

TEST(FreeListPool, TheRecordFreedLastComesOutFirst) {
    Pool pool;
    Record* a = pool.Alloc();
    Record* b = pool.Alloc();
    pool.Free(a);
    pool.Free(b);
    EXPECT_EQ(25, pool.GetFreeCount());
    EXPECT_EQ(b, pool.Alloc());
    EXPECT_EQ(a, pool.Alloc());
    // Once the freed pair is used up, the next record is the third, which was never handed out.
    EXPECT_EQ(a + 2, pool.Alloc());
}

TEST(FreeListPool, FormatFreesEverything) {
    Pool pool;
    for (int i = 0; i < 25; ++i) pool.Alloc()->mark = 3;
    pool.Format();
    EXPECT_EQ(25, pool.GetFreeCount());
    Record* r = pool.Alloc();
    EXPECT_EQ(0, r->mark);
}

}  // namespace
