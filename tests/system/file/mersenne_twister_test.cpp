/*
 * Tests MersenneTwister against known output streams. These are the reference array-seeded stream,
 * the stream when no seed is given, and std::mt19937 seeded with the same word. It also checks how
 * Next31 and NextReal come from one 32-bit word each. A generator used before seeding seeds itself
 * on its first output, and a refused key leaves it unseeded.
 */
#include "system/file/mersenne_twister.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The reference outputs of mt19937ar.c: init_by_array({0x123, 0x234, 0x345, 0x456}).
TEST(MersenneTwister, MatchesTheReferenceOutputsOfArraySeeding) {
    const std::uint32_t key[] = {0x123, 0x234, 0x345, 0x456};
    MersenneTwister mt;
    ASSERT_TRUE(mt.SeedByArray(key, 4));
    const std::uint32_t first[] = {1067595299u, 955945823u, 477289528u, 4107218783u, 4228976476u,
                                   3344332714u, 3355579695u, 227628506u, 810200273u, 2591290167u};
    for (std::uint32_t expected : first) EXPECT_EQ(expected, mt.Next32());
    // Draws outputs 11 to 999 so that the next one is the 1000th.
    for (int i = 10; i < 999; ++i) mt.Next32();
    EXPECT_EQ(3460025646u, mt.Next32());  // the 1000th
}

TEST(MersenneTwister, NeverSeededUsesTheDefaultSeed) {
    MersenneTwister mt;
    EXPECT_FALSE(mt.IsSeeded());
    // The first output seeds the generator on demand, which IsSeeded then reports.
    EXPECT_EQ(3499211612u, mt.Next32());
    EXPECT_TRUE(mt.IsSeeded());
    for (int i = 1; i < 9999; ++i) mt.Next32();
    EXPECT_EQ(4123659995u, mt.Next32());  // the 10000th output of the default stream
}

TEST(MersenneTwister, WordSeedingMatchesTheStandardEngine) {
    MersenneTwister mt;
    mt.Seed(20240601u);
    std::mt19937 reference(20240601u);
    // 2000 outputs pass the 624-word state several times, so each regeneration is compared, not
    // just the first block.
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(reference(), mt.Next32()) << i;
}

TEST(MersenneTwister, DerivedOutputs) {
    MersenneTwister a, b;
    a.Seed(7);
    b.Seed(7);
    // Next31 and NextReal each use one word, so a and b stay in step: even steps check word >> 1,
    // odd steps check (word + 0.5) / 2^32, which lies strictly between 0 and 1 even for word 0 or
    // 0xFFFFFFFF.
    for (int i = 0; i < 1000; ++i) {
        std::uint32_t word = a.Next32();
        if (i % 2 == 0) {
            EXPECT_EQ(word >> 1, b.Next31());
        } else {
            double real = b.NextReal();
            EXPECT_DOUBLE_EQ((word + 0.5) / 4294967296.0, real);
            EXPECT_GT(real, 0.0);
            EXPECT_LT(real, 1.0);
        }
    }
}

TEST(MersenneTwister, EmptyKeyIsRefusedAndLeavesTheStateAlone) {
    MersenneTwister mt;
    const std::uint32_t key[] = {1};
    // A zero length or a null key is refused before the state is touched.
    EXPECT_FALSE(mt.SeedByArray(key, 0));
    EXPECT_FALSE(mt.SeedByArray(nullptr, 1));
    EXPECT_FALSE(mt.IsSeeded());
}

}  // namespace
