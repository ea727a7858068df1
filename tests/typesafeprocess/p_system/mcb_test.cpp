/*
 * Tests the unit-based memory control block. A request is rounded up to whole units, and one more
 * unit is added for the header in front of the data. Blocks are placed first-fit, and freed
 * neighbours are merged. McbFree checks a pointer before releasing it and refuses it if the block
 * is uninitialised, the header words do not match, or the block is not in use. Tests use either
 * the global gMCB, reformatted by InitGlobalMcb, or a SmallMcb over 16 units. They read the state
 * through GetUsage, and HeaderOf finds each block's header.
 */
#include "typesafeprocess/p_system/mcb.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "support/stop_matchers.h"

namespace {

// The report text expected after McbAlloc finds no free block large enough, as in
// TooLargeRequestsReportAndReturnNull.
const char* const kNoRoom = "!\"空きメモリー領域がなかった \"";
// The report text expected when McbFree gets a null pointer or is called on an MCB that was never
// initialised.
const char* const kNotInit = "!\"初期化されていません または、ポインタNULL\"";
// The report text expected when McbFree rejects a block header: a pointer it did not hand out, or
// owner words that differ from the block's.
const char* const kMagic = "!\"マジックナンバーチェックエラー\"";

// Units in use and units free, in the order GetUsage fills them; the defaulted == lets EXPECT_EQ
// compare both counts at once.
struct Usage {
    std::uint32_t used = 0;
    std::uint32_t free = 0;
    bool operator==(const Usage&) const = default;
};

Usage UsageOf(const MCB& mcb) {
    Usage usage;
    mcb.GetUsage(&usage.used, &usage.free);
    return usage;
}

// The header sits in the unit just before the data pointer, so stepping back one unit reaches its
// size, flag, next, prev and owner fields.
const McbHeader* HeaderOf(const void* data) {
    return reinterpret_cast<const McbHeader*>(static_cast<const std::byte*>(data) - MCB_UNIT_SIZE);
}

// A small control block over its own array: 16 units, one of them the sentinel.
struct SmallMcb {
    // Aligned to the unit so every block starts on a unit boundary, which the alignment check in
    // RequestsTakeWholeUnitsPlusTheHeader relies on.
    alignas(MCB_UNIT_SIZE) std::byte memory[16 * MCB_UNIT_SIZE];
    MCB mcb;
    // The last unit becomes the sentinel, leaving 15 free units; all four owner words are 7, and
    // BlocksAreHandedOutFirstFitAndCarryTheOwnerWords checks them.
    SmallMcb() { mcb.Init(memory, memory + sizeof(memory), 7, 7, 7, 7); }
};

TEST(Mcb, FreshGlobalBlockHas999999FreeUnits) {
    InitGlobalMcb();
    EXPECT_EQ((Usage{0, 999999}), UsageOf(gMCB));
    void* p = gMCB.McbAlloc(100);
    ASSERT_NE(nullptr, p);
    // 100 bytes round up to 4 data units plus 1 header unit, so 5 units are used and 999994 stay
    // free.
    EXPECT_EQ((Usage{5, 999994}), UsageOf(gMCB));
}

TEST(Mcb, RequestsTakeWholeUnitsPlusTheHeader) {
    // The cases only hold with 32-byte units: 0 bytes still takes the header (1 unit), 33 bytes
    // needs 2 data units plus the header (3), and 100 bytes needs 4 plus 1 (5).
    const struct {
        std::size_t bytes;
        std::uint32_t units;
    } cases[] = {{0, 1}, {1, 2}, {32, 2}, {33, 3}, {100, 5}, {MCB_UNIT_SIZE * 1000, 1001}};
    for (const auto& c : cases) {
        // Reformatted on each pass so every case starts from {0, 999999}.
        InitGlobalMcb();
        void* p = gMCB.McbAlloc(c.bytes);
        ASSERT_NE(nullptr, p) << c.bytes;
        EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(p) % MCB_UNIT_SIZE) << c.bytes;
        EXPECT_EQ((Usage{c.units, 999999 - c.units}), UsageOf(gMCB)) << c.bytes;
        // The size in the header counts the header unit itself.
        EXPECT_EQ(c.units, HeaderOf(p)->size);
    }
}

