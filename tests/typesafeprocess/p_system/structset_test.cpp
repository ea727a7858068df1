/*
 * Tests StructSet, an array of elements taken as one block from an MCB. Create builds the elements
 * in place and returns their count, Get and GetAt index them with a stop at the count, and Release
 * calls each element's Release(mcb) where it has one, destroys it and gives the block back. The
 * fixture gives each test a fresh MCB over 64 units of its own memory, and UsageOf reads the used
 * and free figures from it. Bad counts and full memory leave the set empty after one report.
 */
#include "typesafeprocess/p_system/structset.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "support/stop_matchers.h"

namespace {

struct Usage {
    std::uint32_t used = 0, free = 0;
};

// GetUsage fills both figures through out-pointers.
Usage UsageOf(const MCB& mcb) {
    Usage u;
    mcb.GetUsage(&u.used, &u.free);
    return u;
}

struct Plain {
    int a;
    float b;
};

struct Owner {
    static inline int constructed = 0;
    static inline int released = 0;
    static inline int destroyed = 0;
    void* block = nullptr;
    Owner() { ++constructed; }
    ~Owner() { ++destroyed; }
    void Release(MCB& mcb) {
        ++released;
        mcb.McbFree(block);
    }
};

class StructSetTest : public ::testing::Test {
protected:
    // Aligned to MCB_UNIT_SIZE so that the arena starts on a unit boundary.
    alignas(MCB_UNIT_SIZE) std::byte memory[64 * MCB_UNIT_SIZE];
    MCB mcb;
    void SetUp() override { mcb.Init(memory, memory + sizeof(memory), 9, 9, 9, 9); }
};

TEST_F(StructSetTest, CreateZeroesPlainElementsAndTakesOneBlock) {
    // Puts a non-zero byte over part of the arena, so zeroes read back must come from Create.
    std::memset(memory + 2 * MCB_UNIT_SIZE, 0xCD, 16 * MCB_UNIT_SIZE);
    StructSet<Plain> set;
    EXPECT_EQ(10, set.Create(10, mcb));
    EXPECT_EQ(10, set.GetNum());
    EXPECT_EQ(4u, UsageOf(mcb).used);  // 80 bytes: 3 units and the header
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(0, set.Get(i)->a);
        EXPECT_EQ(0.0f, set.GetAt(i)->b);
    }
    // Elements are contiguous in the one block.
    EXPECT_EQ(set.Get(1), set.Get(0) + 1);
    set.Release(mcb);
    EXPECT_EQ(0, set.GetNum());
    EXPECT_EQ(0u, UsageOf(mcb).used);
    set.Release(mcb);  // an empty set is left alone
    EXPECT_EQ(0u, UsageOf(mcb).used);
}

TEST_F(StructSetTest, IndexAtTheCountStops) {
    StructSet<Plain> set;
    set.Create(3, mcb);
    EXPECT_STOP(set.Get(3), "no< nNum_");
    EXPECT_STOP(set.GetAt(3), "no< nNum_");
    set.Release(mcb);
    EXPECT_STOP(set.Get(0), "no< nNum_");
}

TEST_F(StructSetTest, ReleaseGivesBackTheElementsOwnMemory) {
    Owner::constructed = Owner::released = Owner::destroyed = 0;
    StructSet<Owner> set;
    ASSERT_EQ(2, set.Create(2, mcb));
    EXPECT_EQ(2, Owner::constructed);
    // Each Owner takes its own 64-byte block from the same MCB. A usage of 0 after Release
    // therefore shows that those blocks went back too.
    set.Get(0)->block = mcb.McbAlloc(64);
    set.Get(1)->block = mcb.McbAlloc(64);
    set.Release(mcb);
    EXPECT_EQ(2, Owner::released);
    EXPECT_EQ(2, Owner::destroyed);
    EXPECT_EQ(0u, UsageOf(mcb).used);
}

TEST_F(StructSetTest, BadCountsAndFullBlocksLeaveTheSetEmpty) {
    const struct {
        int count;
        const char* report;
    } cases[] = {
        {-1, "countFits"},
        {INT_MAX, "!\"空きメモリー領域がなかった \""},
        {249, "!\"空きメモリー領域がなかった \""},  // 63 units of data and the header: one too many
    };
    // A negative count fails the count check, while INT_MAX and 249 find no free block large
    // enough; each case must leave no block taken.
    for (const auto& c : cases) {
        StructSet<Plain> set;
        ReportCapture capture;
        EXPECT_EQ(0, set.Create(c.count, mcb)) << c.count;
        EXPECT_TRUE(capture.Has(c.report)) << c.count;
        EXPECT_EQ(0, set.GetNum());
        EXPECT_EQ(0u, UsageOf(mcb).used);
        set.Release(mcb);
        // The count is still 1: releasing the empty set added no report.
        EXPECT_EQ(1u, capture.Count()) << "releasing the empty set must not report";
    }
    struct Huge {
        char bytes[1u << 30];
    };
    StructSet<Huge> huge;  // count x size exceeds any block; never an overflow
    ReportCapture capture;
    // INT_MAX elements of 1 GiB each must fail with the set still empty.
    EXPECT_EQ(0, huge.Create(INT_MAX, mcb));
    EXPECT_EQ(0, huge.GetNum());
}

}  // namespace
