// The hit pass's search for touching pairs inside one space, without testing every pair: the
// entries of the paired categories are copied into scratch arrays, sorted along the axis where
// their centres spread widest, and swept; only entries whose extents meet on that axis and whose
// categories form a pair of the table get the sphere test. The hits come out in the order the
// plain pairwise walk finds them (table pair, then first entry, then second entry, each list
// oldest first), so recording them in that order gives the same bits, partner lists and push-out
// sums to the last bit.
//
// The scratch is fixed and lives for the whole program; nothing is allocated per frame. A space
// whose entries or hits do not fit is left to the plain pairwise walk. The last sweeps of a few
// spaces are remembered with what they gathered: a space gathered alike again, bit for bit, gets
// the same hits without a sort or a sweep.
#pragma once

#include <cstdint>

#include "spacesystem/space.h"

// Entries of the paired categories one space may hold for the sweep.
constexpr int HIT_SWEEP_ENTRY_NUM = 2048;
// Touching pairs one space may have in a frame for the sweep.
constexpr int HIT_SWEEP_HIT_NUM = 8192;
// Spaces whose last sweep is remembered, so that one whose entries all stand still is not swept
// again (only spaces too large to try every pair are remembered).
constexpr int HIT_SWEEP_MEMORY_NUM = 16;

// One touching pair: `kHitPairs[pair]`, its first-category and its second-category entry.
struct SweepHit {
    int pair;
    SpaceEntry* first;
    SpaceEntry* second;
};

// Finds the touching pairs of the space. False, with no hits, when the space outgrows the scratch.
bool SweepSpace(Space& space);
// The hits of the last successful sweep, in the plain walk's order.
int GetSweepHitCount();
SweepHit GetSweepHit(int n);
