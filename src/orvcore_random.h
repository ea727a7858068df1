// The game's random numbers as the tasks use them.
//
// Game logic draws only through RandomBelow and RandomDirection8 (or NextRandom), which read the
// constant random table, so replays repeat. Effects that need no replay draw from the run-time
// generator through RandomMasked.
#pragma once

#include <cstdint>

// The run-time generator for effects: the C library's rand/srand contract (0..RUNTIME_RAND_MAX,
// the same stream for the same seed, seed 1 until seeded) on a generator of our own, so that the
// stream is the same on every platform.
constexpr int RUNTIME_RAND_MAX = 32767;
void RuntimeSrand(std::uint32_t seed);
int RuntimeRand();

// Seeds the table with 0 and the run-time generator with 0 (start-up).
void SeedRandomZero();
// Seeds the table and the run-time generator with the same value (the start of a game run: its
// start time in milliseconds, or the seed of the replay being played).
void SeedRandom(std::uint32_t seed);
// The frame step of the table (the frame move, before any task runs).
void StepRandom();
// Draws from the table first, always (so the draw counter advances even for 0); 0 when n is 0,
// else the drawn value mod n.
std::uint8_t RandomBelow(std::uint8_t n);
// The run-time generator's next value ANDed with the mask; not replay-safe (effects only).
int RandomMasked(std::uint8_t mask);
