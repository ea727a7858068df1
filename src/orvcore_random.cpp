/*
 * Keeps the run-time generator's state and routes seeding and drawing to it or to the random
 * table; seeding sets both from the same value.
 */
#include "orvcore_random.h"

#include "system/tools/random_table.h"

namespace {

std::uint32_t g_runtimeState = 1;

}  // namespace

void RuntimeSrand(std::uint32_t seed) { g_runtimeState = seed; }

int RuntimeRand() {
    g_runtimeState = RandomLcgStep(g_runtimeState);
    return RandomLcgOutput(g_runtimeState);
}

void SeedRandomZero() {
    SeedRandomTable(0);
    RuntimeSrand(0);
}

void SeedRandom(std::uint32_t seed) {
    SeedRandomTable(seed);
    RuntimeSrand(seed);
}

void StepRandom() { StepRandomTable(); }

std::uint8_t RandomBelow(std::uint8_t n) {
    const std::int32_t value = NextRandom();
    if (n == 0) return 0;
    return static_cast<std::uint8_t>(value % n);
}

// A mask of 0 still steps the generator.
int RandomMasked(std::uint8_t mask) { return RuntimeRand() & mask; }
