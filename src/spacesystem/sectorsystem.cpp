#include "spacesystem/sectorsystem.h"

#include <string.h>

#include <cstring>

#include "common/report.h"
#include "spacesystem/holder_task.h"
#include "typesafeprocess/p_system/pcbclass.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

// A sector's space part alone (14 list heads of two pointers each) is larger than a PG control
// block's work area on 64-bit, so sectors are blocks of PG's memory.
using SectorHolder = PcbClass<Sector, PG>;

}  // namespace

bool Sector::Contains(float x, float y, float z) const {
    return vMin.x <= x && x <= vMax.x && vMin.y <= y && y <= vMax.y && vMin.z <= z && z <= vMax.z;
}

Sector* CreateSector(Vector3 vMin, Vector3 vMax, const char* szName) {
    VM_ASSERT(strlen(szName)<=SPACE_NAME_SZ);
    if (strlen(szName) > SPACE_NAME_SZ) return nullptr;
    SectorHolder* pPcb = SectorHolder::Create();  // reports exhausted memory
    VM_VERIFY(pPcb);
    Sector* sector = pPcb->GetWork(Handle());
    sector->hTask_ = PG::CreateTask(&SectorTaskProc, 14, pPcb);
    sector->vMin = vMin;
    sector->vMax = vMax;
    std::memcpy(sector->space.szName, szName, std::strlen(szName));
    sector->space.nHeightFieldSlot = 0;
    sector->next = nullptr;
    return sector;
}

Param SectorTaskProc(Handle self) { return HolderTaskProc<SectorHolder>(self); }

Sector* FindSectorAt(Sector* head, float x, float y, float z) {
    for (Sector* sector = head; sector != nullptr; sector = sector->next)
        if (sector->Contains(x, y, z)) return sector;
    return nullptr;
}

Sector* FindSectorByName(Sector* head, const char* szName) {
    for (Sector* sector = head; sector != nullptr; sector = sector->next)
        if (std::strcmp(sector->space.szName, szName) == 0) return sector;
    return nullptr;
}

int WalkSectors(Sector* head, SectorVisitor visitor, void* argument) {
    if (head == nullptr) return 0;
    for (Sector* sector = head; sector != nullptr; sector = sector->next)
        if (visitor(sector, argument) == 0) return 0;
    return 1;
}

void Sector::KillChain() {
    if (next != nullptr) next->KillChain();
    VM_ASSERT(PG::EnableTaskHandle(hTask_));
    // The kill destroys this sector (message 2): the handle is cleared before it.
    const Handle hTask = hTask_;
    hTask_.Clear();
    PG::KillTask(hTask);
}
