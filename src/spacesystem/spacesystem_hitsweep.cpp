// The sweep of one space: gather the entries of the paired categories, sort them along one axis by
// bucket keys of their extents (one counting pass), and test the pairs whose extents meet.
#include "spacesystem/spacesystem_hitsweep.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "spacesystem/spacesystem.h"

namespace {

// For every ordered category pair the index of that pair in the table (-1: none), and for every
// category the categories it is tested against, either way round.
struct PairLookup {
    std::int8_t slot[SPACE_CATEGORY_NUM][SPACE_CATEGORY_NUM];
    std::uint32_t partners[SPACE_CATEGORY_NUM];
};

constexpr PairLookup MakePairLookup() {
    PairLookup lookup{};
    for (auto& row : lookup.slot)
        for (std::int8_t& slot : row) slot = -1;
    for (int k = 0; k < HIT_PAIR_NUM; ++k) {
        const HitPair& pair = kHitPairs[k];
        lookup.slot[pair.first][pair.second] = static_cast<std::int8_t>(k);
        lookup.partners[pair.first] |= 1u << pair.second;
        lookup.partners[pair.second] |= 1u << pair.first;
    }
    return lookup;
}

constexpr PairLookup kLookup = MakePairLookup();

// The sweep tests each unordered pair of entries once, so the table may join two categories only
// one way round and never a category with itself.
constexpr bool PairsAreOneWay() {
    for (int k = 0; k < HIT_PAIR_NUM; ++k) {
        const HitPair& pair = kHitPairs[k];
        if (pair.first == pair.second || kLookup.slot[pair.first][pair.second] != k ||
            kLookup.slot[pair.second][pair.first] != -1)
            return false;
    }
    return true;
}
static_assert(PairsAreOneWay(), "a category pair appears twice, both ways round, or joins a category with itself");
static_assert(HIT_SWEEP_ENTRY_NUM <= 0x10000, "gather indices are 16-bit");

// A copy of one entry's sphere, with its place in the gather order (categories in ascending order,
// each list oldest first: the order of the plain walk).
struct Item {
    float x, y, z, r;
    std::uint32_t partners;
    std::uint16_t index;
    std::uint16_t keyLo, keyHi;  // the extent along the sweep axis
    std::uint8_t category;
};

// What decides the hits of one gathered entry, bit for bit, with no padding to compare.
struct Shape {
    SpaceEntry* entry;
    std::uint32_t x, y, z, r, category, unused;
};
static_assert(sizeof(Shape) == sizeof(SpaceEntry*) + 6 * sizeof(std::uint32_t), "Shape has padding");

SpaceEntry* g_entries[HIT_SWEEP_ENTRY_NUM];
Shape g_shapes[HIT_SWEEP_ENTRY_NUM];
Item g_items[HIT_SWEEP_ENTRY_NUM];
Item g_sorted[HIT_SWEEP_ENTRY_NUM];
std::uint16_t g_finite[HIT_SWEEP_ENTRY_NUM];
std::uint16_t g_wide[HIT_SWEEP_ENTRY_NUM];  // entries with a coordinate or radius that is no finite number
// Key buckets of the counting sort: between 64 and this many, about one per sorted entry.
constexpr int kBucketMax = 4096;
std::uint32_t g_buckets[kBucketMax + 1];
// Hits as (pair << 32 | first << 16 | second), sorted before they are handed out.
std::uint64_t g_hits[HIT_SWEEP_HIT_NUM];
int g_hitCount = 0;

// What the gathering learnt: how many entries, which of them are finite and where their centres
// and radii lie.
struct Spread {
    int count = 0, finiteCount = 0, wideCount = 0;
    float lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
    float reach = 0;  // the largest |radius|
};

// Up to this many entries every pair is tried; sorting costs more than it saves.
constexpr int kSmallSpace = 24;

// The plain walk's test, `second.Overlaps(first)`, on the copies (the same float operations).
inline bool Touch(const Item& first, const Item& second) {
    const float dx = first.x - second.x, dy = first.y - second.y, dz = first.z - second.z;
    const float reach = second.r + first.r;
    return reach * reach > dx * dx + dy * dy + dz * dz;
}

// Tests the pair when the table joins its categories; false when a hit does not fit.
inline bool Consider(const Item& a, const Item& b) {
    if ((a.partners >> b.category & 1u) == 0) return true;
    int k = kLookup.slot[a.category][b.category];
    const Item* first = &a;
    const Item* second = &b;
    if (k < 0) {
        k = kLookup.slot[b.category][a.category];
        std::swap(first, second);
    }
    if (!Touch(*first, *second)) return true;
    if (g_hitCount == HIT_SWEEP_HIT_NUM) return false;
    g_hits[g_hitCount++] = static_cast<std::uint64_t>(k) << 32 | static_cast<std::uint64_t>(first->index) << 16 |
                           second->index;
    return true;
}

bool IsFinite(const Item& item) {
    return std::isfinite(item.x) && std::isfinite(item.y) && std::isfinite(item.z) && std::isfinite(item.r);
}

// Copies the entries of every paired category; false when they do not fit.
bool Gather(Space& space, Spread& spread) {
    int count = 0;
    for (int c = 0; c < SPACE_CATEGORY_NUM; ++c) {
        if (kLookup.partners[c] == 0) continue;
        SpaceEntryTable::Iterator it;
        for (SpaceEntry* entry = it.Begin(space.lists, c); entry != nullptr; entry = it.Next()) {
            if (count == HIT_SWEEP_ENTRY_NUM) {
                it.End();
                return false;
            }
            const Sphere& s = entry->sphere;
            g_entries[count] = entry;
            Shape& shape = g_shapes[count];
            shape = {entry, 0, 0, 0, 0, static_cast<std::uint32_t>(c), 0};
            std::memcpy(&shape.x, &s.x, sizeof shape.x);
            std::memcpy(&shape.y, &s.y, sizeof shape.y);
            std::memcpy(&shape.z, &s.z, sizeof shape.z);
            std::memcpy(&shape.r, &s.radius, sizeof shape.r);
            Item& item = g_items[count];
            item = {s.x, s.y, s.z, s.radius, kLookup.partners[c], static_cast<std::uint16_t>(count), 0, 0,
                    static_cast<std::uint8_t>(c)};
            if (IsFinite(item)) {
                g_finite[spread.finiteCount++] = static_cast<std::uint16_t>(count);
                const float centre[3] = {s.x, s.y, s.z};
                for (int a = 0; a < 3; ++a) {
                    spread.lo[a] = std::min(spread.lo[a], centre[a]);
                    spread.hi[a] = std::max(spread.hi[a], centre[a]);
                }
                spread.reach = std::max(spread.reach, std::fabs(s.radius));
            } else {
                g_wide[spread.wideCount++] = static_cast<std::uint16_t>(count);
            }
            ++count;
        }
        it.End();
    }
    spread.count = count;
    return true;
}

bool TryEveryPair(int count) {
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            if (!Consider(g_items[i], g_items[j])) return false;
    return true;
}

// Sorts the finite entries into g_sorted along the axis where the centres spread widest, by the
// keys of the low ends of their extents (one counting pass).
void SortAlongAxis(const Spread& spread) {
    int axis = 0;
    for (int a = 1; a < 3; ++a)
        if (spread.hi[a] - spread.lo[a] > spread.hi[axis] - spread.lo[axis]) axis = a;

    // Extents in double, widened by a millionth of the radius: any pair the float test calls
    // touching lies within both extents, whatever the rounding of that test. The keys keep the
    // order of the extents (a monotone map), so lo ≤ hi implies key(lo) ≤ key(hi).
    int buckets = 64;
    while (buckets < spread.finiteCount && buckets < kBucketMax) buckets *= 2;
    const double widen = 1.0 + 1e-6;
    const double low = spread.lo[axis] - spread.reach * widen, high = spread.hi[axis] + spread.reach * widen;
    const double scale = high > low ? (buckets - 1) / (high - low) : 0.0;
    const double top = buckets - 1;
    std::fill(g_buckets, g_buckets + buckets + 1, 0u);
    for (int n = 0; n < spread.finiteCount; ++n) {
        Item& item = g_items[g_finite[n]];
        const double centre = axis == 0 ? item.x : axis == 1 ? item.y : item.z;
        const double reach = std::fabs(static_cast<double>(item.r)) * widen;
        item.keyLo = static_cast<std::uint16_t>(std::clamp((centre - reach - low) * scale, 0.0, top));
        item.keyHi = static_cast<std::uint16_t>(std::clamp((centre + reach - low) * scale, 0.0, top));
        ++g_buckets[item.keyLo + 1];
    }
    for (int b = 0; b < buckets; ++b) g_buckets[b + 1] += g_buckets[b];
    for (int n = 0; n < spread.finiteCount; ++n) {
        const Item& item = g_items[g_finite[n]];
        g_sorted[g_buckets[item.keyLo]++] = item;
    }
}

bool SortAndSweep(const Spread& spread) {
    SortAlongAxis(spread);
    const int sorted = spread.finiteCount;
    for (int p = 0; p < sorted; ++p) {
        const Item& a = g_sorted[p];
        for (int q = p + 1; q < sorted && g_sorted[q].keyLo <= a.keyHi; ++q)
            if (!Consider(a, g_sorted[q])) return false;
    }
    // Entries off every axis are tried against all others.
    for (int w = 0; w < spread.wideCount; ++w) {
        const Item& a = g_items[g_wide[w]];
        for (int j = 0; j < spread.count; ++j) {
            const Item& b = g_items[j];
            if (j == a.index || (!IsFinite(b) && j < a.index)) continue;
            if (!Consider(a, b)) return false;
        }
    }
    return true;
}

// The last sweeps of a few spaces: the shapes gathered and the hits found. The hits depend on
// nothing but the gathered shapes, so a space gathered alike again, entry for entry and bit for
// bit, has the same hits: a space whose entries stand still skips its sort and sweep.
struct SweepMemory {
    const Space* space = nullptr;
    int count = 0, hitCount = 0;
    Shape shapes[HIT_SWEEP_ENTRY_NUM];
    std::uint64_t hits[HIT_SWEEP_HIT_NUM];
};
SweepMemory g_memory[HIT_SWEEP_MEMORY_NUM];
int g_nextMemory = 0;

// The remembered sweep of the space when its entries are gathered alike now, else null.
const SweepMemory* Recall(const Space& space, int count) {
    for (const SweepMemory& memory : g_memory)
        if (memory.space == &space)
            return memory.count == count && std::memcmp(memory.shapes, g_shapes, sizeof g_shapes[0] * count) == 0
                       ? &memory
                       : nullptr;
    return nullptr;
}

// Keeps this sweep of the space, in the space's own memory or else the one used longest ago.
void Remember(const Space& space, int count) {
    SweepMemory* memory = nullptr;
    for (SweepMemory& m : g_memory)
        if (m.space == &space) memory = &m;
    if (memory == nullptr) {
        memory = &g_memory[g_nextMemory];
        g_nextMemory = (g_nextMemory + 1) % HIT_SWEEP_MEMORY_NUM;
    }
    memory->space = &space;
    memory->count = count;
    std::memcpy(memory->shapes, g_shapes, sizeof g_shapes[0] * count);
    memory->hitCount = g_hitCount;
    std::memcpy(memory->hits, g_hits, sizeof g_hits[0] * g_hitCount);
}

}  // namespace

bool SweepSpace(Space& space) {
    g_hitCount = 0;
    Spread spread;
    if (!Gather(space, spread)) return false;
    const bool large = spread.count > kSmallSpace;
    if (large) {
        if (const SweepMemory* memory = Recall(space, spread.count)) {
            g_hitCount = memory->hitCount;
            std::memcpy(g_hits, memory->hits, sizeof g_hits[0] * g_hitCount);
            return true;
        }
    }
    if (!(large ? SortAndSweep(spread) : TryEveryPair(spread.count))) {
        g_hitCount = 0;
        return false;
    }
    std::sort(g_hits, g_hits + g_hitCount);
    if (large) Remember(space, spread.count);
    return true;
}

int GetSweepHitCount() { return g_hitCount; }

SweepHit GetSweepHit(int n) {
    const std::uint64_t hit = g_hits[n];
    return {static_cast<int>(hit >> 32), g_entries[(hit >> 16) & 0xFFFF], g_entries[hit & 0xFFFF]};
}
