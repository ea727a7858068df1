// Replay-safe random numbers: a constant table instead of a generator.
//
// The position in the table depends only on the seed, the frames stepped since seeding and the
// draws made in the current frame, so a recorded run that feeds the same input bits per frame
// draws the same numbers.
#pragma once

#include <array>
#include <cstdint>

constexpr int RANDOM_TABLE_ROW_NUM = 5;
constexpr int RANDOM_TABLE_SIZE = 300;

// The linear congruential step of the table's generator (and of the effects' run-time generator).
constexpr std::uint32_t RandomLcgStep(std::uint32_t x) { return x * 214013u + 2531011u; }
// The 15-bit output of a generator state.
constexpr std::int32_t RandomLcgOutput(std::uint32_t x) { return static_cast<std::int32_t>((x >> 16) & 0x7FFFu); }

using RandomTableRows = std::array<std::array<std::int32_t, RANDOM_TABLE_SIZE>, RANDOM_TABLE_ROW_NUM>;

// Row r holds the first 300 outputs of the generator started from 11 + r; values 0..32767.
constexpr RandomTableRows MakeRandomTable() {
    RandomTableRows rows{};
    for (int r = 0; r < RANDOM_TABLE_ROW_NUM; ++r) {
        std::uint32_t x = 11u + static_cast<std::uint32_t>(r);
        for (int i = 0; i < RANDOM_TABLE_SIZE; ++i) {
            x = RandomLcgStep(x);
            rows[r][i] = RandomLcgOutput(x);
        }
    }
    return rows;
}

inline constexpr RandomTableRows RANDOM_TABLE = MakeRandomTable();
static_assert(RANDOM_TABLE[0][0] == 74 && RANDOM_TABLE[0][1] == 27648 && RANDOM_TABLE[0][2] == 21136 &&
                  RANDOM_TABLE[0][3] == 4989,
              "row 0 of the random table");
static_assert(RANDOM_TABLE[4][0] == 87 && RANDOM_TABLE[4][1] == 5105 && RANDOM_TABLE[4][2] == 27056 &&
                  RANDOM_TABLE[4][3] == 2938,
              "row 4 of the random table");

// Row = seed mod 5, frame index = seed mod 300 (the seed taken as unsigned); the draw counter is
// left as it is.
void SeedRandomTable(std::uint32_t seed);
// Next frame: frame index + 1 (mod 300), draw counter 0. Called once a frame before any task runs.
void StepRandomTable();
// table[row][(frame index + draw counter) mod 300], then draw counter + 1; 0..32767.
std::int32_t NextRandom();
// NextRandom / 32767, in 0..1.
double NextRandomReal();

// The position, for tests and the replay checks.
struct RandomTableState {
    std::int32_t row;
    std::int32_t frameIndex;
    std::int32_t drawCount;
};
RandomTableState GetRandomTableState();