TEST(Mcb, BlocksAreHandedOutFirstFitAndCarryTheOwnerWords) {
    SmallMcb s;
    void* a = s.mcb.McbAlloc(32);
    void* b = s.mcb.McbAlloc(32);
    // a's header is in unit 0 and its data in unit 1; b's header follows a's 2 units, at unit 2.
    EXPECT_EQ(s.memory + MCB_UNIT_SIZE, a);
    EXPECT_EQ(s.memory + 3 * MCB_UNIT_SIZE, b);
    const McbHeader* header = HeaderOf(b);
    EXPECT_EQ(MEM_USE, header->flag);
    for (std::uint32_t word : header->owner) EXPECT_EQ(7u, word);
    // Freeing a leaves a 2-unit hole that a 1-unit request fits first.
    ASSERT_EQ(1, s.mcb.McbFree(a));
    // A 0-byte request needs 1 unit, and first fit places it at the start of the 2-unit hole, so
    // it returns a's old address.
    EXPECT_EQ(a, s.mcb.McbAlloc(0));
}

TEST(Mcb, ABlockOfExactlyTheRequestedSizeIsTakenWhole) {
    SmallMcb s;
    // A 1-unit block b after a keeps a's hole from merging with the free rest, so the hole is
    // exactly 3 units.
    void* a = s.mcb.McbAlloc(64);  // 3 units
    void* b = s.mcb.McbAlloc(0);
    ASSERT_EQ(1, s.mcb.McbFree(a));
    void* again = s.mcb.McbAlloc(64);
    EXPECT_EQ(a, again);
    EXPECT_EQ(3u, HeaderOf(again)->size);
    // next is a byte offset from the start of the range: the exact-fit block is not split, so it
    // still points at b's header.
    EXPECT_EQ(reinterpret_cast<const std::byte*>(HeaderOf(b)) - s.memory, static_cast<std::ptrdiff_t>(HeaderOf(again)->next));
    // 3 + 1 units are used, and 15 - 4 = 11 stay free.
    EXPECT_EQ((Usage{4, 11}), UsageOf(s.mcb));
}

TEST(Mcb, FreedNeighboursMergeBackIntoOneBlock) {
    SmallMcb s;
    void* a = s.mcb.McbAlloc(32);
    void* b = s.mcb.McbAlloc(64);
    void* c = s.mcb.McbAlloc(0);
    // a takes 2 units, b 3 and c 1, so 6 are used and 9 are free.
    EXPECT_EQ((Usage{6, 9}), UsageOf(s.mcb));

    ASSERT_EQ(1, s.mcb.McbFree(b));
    ASSERT_EQ(1, s.mcb.McbFree(a));
    EXPECT_EQ(5u, HeaderOf(a)->size);  // a and b form one free block
    EXPECT_EQ(0u, HeaderOf(a)->flag);
    EXPECT_EQ(static_cast<std::ptrdiff_t>(HeaderOf(a)->next), reinterpret_cast<const std::byte*>(HeaderOf(c)) - s.memory);
    // The merged block's header is at offset 0, so c's prev offset is 0.
    EXPECT_EQ(0u, HeaderOf(c)->prev);

    ASSERT_EQ(1, s.mcb.McbFree(c));
    EXPECT_EQ((Usage{0, 15}), UsageOf(s.mcb));
    // Freeing c merges it with the 5-unit block before it and the 9 free units after it: 5 + 1 + 9
    // = 15, ending at the sentinel's header.
    EXPECT_EQ(15u, HeaderOf(a)->size);
    EXPECT_EQ(15u * MCB_UNIT_SIZE, HeaderOf(a)->next);
    // The whole range is one block again: the largest request fits.
    EXPECT_EQ(a, s.mcb.McbAlloc(14 * MCB_UNIT_SIZE));
}

TEST(Mcb, FreeingAfterTheLaterBlockMergesForward) {
    SmallMcb s;
    void* a = s.mcb.McbAlloc(32);
    void* b = s.mcb.McbAlloc(32);
    s.mcb.McbAlloc(32);
    ASSERT_EQ(1, s.mcb.McbFree(a));
    ASSERT_EQ(1, s.mcb.McbFree(b));
    // b merges into the free a before it: 2 + 2 = 4 units. The third block keeps its 2 units in
    // use.
    EXPECT_EQ(4u, HeaderOf(a)->size);
    EXPECT_EQ((Usage{2, 13}), UsageOf(s.mcb));
}

