// A space: one node of the space tree, or the space part of a sector. It holds the collision
// spheres attached to it in 14 category lists; the hit pass pairs entries within one space only.
// A tree node splits into a front and a back child along a plane.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/math3d.h"
#include "spacesystem/spaceentry.h"
#include "system/datastruct/structentrytable2.h"
#include "typesafeprocess/p_system/handle.h"

// Characters of a space name; the field holds one more for the terminating zero.
constexpr std::size_t SPACE_NAME_SZ = 28;

// Values of a space's flags word.
constexpr std::uint32_t SPACE_FLAG_ATR = 1;          // set by the game's "ATR" space command
constexpr std::uint32_t SPACE_FLAG_HEIGHTFIELD = 2;  // the space has a height-field slot of its own
constexpr std::uint32_t SPACE_FLAG_SPLIT = 4;        // the space has a front and a back child

using SpaceEntryTable = StructEntryTable2<SpaceEntry, SPACE_CATEGORY_NUM>;

class Space {
public:
    // An empty space: no name, slot 0, no flags, empty lists, no task, no children.
    Space() { Clear(); }
    Space(const Space&) = delete;
    Space& operator=(const Space&) = delete;
    virtual ~Space() = default;

    // When split, clears both children first (stops when either is missing); then empties the
    // name, slot, flags and all 14 lists and nulls the task handle and both child pointers. The
    // children are unlinked, not destroyed: their memory goes with the pool.
    void Clear();

    bool IsSplit() const { return (dwFlags & SPACE_FLAG_SPLIT) != 0; }
    bool HasHeightFieldSlot() const { return (dwFlags & SPACE_FLAG_HEIGHTFIELD) != 0; }
    // The child on the point's side of the splitting plane: front when
    // (point - split point) · split normal > 0, else back.
    Space* ChildAt(float x, float y, float z) const;

    // Gives the space height-field slot n; the flags word becomes 2 (a split flag is lost).
    void SetHeightFieldSlot(int n);
    // The flags word becomes 1 (a split flag is lost).
    void SetAttributeMode() { dwFlags = SPACE_FLAG_ATR; }
    // ORs bits into the flags word.
    void AddFlags(std::uint32_t bits) { dwFlags |= bits; }
    // Renames the space; a name longer than SPACE_NAME_SZ is reported and refused (false, the
    // old name kept).
    bool ChangeName(const char* szName);

    SpaceEntryTable lists;            // the entries, by category
    Handle hTask;                     // the space's own task (none for a sector's space)
    char szName[SPACE_NAME_SZ + 1];   // "Root", base + "_F", base + "_B", or a sector's name
    std::int32_t nHeightFieldSlot = 0;
    std::uint32_t dwFlags = 0;
    Vector3 vSplitPoint;              // a point on the splitting plane
    Vector3 vSplitNormal;             // the plane's normal; it points to the front
    Space* pSpaceFront_ = nullptr;
    Space* pSpaceBack_ = nullptr;
};

// Stops when the name does not fit a space's name field (more than SPACE_NAME_SZ characters).
void VerifySpaceName(const char* szName);

// A new tree node in PG's memory with its own message-only task at priority 14. Stops when the
// name is longer than SPACE_NAME_SZ or PG's memory is exhausted.
Space* CreateSpace(const char* szName);

// The process of a space's task: 1 and 3 answer 0; 2 destroys the space and answers 0; anything
// else is reported and answered with -1.
Param SpaceTaskProc(Handle self);
