// Collision spheres: a `SpaceEntry` lives in its owner's work record and is attached to one space
// (a tree node or a sector) in the list of its category. The hit pass writes each entry's results
// (categories and attribute words of the partners it touched, the push-out direction and, for
// some category pairs, the partners' task handles); the owner reads them when it runs.
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "system/datastruct/structentrytable2.h"
#include "system/tools/geometry_hit3d.h"
#include "typesafeprocess/p_system/handle.h"

class Space;

// Categories 0 to 13: one list of each per space.
constexpr int SPACE_CATEGORY_NUM = 14;

// A latch of bit sets over frames: what is on now, what was on in the frame before, and what came
// on this frame.
struct HitBits {
    std::uint32_t previous = 0;
    std::uint32_t current = 0;
    std::uint32_t trigger = 0;

    // previous = current, current = 0, trigger = 0.
    void BeginFrame() {
        previous = current;
        current = 0;
        trigger = 0;
    }
    // trigger = the bits of current that were off before.
    void Update() { trigger = current & ~previous; }
    void Set(std::uint32_t bits) { current = bits; }
    void Add(std::uint32_t bits) { current |= bits; }
    void ClearAll() { previous = current = trigger = 0; }
    std::uint32_t IsOn(std::uint32_t mask) const { return current & mask; }
    std::uint32_t IsNew(std::uint32_t mask) const { return trigger & mask; }
};

// One partner of an entry in this frame: the partner's owner task. Records are control blocks of
// PF, so a partner list lasts until the next frame begins.
struct PartnerRecord : StructEntry {
    Handle hTask;
};
using PartnerTable = StructEntryTable2<PartnerRecord, 1>;

// The partner list of an entry, kept in PF control blocks.
struct PartnerList {
    // Adds a record holding the handle; an empty PF control-block pool stops.
    static void Add(PartnerTable& table, const Handle& hTask);
};

struct SpaceEntry : StructEntry {
    // The centre and radius (x, y, z, radius), written by the owner whenever it moves.
    Sphere sphere;
    Handle hOwner;               // the owning task of PG
    Space* pSpace = nullptr;     // null while detached
    std::int32_t nCategory = 0;  // 0 to 13
    std::uint32_t dwAttribute = 0;  // given to every partner of a hit
    HitBits hitCategories;       // bit n: a partner of category n touched the entry
    HitBits hitAttributes;       // the attribute words of the partners, ORed
    PartnerTable partners;       // partner owners, for the pairs that collect them
    Vector3 vPushOut;            // after the pass: the mean of (own centre - partner centre)
    std::int32_t nPushOutCount = 0;  // hits this frame

    SpaceEntry() = default;
    SpaceEntry(const SpaceEntry&) = delete;
    SpaceEntry& operator=(const SpaceEntry&) = delete;
    // Ends the partner table only: the owner detaches the entry before its record goes.
    ~SpaceEntry() = default;

    // Attaches the entry to the space's list of the category with the owner, centre and radius;
    // both hit latches are cleared. Stops when already attached or when the owner is no live task
    // of PG. Returns the list's answer: 0 (and the entry in no list) for a category outside 0 to 13.
    int Attach(Space* space, int category, const Handle& h, float x, float y, float z, float radius);
    // Removes the entry from its list; stops when not attached.
    void Detach();
    // Moves the entry to the same category of another space; stops when not attached.
    void MoveToSpace(Space* space);
    // Moves the entry to list n of its space; stops when not attached. A category outside 0 to 13
    // leaves the entry in no list.
    void SetCategory(int n);

    void SetPosition(float x, float y, float z) {
        sphere.x = x;
        sphere.y = y;
        sphere.z = z;
    }
    Vector3 GetPosition() const { return {sphere.x, sphere.y, sphere.z}; }

    // (r1 + r2)² > squared centre distance: touching spheres do not overlap.
    bool Overlaps(const SpaceEntry& other) const { return sphere.Overlaps(other.sphere); }
    // Squared distance to the centre < r².
    bool ContainsPoint(float x, float y, float z) const { return sphere.ContainsPoint(x, y, z); }

    // The pass's three steps on this entry (inline: the pass runs them on every entry).
    void ClearResults() {
        hitCategories.BeginFrame();
        hitAttributes.BeginFrame();
        partners.Clear();
        vPushOut = Vector3{};
        nPushOutCount = 0;
    }
    void ResolveResults() {
        hitCategories.Update();
        hitAttributes.Update();
        if (nPushOutCount > 0) {
            const float count = static_cast<float>(nPushOutCount);
            vPushOut = {vPushOut.x / count, vPushOut.y / count, vPushOut.z / count};
        }
    }
};
