// Sectors: named axis-aligned boxes that work as spaces of their own beside the space tree. They
// have the 14 category lists, name, height-field slot and flags of a space, form one list in the
// space system, and are visited before the tree by the hit pass, the name search, the answering-
// entry query, the dump and the ground query.
#pragma once

#include "common/math3d.h"
#include "spacesystem/space.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

struct Sector {
    Space space;               // first member: lists, name, slot and flags (never split)
    Sector* next = nullptr;    // the next sector of the list
    Vector3 vMin;              // box minimum
    Vector3 vMax;              // box maximum
    Handle hTask_;             // the sector's own message-only task in PG

    // min ≤ coordinate ≤ max on all three axes: the faces belong to the box.
    bool Contains(float x, float y, float z) const;
    // Kills the task of this sector and of every sector after it, the following sectors first
    // (each kill destroys its sector); a handle that is no longer live is reported.
    void KillChain();
};

// A new sector in PG's memory with its own task at priority 14, the box and the name, slot 0,
// next null. A name longer than SPACE_NAME_SZ is reported and refused (null). Stops when PG's
// memory is exhausted.
Sector* CreateSector(Vector3 vMin, Vector3 vMax, const char* szName);

// The process of a sector's task: 1 and 3 answer 0; 2 destroys the sector and answers 0; anything
// else is reported and answered with -1.
Param SectorTaskProc(Handle self);

// The first sector of the list from `head` that contains the point, else null.
Sector* FindSectorAt(Sector* head, float x, float y, float z);
// The first sector of the list whose name equals the name, else null.
Sector* FindSectorByName(Sector* head, const char* szName);

// Answer 0 to stop a walk.
using SectorVisitor = int (*)(Sector* sector, void* argument);
// Calls the visitor for each sector in list order: 0 when the list is empty or a visitor answered
// 0, 1 after a complete walk.
int WalkSectors(Sector* head, SectorVisitor visitor, void* argument);
