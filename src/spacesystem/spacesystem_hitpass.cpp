// The per-frame hit pass: clear last frame's results, test the category pairs inside each space,
// average the push-out directions. Nothing is sent to the owners; they read their entries.
#include "spacesystem/spacesystem.h"

#include "spacesystem/spacesystem_hitsweep.h"

namespace {

using EntryIterator = SpaceEntryTable::Iterator;

// Every entry of every list of the space.
template <class Action>
void ForEachEntry(Space* space, Action action) {
    for (int n = 0; n < SPACE_CATEGORY_NUM; ++n) {
        EntryIterator it;
        for (SpaceEntry* entry = it.Begin(space->lists, n); entry != nullptr; entry = it.Next()) action(*entry);
        it.End();
    }
}

void RecordHit(SpaceEntry& a, SpaceEntry& b, const HitPair& pair) {
    a.hitCategories.Add(1u << pair.second);
    b.hitCategories.Add(1u << pair.first);
    a.hitAttributes.Add(b.dwAttribute);
    b.hitAttributes.Add(a.dwAttribute);
    const Vector3 away = a.GetPosition() - b.GetPosition();
    a.vPushOut = a.vPushOut + away;
    b.vPushOut = b.vPushOut - away;
    ++a.nPushOutCount;
    ++b.nPushOutCount;
    if (pair.partners) PartnerList::Add(a.partners, b.hOwner);
}

int CheckSpacePairwise(Space* space, void*) {
    for (const HitPair& pair : kHitPairs) {
        EntryIterator ia;
        for (SpaceEntry* a = ia.Begin(space->lists, pair.first); a != nullptr; a = ia.Next()) {
            EntryIterator ib;
            for (SpaceEntry* b = ib.Begin(space->lists, pair.second); b != nullptr; b = ib.Next())
                if (b->Overlaps(*a)) RecordHit(*a, *b, pair);
            ib.End();
        }
        ia.End();
    }
    return 1;
}

// The sweep's hits arrive in the pairwise walk's order, so they are recorded the same way.
int CheckSpace(Space* space, void*) {
    if (!SweepSpace(*space)) return CheckSpacePairwise(space, nullptr);
    for (int n = 0, count = GetSweepHitCount(); n < count; ++n) {
        const SweepHit hit = GetSweepHit(n);
        RecordHit(*hit.first, *hit.second, kHitPairs[hit.pair]);
    }
    return 1;
}

}  // namespace

void SpaceSystem::ClearHitResults() {
    WalkSectorsAndSpaces(*this, [](Space* space, void*) {
        ForEachEntry(space, [](SpaceEntry& entry) { entry.ClearResults(); });
        return 1;
    }, nullptr);
}

void SpaceSystem::HitCheckPass() { WalkSectorsAndSpaces(*this, &CheckSpace, nullptr); }

void SpaceSystem::HitCheckPassPairwise() { WalkSectorsAndSpaces(*this, &CheckSpacePairwise, nullptr); }

void SpaceSystem::ResolveHitResults() {
    WalkSectorsAndSpaces(*this, [](Space* space, void*) {
        ForEachEntry(space, [](SpaceEntry& entry) { entry.ResolveResults(); });
        return 1;
    }, nullptr);
}
