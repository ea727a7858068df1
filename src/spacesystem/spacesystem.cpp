#include "spacesystem/spacesystem.h"

#include <cstdio>
#include <cstring>

#include "common/report.h"
#include "platform/debug_output.h"
#include "typesafeprocess/p_system/pools.h"

// Descents (the leaf under a point, the slot propagation, clearing) follow the split flag; walks
// follow the child pointers, so a space whose flags word was replaced after its split still has
// its children's entries tested and found.
namespace {

int WalkTree(Space* space, SpaceVisitor visitor, void* argument) {
    if (space == nullptr) return 1;
    if (visitor(space, argument) == 0) return 0;
    if (WalkTree(space->pSpaceFront_, visitor, argument) == 0) return 0;
    return WalkTree(space->pSpaceBack_, visitor, argument);
}

// The leaf under the point, from `space` down along the split flags (a split space without the
// child gives itself).
Space* DescendToLeaf(Space* space, float x, float y, float z) {
    while (space->IsSplit()) {
        Space* child = space->ChildAt(x, y, z);
        if (child == nullptr) break;
        space = child;
    }
    return space;
}

void PropagateFrom(Space* space) {
    if (!space->IsSplit()) return;
    for (Space* child : {space->pSpaceFront_, space->pSpaceBack_}) {
        if (child == nullptr || child->HasHeightFieldSlot()) continue;
        child->nHeightFieldSlot = space->nHeightFieldSlot;
        child->dwFlags |= SPACE_FLAG_HEIGHTFIELD;
        PropagateFrom(child);
    }
}

// The child name base + suffix; a base too long for the field gives a name that is too long too.
struct ChildName {
    char text[SPACE_NAME_SZ + 3];
    ChildName(const char* base, const char* suffix) { std::snprintf(text, sizeof(text), "%s%s", base, suffix); }
};

}  // namespace

void SpaceSystem::ResetSpaceSystem() {
    if (pRootSpace_ != nullptr && PG::EnableTaskHandle(hRootTask_)) {
        VM_VERIFY(pRootSpace_);
        pRootSpace_->Clear();
    }
    pRootSpace_ = CreateSpace("Root");
    hRootTask_ = pRootSpace_->hTask;
    pSectorHead_ = nullptr;
    pCurrentRoot_ = pRootSpace_;
}

Space* SpaceSystem::SplitSpace(Vector3 point, Vector3 normal, const char* szBaseName, Space* from) {
    Space* leaf = from != nullptr ? from : pRootSpace_;
    VM_VERIFY(leaf);
    leaf = DescendToLeaf(leaf, point.x, point.y, point.z);
    // Both names are checked before anything changes, so a refused split leaves the leaf whole.
    const ChildName front(szBaseName, "_F"), back(szBaseName, "_B");
    VerifySpaceName(front.text);
    VerifySpaceName(back.text);
    Space* pFront = CreateSpace(front.text);
    Space* pBack = CreateSpace(back.text);
    leaf->vSplitPoint = point;
    leaf->vSplitNormal = normal;
    leaf->dwFlags |= SPACE_FLAG_SPLIT;
    leaf->pSpaceFront_ = pFront;
    leaf->pSpaceBack_ = pBack;
    return leaf;
}

Space* SpaceSystem::FindLeaf(float x, float y, float z) const {
    return pRootSpace_ != nullptr ? DescendToLeaf(pRootSpace_, x, y, z) : nullptr;
}

Space* SpaceSystem::FindSpace(const char* szName) const {
    if (Sector* sector = FindSectorByName(pSectorHead_, szName)) return &sector->space;
    struct Search {
        const char* name;
        Space* found;
    } search{szName, nullptr};
    WalkTree(
        pRootSpace_,
        [](Space* space, void* argument) {
            auto* s = static_cast<Search*>(argument);
            if (std::strcmp(space->szName, s->name) != 0) return 1;
            s->found = space;
            return 0;
        },
        &search);
    return search.found;
}

Space* SpaceSystem::FindSpaceAt(float x, float y, float z) const {
    if (Sector* sector = FindSectorAt(pSectorHead_, x, y, z)) return &sector->space;
    return FindLeaf(x, y, z);
}

int SpaceSystem::WalkSpaces(SpaceVisitor visitor, void* argument) const {
    return WalkTree(pRootSpace_, visitor, argument);
}

void SpaceSystem::PropagateHeightFieldSlots() {
    if (pRootSpace_ != nullptr) PropagateFrom(pRootSpace_);
}

void SpaceSystem::DumpSpaces() const {
    for (Sector* sector = pSectorHead_; sector != nullptr; sector = sector->next)
        DebugPrintf("%s\n", sector->space.szName);
    WalkTree(
        pRootSpace_,
        [](Space* space, void*) {
            if (!space->IsSplit()) DebugPrintf("%s\n", space->szName);
            return 1;
        },
        nullptr);
}

Sector* SpaceSystem::CreateSector(Vector3 vMin, Vector3 vMax, const char* szName) {
    Sector* sector = ::CreateSector(vMin, vMax, szName);
    if (sector == nullptr) return nullptr;
    if (pSectorHead_ == nullptr) {
        pSectorHead_ = sector;
    } else {
        Sector* last = pSectorHead_;
        while (last->next != nullptr) last = last->next;
        last->next = sector;
    }
    return sector;
}

Space* SpaceSystem::GetCurrentRoot() const {
    if (pCurrentRoot_ != nullptr) return pCurrentRoot_;
    static Space defaultSpace;
    return &defaultSpace;
}

int WalkSectorsAndSpaces(const SpaceSystem& system, SpaceVisitor visitor, void* argument) {
    for (Sector* sector = system.GetSectorHead(); sector != nullptr; sector = sector->next)
        if (visitor(&sector->space, argument) == 0) return 0;
    return system.WalkSpaces(visitor, argument);
}
