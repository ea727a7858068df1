/*
 * Gives tree nodes their state changes and their creation in PG's memory, each node paired with a
 * message-only task whose destroy message frees it.
 */
#include "spacesystem/space.h"

#include <string.h>

#include <cstring>

#include "common/report.h"
#include "spacesystem/holder_task.h"
#include "system/tools/geometry_vector.h"
#include "typesafeprocess/p_system/pcbclass.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

using SpaceHolder = PcbClass<Space, PG>;

}  // namespace

void Space::Clear() {
    // Only the split flag leads into the children; without it, they are unlinked below without
    // being cleared.
    if (IsSplit()) {
        VM_VERIFY(pSpaceFront_);
        VM_VERIFY(pSpaceBack_);
        pSpaceFront_->Clear();
        pSpaceBack_->Clear();
    }
    std::memset(szName, 0, sizeof(szName));
    nHeightFieldSlot = 0;
    dwFlags = 0;
    lists.Clear();
    hTask.Clear();
    pSpaceFront_ = nullptr;
    pSpaceBack_ = nullptr;
}

Space* Space::ChildAt(float x, float y, float z) const {
    const Vector3 offset = Vector3{x, y, z} - vSplitPoint;
    // A point on the plane itself (dot product 0) goes to the back child.
    return Dot3(offset, vSplitNormal) > 0.0f ? pSpaceFront_ : pSpaceBack_;
}

void Space::SetHeightFieldSlot(int n) {
    nHeightFieldSlot = n;
    dwFlags = SPACE_FLAG_HEIGHTFIELD;
}

bool Space::ChangeName(const char* szName) {
    VM_ASSERT(strlen(szName)<=SPACE_NAME_SZ);
    // The check comes before the memset, so a refusal leaves the old name as it was; the memset
    // then zero-fills, so a shorter new name is still terminated.
    if (strlen(szName) > SPACE_NAME_SZ) return false;
    std::memset(this->szName, 0, sizeof(this->szName));
    std::memcpy(this->szName, szName, std::strlen(szName));
    return true;
}

void VerifySpaceName(const char* szName) { VM_VERIFY(strlen(szName)<=SPACE_NAME_SZ); }

Space* CreateSpace(const char* szName) {
    VerifySpaceName(szName);
    SpaceHolder* pPcb = SpaceHolder::Create();  // reports exhausted memory
    VM_VERIFY(pPcb);
    Space* space = pPcb->GetWork(Handle());
    // The task is given the holder block rather than the space, so its destroy message frees the
    // whole block.
    space->hTask = PG::CreateTask(&SpaceTaskProc, 14, pPcb);
    std::memcpy(space->szName, szName, std::strlen(szName));
    return space;
}

Param SpaceTaskProc(Handle self) { return HolderTaskProc<SpaceHolder>(self); }
