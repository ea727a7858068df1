/*
 * Checks the fixed table of random values and the cursor that reads it. SeedRandomTable picks a
 * row and a start index but keeps the draw count. StepRandomTable moves the index one place,
 * wrapping at RANDOM_TABLE_SIZE, and resets the count. Each NextRandom reads the row at the index
 * plus the count, wrapping around the row, and then counts one more draw.
 */
#include "system/tools/random_table.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(RandomTable, RowsBeginWithTheGeneratorsFirstOutputs) {
    const std::int32_t row0[] = {74, 27648, 21136, 4989};
    const std::int32_t row4[] = {87, 5105, 27056, 2938};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(row0[i], RANDOM_TABLE[0][i]) << i;
        EXPECT_EQ(row4[i], RANDOM_TABLE[4][i]) << i;
    }
}

TEST(RandomTable, EveryValueIsFifteenBitsAndTheRowsDiffer) {
    for (const auto& row : RANDOM_TABLE)
        for (std::int32_t value : row) {
            EXPECT_GE(value, 0);
            EXPECT_LE(value, 32767);
        }
    for (int r = 1; r < RANDOM_TABLE_ROW_NUM; ++r) EXPECT_NE(RANDOM_TABLE[r - 1], RANDOM_TABLE[r]) << r;
}

TEST(RandomTable, RowsContinueTheirGeneratorToTheEnd) {
    // Row 1 is the stream started from 12; its last value follows from the generator run 300 times.
    std::uint32_t x = 12;
    // One linear congruential step per entry. The output is bits 16 to 30 of the state, which
    // keeps every value within 0 to 32767.
    for (int i = 0; i < RANDOM_TABLE_SIZE; ++i) x = x * 214013u + 2531011u;
    EXPECT_EQ(static_cast<std::int32_t>((x >> 16) & 0x7FFF), RANDOM_TABLE[1][RANDOM_TABLE_SIZE - 1]);
}

TEST(RandomTable, SeedSelectsRowAndStartAndLeavesTheDrawCounter) {
    SeedRandomTable(0);
    StepRandomTable();
    NextRandom();
    NextRandom();
    // The expected places agree with the seed mod 5 for the row and the seed mod 300 for the
    // index, so 1234 gives row 4 and index 34. The two earlier draws then make the next read come
    // from index 36.
    SeedRandomTable(1234);  // row 4, index 34
    const RandomTableState state = GetRandomTableState();
    EXPECT_EQ(4, state.row);
    EXPECT_EQ(34, state.frameIndex);
    EXPECT_EQ(2, state.drawCount);
    EXPECT_EQ(RANDOM_TABLE[4][36], NextRandom());
}

TEST(RandomTable, SeedIsTakenAsUnsigned) {
    // 4294967295 mod 5 is 0 and 4294967295 mod 300 is 195.
    SeedRandomTable(static_cast<std::uint32_t>(-1));  // 4294967295: row 0, index 195
    EXPECT_EQ(0, GetRandomTableState().row);
    EXPECT_EQ(195, GetRandomTableState().frameIndex);
}

TEST(RandomTable, DrawsReadAheadWithinTheFrameAndWrapAroundTheRow) {
    // Index 299 steps around to 0, so the draw reads the first value of the row.
    SeedRandomTable(299);  // row 4, index 299
    StepRandomTable();
    EXPECT_EQ(RANDOM_TABLE[4][0], NextRandom());
    SeedRandomTable(298);  // row 3, index 298
    StepRandomTable();
    EXPECT_EQ(RANDOM_TABLE[3][299], NextRandom());
    EXPECT_EQ(RANDOM_TABLE[3][0], NextRandom());
    EXPECT_EQ(RANDOM_TABLE[3][1], NextRandom());
}

TEST(RandomTable, ThreeHundredStepsComeBackToTheStart) {
    SeedRandomTable(77);
    StepRandomTable();
    const RandomTableState start = GetRandomTableState();
    for (int i = 0; i < RANDOM_TABLE_SIZE; ++i) StepRandomTable();
    EXPECT_EQ(start.frameIndex, GetRandomTableState().frameIndex);
    EXPECT_EQ(start.row, GetRandomTableState().row);
}

TEST(RandomTable, RealDrawsSpanZeroToOne) {
    SeedRandomTable(0);
    StepRandomTable();
    // Seed 0 followed by one step reads row 0 at index 1, which is 27648, and divides it by 32767.
    EXPECT_DOUBLE_EQ(27648 / 32767.0, NextRandomReal());
}

}  // namespace
