/*
 * Tests the replayable table generator and the separate runtime generator. SeedRandom sets the
 * table position, StepRandom advances it once per frame and clears the draw count, and NextRandom
 * reads the entry at the current frame index plus the draw count. Seeds that differ by 1500 replay
 * identical sequences. RandomBelow reduces a draw modulo n, and it still spends a draw when n is
 * 0. SeedRandom and SeedRandomZero also seed the runtime generator. RandomMasked masks that
 * generator's output and leaves the table's draw count untouched.
 */
#include "orvcore_random.h"

#include <gtest/gtest.h>

#include <vector>

#include "system/tools/random_table.h"

namespace {

// Plays `frames` frames from a seed: each frame steps the table, then makes `drawsPerFrame` draws.
std::vector<std::int32_t> Play(std::uint32_t seed, int frames, int drawsPerFrame) {
    // Seeding happens once, before the frames, so the output depends only on the seed and the two
    // counts.
    SeedRandom(seed);
    std::vector<std::int32_t> draws;
    for (int f = 0; f < frames; ++f) {
        StepRandom();
        for (int d = 0; d < drawsPerFrame; ++d) draws.push_back(NextRandom());
    }
    return draws;
}

// Here the step follows the seed, which moves the frame index on by one before the first draw.
TEST(Random, FirstFrameAfterSeedZeroDrawsFromIndexOne) {
    SeedRandom(0);
    StepRandom();
    EXPECT_EQ(27648, NextRandom());
    EXPECT_EQ(21136, NextRandom());
}

TEST(Random, SeedsRepeatEveryFifteenHundred) {
    EXPECT_EQ(Play(0, 20, 3), Play(1500, 20, 3));
    EXPECT_EQ(Play(7, 20, 3), Play(1507, 20, 3));
    // A seed difference of 295 does not land on the same sequence, unlike the difference of 1500
    // above.
    EXPECT_NE(Play(5, 20, 3), Play(300, 20, 3));
}

TEST(Random, SeedsFiveAndThreeHundredStartApart) {
    StepRandom();  // the draw counter is reset only by the step
    SeedRandom(5);
    EXPECT_EQ(RANDOM_TABLE[0][5], NextRandom());
    StepRandom();
    SeedRandom(300);
    // Seed 300 draws 74, the same value the direction test expects from row 0, index 0.
    EXPECT_EQ(74, NextRandom());
}

TEST(Random, TheSameSeedAndDrawsReplayTheSameNumbers) {
    const std::vector<std::int32_t> first = Play(123456, 50, 4);
    EXPECT_EQ(first, Play(123456, 50, 4));
    EXPECT_NE(first, Play(123457, 50, 4));
}

TEST(Random, BelowZeroReturnsZeroButStillDraws) {
    SeedRandom(0);
    StepRandom();
    EXPECT_EQ(0, RandomBelow(0));
    EXPECT_EQ(1, GetRandomTableState().drawCount);
    // 21136 mod 7 is 3. Without the draw spent by the zero bound, this call would use 27648
    // instead.
    EXPECT_EQ(21136 % 7, RandomBelow(7));  // the second value of the frame
}

TEST(Random, BelowTakesTheDrawModuloN) {
    SeedRandom(0);
    StepRandom();
    // 27648 mod 255 is 108. A bound of 1 always yields 0, yet it still spends a draw.
    EXPECT_EQ(27648 % 255, RandomBelow(255));
    EXPECT_EQ(0, RandomBelow(1));
    for (int i = 0; i < 1000; ++i) EXPECT_LT(RandomBelow(9), 9);
}

TEST(RuntimeRandom, KeepsTheCLibraryContract) {
    // Seed 1, the stream of an unseeded generator, begins 41, 18467, 6334.
    RuntimeSrand(1);
    EXPECT_EQ(41, RuntimeRand());
    EXPECT_EQ(18467, RuntimeRand());
    EXPECT_EQ(6334, RuntimeRand());
    RuntimeSrand(99);
    std::vector<int> a, b;
    for (int i = 0; i < 100; ++i) a.push_back(RuntimeRand());
    RuntimeSrand(99);
    for (int i = 0; i < 100; ++i) {
        b.push_back(RuntimeRand());
        EXPECT_GE(b.back(), 0);
        // Every value must lie between 0 and RUNTIME_RAND_MAX, and reseeding with 99 must replay
        // the same 100 values.
        EXPECT_LE(b.back(), RUNTIME_RAND_MAX);
    }
    EXPECT_EQ(a, b);
}

TEST(RuntimeRandom, SeedRandomSeedsBothGeneratorsAndMaskedDrawsFromTheRuntimeOne) {
    RuntimeSrand(42);
    const int expected = RuntimeRand() & 0x80;
    SeedRandom(42);
    // SeedRandom(42) seeds the runtime generator with 42, so the masked draw is that generator's
    // first value ANDed with 0x80.
    EXPECT_EQ(expected, RandomMasked(0x80));

    SeedRandomZero();
    EXPECT_EQ(0, GetRandomTableState().row);
    EXPECT_EQ(0, GetRandomTableState().frameIndex);
    RuntimeSrand(0);
    const int zeroFirst = RuntimeRand();
    SeedRandomZero();
    // SeedRandomZero seeds the runtime generator with 0 and resets the table row and frame index
    // to 0.
    EXPECT_EQ(zeroFirst & 0xFF, RandomMasked(0xFF));
    // The masked draws leave the replay-safe table alone.
    const RandomTableState before = GetRandomTableState();
    // With a mask of 2 the result can only be 0 or 2.
    for (int i = 0; i < 10; ++i) EXPECT_LE(RandomMasked(2), 2);
    EXPECT_EQ(before.drawCount, GetRandomTableState().drawCount);
}

}  // namespace
