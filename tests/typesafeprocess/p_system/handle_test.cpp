/*
 * Tests task handles, which pack a block index in the low 16 bits and a magic number in the high
 * 16, together with the global counter that issues the magics. Also tests the single table of task
 * control blocks that lives in gMCB. Each TaskList owns a range of that table, given as a first
 * index and a count; it hands blocks out from a free list, oldest free block first, and stamps
 * each one with the handle's magic. A lookup succeeds only when the index lies in the pool's range
 * and the stored magic matches the handle's. Releasing a block or reinitialising the range
 * therefore leaves every old handle stale.
 */
#include "typesafeprocess/p_system/handle.h"

#include <gtest/gtest.h>

#include <set>

#include "support/stop_matchers.h"
#include "typesafeprocess/p_system/task.h"

namespace {

// A fresh task-control-block table in a fresh gMCB, with the magic counter at its start.
class TcbTable : public ::testing::Test {
protected:
    // The order matters. gMCB is made fresh first. Any table left by an earlier test is discarded
    // before a new one is created. The magic counter is reset so the first handle gets magic 1.
    // Only after all that does each pool stamp its own range.
    void SetUp() override {
        InitGlobalMcb();
        RESTCB::DiscardInstance();
        ASSERT_NE(nullptr, RESTCB::Create(gMCB));
        ResetMagicCounter();
        p0.InitTcbRange();
        p1.InitTcbRange();
        pg.InitTcbRange();
    }
    // The table is discarded so that the plain Handle tests and the next fixture start without
    // one.
    void TearDown() override {
        RESTCB::DiscardInstance();
        ResetMagicCounter();
    }

