// The space system of a game run: the space tree (a root "Root" split by planes into front and
// back children), the list of sectors, and the current root that new objects attach to. The hit
// pass, the queries that ask the owners of entries, and the searches by name and by point all
// visit the sectors in list order first and then the tree in pre-order (a space, its front
// subtree, its back subtree), except where noted.
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "spacesystem/sectorsystem.h"
#include "spacesystem/space.h"
#include "spacesystem/spaceentry.h"
#include "typesafeprocess/p_system/handle.h"

// Answer 0 to stop a walk.
using SpaceVisitor = int (*)(Space* space, void* argument);

// The category pairs the hit pass tests inside each space, in order; `partners` marks the pairs
// whose first entry collects the second entry's owner in its partner list.
struct HitPair {
    std::int8_t first;
    std::int8_t second;
    bool partners;
};
constexpr int HIT_PAIR_NUM = 35;
inline constexpr HitPair kHitPairs[HIT_PAIR_NUM] = {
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

class SpaceSystem {
public:
    SpaceSystem() = default;
    SpaceSystem(const SpaceSystem&) = delete;
    SpaceSystem& operator=(const SpaceSystem&) = delete;

    // Clears the old tree when it is still alive, creates a new root "Root" in PG, drops the
    // sector list (the sectors stay in PG until it is re-initialised) and makes the root the
    // current root. A tree whose pool was re-initialised since is forgotten, not touched.
    void ResetSpaceSystem();

    // From `from` (the root when null), descends to the leaf containing the point, stores the
    // plane in it and gives it the children base + "_F" and base + "_B". Stops, with nothing
    // changed, when a child name would be longer than SPACE_NAME_SZ. Returns the split leaf.
    Space* SplitSpace(Vector3 point, Vector3 normal, const char* szBaseName, Space* from = nullptr);
    // The leaf of the tree reached by the split planes; null without a root.
    Space* FindLeaf(float x, float y, float z) const;
    // The sector of that name, else the first space of that name in pre-order, else null.
    Space* FindSpace(const char* szName) const;
    // The first sector containing the point, else the tree's leaf there.
    Space* FindSpaceAt(float x, float y, float z) const;
    // Pre-order over the tree; 0 when a visitor answered 0, else 1.
    int WalkSpaces(SpaceVisitor visitor, void* argument) const;
    // Each child of a split space without a slot of its own takes the parent's slot and flag 2,
    // and its subtree is visited; a child with its own slot ends the descent on its side.
    void PropagateHeightFieldSlots();
    // Prints "%s\n" with the name of every sector and every leaf of the tree.
    void DumpSpaces() const;

    // A new sector appended at the end of the list; null (nothing added) when refused.
    Sector* CreateSector(Vector3 vMin, Vector3 vMax, const char* szName);

    // The per-frame hit pass, run in this order by the game's hit-pass task. The check finds the
    // touching pairs of each space by a sweep along one axis; a space too full for the sweep's
    // scratch is walked pair by pair.
    void ClearHitResults();
    void HitCheckPass();
    void ResolveHitResults();
    // The check walking every entry of the first category of each table pair against every entry
    // of the second: the same results as HitCheckPass, which is measured and tested against it.
    void HitCheckPassPairwise();

    // The first entry of the category, sectors first and then every space of the tree, whose
    // owner answers `MsgHitTest` {code, x, y, z} with non-zero; null when none does.
    SpaceEntry* FindAnsweringEntry(float x, float y, float z, int category, int code) const;
    // Collects every category-8 entry of the tree whose owner answers `MsgHitTest` {0, x, y, z},
    // then sends each collected owner `MsgCollect` with `hSender` as its sender; returns 0.
    int SendToEntriesAtPoint(float x, float y, float z, const Handle& hSender) const;
    // Sends `MsgSetVisible` (value) to the owner of every category-6 entry of the tree.
    void SendToCategoryEntries(int value) const;

    Space* GetRoot() const { return pRootSpace_; }
    Sector* GetSectorHead() const { return pSectorHead_; }
    // The space new objects attach to, or (none set) a default space kept for the whole run.
    Space* GetCurrentRoot() const;
    void SetCurrentRoot(Space* space) { pCurrentRoot_ = space; }

private:
    Space* pRootSpace_ = nullptr;
    Handle hRootTask_;             // the root's task: stale once PG was re-initialised
    Sector* pSectorHead_ = nullptr;
    Space* pCurrentRoot_ = nullptr;
};

// Visits the sectors in list order and then the tree in pre-order with the same visitor; 0 when a
// visitor answered 0.
int WalkSectorsAndSpaces(const SpaceSystem& system, SpaceVisitor visitor, void* argument);
