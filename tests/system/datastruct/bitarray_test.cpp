/*
 * Tests BitArray: construction zeroes its words without writing past them, and its size rounds up
 * to whole 32-bit words. Bit pos is kept in word pos >> 5 at bit pos & 31. Any position at or past
 * NUMBITS stops with "pos < NUMBITS", and assignment copies the words.
 */
#include "system/datastruct/bitarray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>

#include "support/stop_matchers.h"

namespace {

TEST(BitArray, ConstructionClearsEveryBitAndNothingBeyond) {
    struct Guarded {
        BitArray<5> bits;
        std::uint32_t after = 0xFFFFFFFFu;
    };
    // The storage is filled with 0xFF before placement new. A zero word then proves the
    // constructor cleared it, and an untouched after field proves it wrote nothing beyond its 4
    // bytes.
    alignas(Guarded) unsigned char memory[sizeof(Guarded)];
    std::memset(memory, 0xFF, sizeof(memory));
    auto* guarded = ::new (memory) Guarded;
    EXPECT_EQ(0u, guarded->bits.GetWord(0));
    EXPECT_EQ(0xFFFFFFFFu, guarded->after);
    // 5 bits take one 32-bit word and 64 bits take two.
    EXPECT_EQ(4u, sizeof(BitArray<5>));
    EXPECT_EQ(8u, sizeof(BitArray<64>));
    BitArray<64> bits64;
    EXPECT_EQ(0u, bits64.GetWord(0) | bits64.GetWord(1));
}

TEST(BitArray, BitsLiveInWordPosShr5AtPosAnd31) {
    BitArray<64> bits;
    bits.ClearAll();
    bits.Set(0);
    bits.Set(33);
    bits[63] = true;
    EXPECT_EQ(0x00000001u, bits.GetWord(0));
    // Bit 33 is word 1, bit 1 (0x2), and bit 63 is word 1, bit 31 (0x80000000), so together they
    // give 0x80000002.
    EXPECT_EQ(0x80000002u, bits.GetWord(1));
    EXPECT_TRUE(bits.Test(33));
    EXPECT_TRUE(bits[63]);
    EXPECT_FALSE(bits[32]);
    bits[33] = false;
    bits.Reset(0);
    EXPECT_EQ(0u, bits.GetWord(0));
    EXPECT_EQ(0x80000000u, bits.GetWord(1));
}

TEST(BitArray, APositionPastTheEndStops) {
    BitArray<5> bits;
    bits.ClearAll();
    EXPECT_STOP(bits[5], "pos < NUMBITS");
    EXPECT_STOP(bits.Set(5), "pos < NUMBITS");
    EXPECT_STOP(bits.Reset(32), "pos < NUMBITS");
    // Cast to size_t, -1 becomes the largest value, so it also fails pos < NUMBITS.
    EXPECT_STOP(bits.Test(static_cast<std::size_t>(-1)), "pos < NUMBITS");  // a negative position
    // The stopped calls left the word unchanged.
    EXPECT_EQ(0u, bits.GetWord(0));
    bits.Set(4);
    EXPECT_EQ(0x10u, bits.GetWord(0));
}

TEST(BitArray, AssignmentCopiesTheWords) {
    BitArray<32> a, b;
    a.ClearAll();
    a.Set(7);
    b = a;
    EXPECT_TRUE(b.Test(7));
    const BitArray<32>& same = b;
    b = same;  // assignment to itself keeps the words
    EXPECT_EQ(0x80u, b.GetWord(0));
}

}  // namespace
