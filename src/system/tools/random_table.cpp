/*
 * Keeps one table position that every caller shares. Seeding picks the row and the start, each
 * frame step moves the start by one, and draws walk forward from it within that row.
 */
#include "system/tools/random_table.h"

namespace {

RandomTableState g_random{0, 0, 0};

}  // namespace

void SeedRandomTable(std::uint32_t seed) {
    // Seed 1234 gives row 4 and frame index 34. The draw counter is kept, so seeding in the middle
    // of a frame continues its count.
    g_random.row = static_cast<std::int32_t>(seed % RANDOM_TABLE_ROW_NUM);
    g_random.frameIndex = static_cast<std::int32_t>(seed % RANDOM_TABLE_SIZE);
}

void StepRandomTable() {
    g_random.frameIndex = (g_random.frameIndex + 1) % RANDOM_TABLE_SIZE;
    g_random.drawCount = 0;
}

std::int32_t NextRandom() {
    // Unsigned arithmetic keeps the index inside the row even if a frame ever drew 2^31 times.
    const std::uint32_t index =
        (static_cast<std::uint32_t>(g_random.frameIndex) + static_cast<std::uint32_t>(g_random.drawCount)) %
        RANDOM_TABLE_SIZE;
    g_random.drawCount = static_cast<std::int32_t>(static_cast<std::uint32_t>(g_random.drawCount) + 1u);
    return RANDOM_TABLE[g_random.row][index];
}

double NextRandomReal() { return NextRandom() / 32767.0; }

RandomTableState GetRandomTableState() { return g_random; }