TEST(Mcb, TooLargeRequestsReportAndReturnNull) {
    SmallMcb s;
    // Three sizes that must all be refused: one data unit more than the 14 that fit, a unit count
    // past 32 bits, and the largest size_t.
    for (std::size_t bytes : {std::size_t{15 * MCB_UNIT_SIZE}, std::size_t{0xFFFFFFFFu} * MCB_UNIT_SIZE, SIZE_MAX}) {
        ReportCapture capture;
        EXPECT_EQ(nullptr, s.mcb.McbAlloc(bytes));
        EXPECT_TRUE(capture.Has(kNoRoom));
    }
    // Failed requests allocate nothing.
    EXPECT_EQ((Usage{0, 15}), UsageOf(s.mcb));
    EXPECT_NE(nullptr, s.mcb.McbAlloc(14 * MCB_UNIT_SIZE));  // the largest that fits
}

TEST(Mcb, ReleaseRefusesNullAndUninitialisedBlocks) {
    SmallMcb s;
    {
        ReportCapture capture;
        EXPECT_EQ(0, s.mcb.McbFree(nullptr));
        EXPECT_TRUE(capture.Has(kNotInit));
    }
    MCB blank;
    ReportCapture capture;
    // blank was never initialised, so even a pointer into s's range is refused with the
    // not-initialised report.
    EXPECT_EQ(0, blank.McbFree(s.memory + MCB_UNIT_SIZE));
    EXPECT_TRUE(capture.Has(kNotInit));
}

TEST(Mcb, ReleaseRefusesPointersItDidNotHandOut) {
    SmallMcb s;
    SmallMcb other;
    void* mine = s.mcb.McbAlloc(64);
    void* theirs = other.mcb.McbAlloc(64);
    // Zeroed stack memory, so the unit before stack + MCB_UNIT_SIZE reads as an all-zero header.
    alignas(MCB_UNIT_SIZE) std::byte stack[4 * MCB_UNIT_SIZE] = {};
    void* const foreign[] = {
        theirs,                                              // another control block's block
        static_cast<std::byte*>(mine) + MCB_UNIT_SIZE,       // inside a block, on a unit boundary
        static_cast<std::byte*>(mine) + 8,                   // inside a block, off the units
        s.memory,                                            // the head header itself
        s.memory + 15 * MCB_UNIT_SIZE,                       // the sentinel's header
        s.memory + 16 * MCB_UNIT_SIZE,                       // just past the range
        stack + MCB_UNIT_SIZE,                               // memory of nobody
    };
    const Usage before = UsageOf(s.mcb);
    const Usage otherBefore = UsageOf(other.mcb);
    for (void* p : foreign) {
        ReportCapture capture;
        EXPECT_EQ(0, s.mcb.McbFree(p));
        // Each pointer is refused with the header report, returns 0, and changes the usage of
        // neither control block.
        EXPECT_TRUE(capture.Has(kMagic));
    }
    EXPECT_EQ(before, UsageOf(s.mcb));
    EXPECT_EQ(otherBefore, UsageOf(other.mcb));
    // The real block still frees afterwards, so the refusals left the chain intact.
    EXPECT_EQ(1, s.mcb.McbFree(mine));
}

TEST(Mcb, ReleaseRefusesABlockWithOtherOwnerWords) {
    SmallMcb s;
    void* p = s.mcb.McbAlloc(0);
    // const_cast because HeaderOf returns a const header. The owner word 8 no longer matches the 7
    // given to Init.
    const_cast<McbHeader*>(HeaderOf(p))->owner[2] = 8;
    ReportCapture capture;
    EXPECT_EQ(0, s.mcb.McbFree(p));
    EXPECT_TRUE(capture.Has(kMagic));
    EXPECT_EQ((Usage{1, 14}), UsageOf(s.mcb));
}

TEST(Mcb, ReleasingAFreeBlockAgainReportsAndChangesNothing) {
    SmallMcb s;
    void* a = s.mcb.McbAlloc(32);
    void* b = s.mcb.McbAlloc(32);
    ASSERT_EQ(1, s.mcb.McbFree(a));
    McbHeader before;
    // A byte copy of the freed header, to show that the second free writes nothing.
    std::memcpy(&before, HeaderOf(a), sizeof(before));
    {
        ReportCapture capture;
        EXPECT_EQ(0, s.mcb.McbFree(a));
        // The report text is the failed condition: the block's in-use flag is already clear.
        EXPECT_TRUE(capture.Has("now->flag & MEM_USE"));
    }
    EXPECT_EQ(0, std::memcmp(&before, HeaderOf(a), sizeof(before)));
    EXPECT_EQ((Usage{2, 13}), UsageOf(s.mcb));
    // The chain is intact: b merges with both free neighbours.
    ASSERT_EQ(1, s.mcb.McbFree(b));
    // b merges with the free a before it and the 11 free units after it, giving 2 + 2 + 11 = 15.
    EXPECT_EQ((Usage{0, 15}), UsageOf(s.mcb));
    EXPECT_EQ(15u, HeaderOf(a)->size);
}

