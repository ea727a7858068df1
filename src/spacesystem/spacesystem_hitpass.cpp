// The per-frame hit pass: clear last frame's results, test the category pairs inside each space,
// average the push-out directions. Nothing is sent to the owners; they read their entries.
#include "spacesystem/spacesystem.h"

const HitPair kHitPairs[HIT_PAIR_NUM] = {
    {0, 1, false},  {0, 2, false},  {0, 3, false},  {0, 4, false},  {0, 5, false},   // the player's body
    {0, 7, false},  {0, 6, false},                                                   // ... monsters, holes
    {7, 12, false}, {7, 4, false},  {7, 2, false},  {7, 3, false},                   // monsters
    {1, 5, false},                                                                   // people and items
    {10, 0, false}, {10, 12, false}, {10, 4, false},                                 // monster shots
    {9, 2, false},  {9, 3, false},  {9, 4, false},  {9, 5, false},  {9, 7, false},  {9, 1, false},  // the player's shot
    {11, 0, false}, {11, 2, false}, {11, 4, false}, {11, 5, false}, {11, 7, false},  // effects
    {2, 5, false},                                                                   // liftables and items
    {13, 7, true},  {13, 1, true},  {13, 10, false},                                 // lock-on spheres
    {13, 2, false}, {13, 3, false}, {13, 4, false}, {13, 5, false}, {13, 6, false},
};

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

int CheckSpace(Space* space, void*) {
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

}  // namespace

void SpaceSystem::ClearHitResults() {
    WalkSectorsAndSpaces(*this, [](Space* space, void*) {
        ForEachEntry(space, [](SpaceEntry& entry) { entry.ClearResults(); });
        return 1;
    }, nullptr);
}

void SpaceSystem::HitCheckPass() { WalkSectorsAndSpaces(*this, &CheckSpace, nullptr); }

void SpaceSystem::ResolveHitResults() {
    WalkSectorsAndSpaces(*this, [](Space* space, void*) {
        ForEachEntry(space, [](SpaceEntry& entry) { entry.ResolveResults(); });
        return 1;
    }, nullptr);
}