    // Each pool is given a name, its first index and its block count; PG, for example, owns
    // indices 250 to 549.
    TaskList p0{"P0", 0, 90};
    TaskList p1{"P1", 90, 60};
    TaskList pg{"PG", 250, 300};
};

// Each Set takes the next magic. The first handle gets index 90 with magic 1, that is 90 | 1<<16 =
// 65626. The second gets index 0 with magic 2, that is 2<<16 = 131072. Two magics are used up,
// leaving 65533.
TEST(Handle, ValuesCarryIndexAndMagic) {
    ResetMagicCounter();
    EXPECT_EQ(65535, GetRemainingMagic());
    Handle first, second;
    EXPECT_TRUE(first.IsNull());
    first.Set(90);
    second.Set(0);
    EXPECT_EQ(65626u, first.GetValue());
    EXPECT_EQ(131072u, second.GetValue());
    EXPECT_EQ(90u, first.GetIndex());
    EXPECT_EQ(1u, first.GetMagic());
    EXPECT_EQ(65533, GetRemainingMagic());
    EXPECT_FALSE(first == second);
    EXPECT_TRUE(Handle::FromValue(65626) == first);
    first.Clear();
    EXPECT_TRUE(first.IsNull());
    EXPECT_TRUE(first == Handle());
}

// Both misuses report, yet each still writes its handle and consumes a magic: 2 for the second
// Set, 3 for the out-of-range index.
TEST(Handle, SettingTwiceOrBeyondTheIndexRangeReports) {
    ResetMagicCounter();
    Handle h;
    h.Set(5);
    ReportCapture capture;
    h.Set(6);
    EXPECT_TRUE(capture.Has("IsNull()"));
    EXPECT_EQ(6u | (2u << 16), h.GetValue());  // overwritten with the next magic
    Handle big;
    big.Set(65536);
    EXPECT_TRUE(capture.Has("index <= MAX_INDEX"));
    EXPECT_EQ(3u, big.GetMagic());
}

// The loop issues magics 1 through 65535. The next Set wraps the counter back to 1, skipping 0,
// with no report.
TEST(Handle, TheMagicCounterWrapsToOneAndNeverIssuesZero) {
    ResetMagicCounter();
    Handle h;
    for (int i = 0; i < 65535; ++i) {
        h.Clear();
        h.Set(1);
        ASSERT_NE(0u, h.GetMagic());
    }
    EXPECT_EQ(65535u, h.GetMagic());
    EXPECT_EQ(0, GetRemainingMagic());
    ReportCapture capture;
    h.Clear();
    h.Set(1);  // the 65,536th handle: no stop, the counter starts again
    EXPECT_EQ(1u, h.GetMagic());
    EXPECT_EQ(65534, GetRemainingMagic());
    EXPECT_EQ(0u, capture.Count());
}

// The table takes one header unit plus its size in 32-byte units. A second Create reports and
// returns the existing table. Every block starts with magic 0 and priority -1.
TEST_F(TcbTable, TheTableIsMadeOnceInItsControlBlock) {
    std::uint32_t used = 0, free = 0;
    gMCB.GetUsage(&used, &free);
    EXPECT_EQ(1 + (sizeof(RESTCB) + 31) / 32, used);
    ReportCapture capture;
    RESTCB* again = RESTCB::Create(gMCB);
    EXPECT_TRUE(capture.Has("NULL==_instance"));
    EXPECT_EQ(again, RESTCB::GetInstance());
    for (int i : {0, 349, 699}) {
        EXPECT_EQ(0u, again->GetTcb(i)->MagicNumber);
        EXPECT_EQ(-1, again->GetTcb(i)->task.priority);
    }
}

// A 64-unit MCB cannot hold the table, so Create reports and leaves no instance. A lookup with no
// table then reports and returns null.
TEST_F(TcbTable, CreateWithoutRoomReportsPMemory) {
    alignas(MCB_UNIT_SIZE) static std::byte small[64 * MCB_UNIT_SIZE];
    MCB mcb;
    mcb.Init(small, small + sizeof(small), 5, 5, 5, 5);
    RESTCB::DiscardInstance();
    ReportCapture capture;
    EXPECT_EQ(nullptr, RESTCB::Create(mcb));
    EXPECT_TRUE(capture.Has("pMemory"));
    EXPECT_EQ(nullptr, RESTCB::GetInstance());
    EXPECT_TRUE(capture.Has("_instance"));
    EXPECT_EQ(nullptr, RESTCB::GetTask(Handle::FromValue(65536)));
}

TEST_F(TcbTable, DeletingTheTableIsReported) {
    ReportCapture capture;
    delete RESTCB::GetInstance();
    EXPECT_TRUE(capture.Has("FALSE"));
}

// With the counter reset, the first two P0 blocks get indices 0 and 1 and magics 1 and 2. Block 1
// stores magic 2. A wrong magic misses. So does a free block, since its stored magic 0 never
// matches.
TEST_F(TcbTable, BlocksAreTakenOldestFirstAndLookedUpByMagic) {
    Handle a, b;
    TaskRecord* ta = p0.AllocTcb(a);
    TaskRecord* tb = p0.AllocTcb(b);
    EXPECT_EQ(0u, a.GetIndex());
    EXPECT_EQ(1u, b.GetIndex());
    EXPECT_EQ(1u, a.GetMagic());
    EXPECT_EQ(2, p0.GetAllocatedCount());
    EXPECT_EQ(ta, p0.FindTask(a));
    EXPECT_EQ(tb, RESTCB::GetTask(b));
    EXPECT_EQ(&RESTCB::GetInstance()->GetTcb(1)->task, tb);
    EXPECT_EQ(2u, RESTCB::GetInstance()->GetTcb(1)->MagicNumber);
    EXPECT_TRUE(RESTCB::EnableHandle(a));
    EXPECT_FALSE(RESTCB::EnableHandle(Handle()));
    EXPECT_EQ(nullptr, p0.FindTask(Handle()));
    EXPECT_EQ(nullptr, p0.FindTask(Handle::FromValue(a.GetValue() + (1u << 16))));  // another magic
    EXPECT_EQ(nullptr, p0.FindTask(Handle::FromValue(5)));  // a free block, magic 0
}

// A released block goes to the back of the free list. The other 89 blocks in P0 are handed out
// first, and block 0 then returns with a fresh magic, so the old handle still misses.
TEST_F(TcbTable, AReleasedHandleStaysStaleAndItsBlockIsReusedLast) {
    Handle a;
    p0.AllocTcb(a);
    p0.ReleaseTcb(a);
    EXPECT_EQ(nullptr, p0.FindTask(a));
    EXPECT_FALSE(RESTCB::EnableHandle(a));
    EXPECT_EQ(0, p0.GetAllocatedCount());

    std::set<std::uint32_t> indices;
    Handle h;
    for (int i = 0; i < 89; ++i) {
        h.Clear();
        p0.AllocTcb(h);
        indices.insert(h.GetIndex());
    }
    EXPECT_EQ(0u, indices.count(0)) << "the released block is the last one handed out";
    h.Clear();
    p0.AllocTcb(h);
    EXPECT_EQ(0u, h.GetIndex());
    EXPECT_NE(a.GetMagic(), h.GetMagic());
    EXPECT_EQ(nullptr, p0.FindTask(a));
    EXPECT_NE(nullptr, p0.FindTask(h));
}

// P1's first block is index 90 with magic 1, giving 65626. The PG and P0 pools stop on that index
// because it lies outside their ranges. The table-wide lookup stops on index 700 but accepts any
// index inside the table.
TEST_F(TcbTable, LookUpsRefuseHandlesOfOtherPoolsWithAStop) {
    Handle inP1;
    p1.AllocTcb(inP1);
    EXPECT_EQ(65626u, inP1.GetValue());
    EXPECT_STOP(pg.FindTask(inP1), "0");
    EXPECT_STOP(p0.FindTask(inP1), "0");
    EXPECT_STOP(RESTCB::GetTask(Handle::FromValue(700 | (1u << 16))), "0");
    EXPECT_NE(nullptr, RESTCB::GetTask(inP1));
}

// A mismatched magic, or the out-of-range index 700, reports and changes nothing: the task stays
// alive, the count stays 1 and the free list is untouched.
TEST_F(TcbTable, ReleasingWithAForeignMagicReleasesNothing) {
    Handle a;
    p0.AllocTcb(a);
    const Handle forged = Handle::FromValue(a.GetIndex() | ((a.GetMagic() + 1) << 16));
    {
        ReportCapture capture;
        p0.ReleaseTcb(forged);
        EXPECT_TRUE(capture.Has("pData->MagicNumber == handle.GetMagic()"));
    }
    EXPECT_NE(nullptr, p0.FindTask(a));
    EXPECT_EQ(1, p0.GetAllocatedCount());
    {
        ReportCapture capture;
        p0.ReleaseTcb(Handle::FromValue(700 | (1u << 16)));
        EXPECT_TRUE(capture.Has("index < Resource_T::DATA_MAX"));
    }
    EXPECT_EQ(1, p0.GetAllocatedCount());
    // The free list was not touched: the next block is still block 1.
    Handle b;
    p0.AllocTcb(b);
    EXPECT_EQ(1u, b.GetIndex());
}

// PX owns only indices 600 and 601, so a third allocation stops with the pool's name and its count
// in use.
TEST_F(TcbTable, AFullPoolStopsNamingThePoolAndItsSize) {
    TaskList small{"PX", 600, 2};
    small.InitTcbRange();
    Handle a, b, c;
    small.AllocTcb(a);
    small.AllocTcb(b);
    EXPECT_STOP(small.AllocTcb(c), "PX: no free task (2 in use)");
    // A block given back makes room again.
    small.ReleaseTcb(a);
    small.AllocTcb(c);
    EXPECT_FALSE(c.IsNull());
}

// The peak only rises on allocation. ResetPeakCount lowers it to the number of blocks in use, and
// InitTcbRange sets it to 0.
TEST_F(TcbTable, ThePeakMarkKeepsTheMostBlocksInUseUntilResetOrInitialised) {
    Handle a, b, c;
    pg.AllocTcb(a);
    pg.AllocTcb(b);
    pg.ReleaseTcb(a);
    pg.ReleaseTcb(b);
    EXPECT_EQ(2, pg.GetPeakCount()) << "frees leave the mark";
    pg.AllocTcb(c);
    EXPECT_EQ(2, pg.GetPeakCount()) << "one in use does not reach it";
    pg.ResetPeakCount();
    EXPECT_EQ(1, pg.GetPeakCount()) << "reset to the blocks in use";
    Handle d;
    pg.AllocTcb(d);
    EXPECT_EQ(2, pg.GetPeakCount());
    Handle other;
    p0.AllocTcb(other);
    EXPECT_EQ(1, p0.GetPeakCount()) << "each pool keeps its own";
    pg.InitTcbRange();
    EXPECT_EQ(0, pg.GetPeakCount());
}

// InitTcbRange restamps only its own range. It restores priority -1 and a null pUser, restarts the
// free list at 250, and leaves P0's task alone.
TEST_F(TcbTable, InitialisingTheRangeMakesEveryHandleStale) {
    Handle a, b;
    TaskRecord* ta = pg.AllocTcb(a);
    ta->priority = 5;
    ta->pUser = this;
    Handle other;
    p0.AllocTcb(other);
    pg.AllocTcb(b);
    pg.InitTcbRange();
    EXPECT_EQ(nullptr, pg.FindTask(a));
    EXPECT_EQ(nullptr, pg.FindTask(b));
    EXPECT_EQ(0, pg.GetAllocatedCount());
    EXPECT_EQ(-1, ta->priority);
    EXPECT_EQ(nullptr, ta->pUser);
    EXPECT_NE(nullptr, p0.FindTask(other)) << "other pools keep their tasks";
    Handle again;
    pg.AllocTcb(again);
    EXPECT_EQ(250u, again.GetIndex());
}

}  // namespace