TEST(Mcb, InitAgainDiscardsEveryBlock) {
    SmallMcb s;
    s.mcb.McbAlloc(32);
    s.mcb.McbAlloc(100);
    // Init on the same range forgets both outstanding blocks, with no frees needed.
    s.mcb.Init(s.memory, s.memory + sizeof(s.memory), 7, 7, 7, 7);
    EXPECT_EQ((Usage{0, 15}), UsageOf(s.mcb));
}

TEST(Mcb, UninitialisedBlockStopsAllocationAndReportsUsage) {
    MCB blank;
    // Allocation from an uninitialised MCB stops the program.
    EXPECT_STOP(blank.McbAlloc(1), "");
    std::uint32_t used = 11, free = 12;
    ReportCapture capture;
    blank.GetUsage(&used, &free);
    EXPECT_TRUE(capture.Has("!\"MCBが、初期化されていません または、ポインタNULL\""));
    // The refused GetUsage leaves both outputs at the values they had before (11 and 12).
    EXPECT_EQ(11u, used);
    EXPECT_EQ(12u, free);
    SmallMcb s;
    s.mcb.GetUsage(nullptr, &free);
    // A null output pointer on an initialised MCB is reported as well, bringing the count to 2.
    EXPECT_EQ(2u, capture.Count());
}

TEST(Mcb, NestedBlocksAreRefusedByTheOuterOneAndVanishWithIt) {
    InitGlobalMcb();
    const std::size_t innerSize = 64 * MCB_UNIT_SIZE;
    auto* range = static_cast<std::byte*>(gMCB.McbAlloc(innerSize));
    ASSERT_NE(nullptr, range);
    MCB inner;
    const std::uint32_t tag = McbNewOwnerTag();
    // Each call gives a new tag, so the inner MCB's owner words differ from gMCB's.
    EXPECT_NE(tag, McbNewOwnerTag());
    // The inner MCB is formatted over a 64-unit block of gMCB.
    inner.Init(range, range + innerSize, tag, tag, tag, tag);
    void* nested = inner.McbAlloc(32);
    ASSERT_NE(nullptr, nested);
    {
        ReportCapture capture;
        EXPECT_EQ(0, gMCB.McbFree(nested));
        EXPECT_TRUE(capture.Has(kMagic));
    }
    void* outer = gMCB.McbAlloc(0);
    {
        ReportCapture capture;
        EXPECT_EQ(0, inner.McbFree(outer));
        EXPECT_TRUE(capture.Has(kMagic));
    }
    // 64 units minus the sentinel leave 63; nested takes 2 (1 data + header), so 61 stay free.
    EXPECT_EQ((Usage{2, 61}), UsageOf(inner));
    // Formatting the outer block again discards the nested one with everything else.
    InitGlobalMcb();
    EXPECT_EQ((Usage{0, 999999}), UsageOf(gMCB));
}

struct Counted {
    // Counts constructor runs, to show that a failed allocation never constructs.
    static inline int constructed = 0;
    char bytes[40];
    Counted() { ++constructed; }
};

TEST(Mcb, ObjectsAreConstructedOnlyWhenTheBlockHasRoom) {
    SmallMcb s;
    Counted::constructed = 0;
    // Placement new on an MCB takes its memory from that block: 40 bytes are 2 data units plus the
    // header, so 3 units are used.
    Counted* a = new (s.mcb) Counted;
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(1, Counted::constructed);
    EXPECT_EQ((Usage{3, 12}), UsageOf(s.mcb));
    // 11 data units plus the header take all 12 remaining units.
    s.mcb.McbAlloc(11 * MCB_UNIT_SIZE);
    ReportCapture capture;
    // With no room, new returns null and the constructor does not run.
    EXPECT_EQ(nullptr, new (s.mcb) Counted);
    EXPECT_EQ(1, Counted::constructed);
    EXPECT_EQ(1, DeleteToMcb(a, s.mcb));
    // After DeleteToMcb returns 1, the 3 freed units are enough for another 40 bytes.
    EXPECT_NE(nullptr, NewFromMcb(40, s.mcb));
}

}  // namespace
