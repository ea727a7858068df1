/*
 * Links and unlinks collision entries in their space's category lists and keeps each entry's space
 * pointer and category in step with the list it is in; partner records come from PF's
 * control-block pool.
 */
#include "spacesystem/spaceentry.h"

#include <cstddef>

#include "common/report.h"
#include "spacesystem/space.h"
#include "typesafeprocess/p_system/ccbclass.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

bool IsCategory(int n) { return n >= 0 && n < SPACE_CATEGORY_NUM; }

// Links the entry into list n of the space; a category outside 0 to 13 links nothing and gives 0.
int LinkEntry(Space* space, SpaceEntry* entry, int n) {
    // The range check here means the table is never asked for a list outside 0 to 13.
    if (!IsCategory(n)) return 0;
    return space->lists.Add(entry, n);
}

}  // namespace

void PartnerList::Add(PartnerTable& table, const Handle& hTask) {
    auto* pCcb = CcbClass<PartnerRecord, PF>::Create();  // reports an empty pool
    VM_VERIFY(pCcb);
    PartnerRecord* record = pCcb->GetWork(Handle());
    record->hTask = hTask;
    // Every record goes into the table's single list, number 0.
    table.Add(record, 0);
}

int SpaceEntry::Attach(Space* space, int category, const Handle& h, float x, float y, float z, float radius) {
    VM_VERIFY(NULL==pSpace);
    VM_VERIFY(PG::EnableTaskHandle(h));
    pSpace = space;
    nCategory = category;
    hOwner = h;
    sphere.Set(x, y, z, radius);
    hitCategories.ClearAll();
    hitAttributes.ClearAll();
    return LinkEntry(space, this, category);
}

void SpaceEntry::Detach() {
    VM_VERIFY(pSpace);
    pSpace->lists.Remove(this);
    hOwner.Clear();
    pSpace = nullptr;
}

void SpaceEntry::MoveToSpace(Space* space) {
    VM_VERIFY(pSpace);
    pSpace->lists.Remove(this);
    pSpace = space;
    LinkEntry(space, this, nCategory);
}

void SpaceEntry::SetCategory(int n) {
    VM_VERIFY(pSpace);
    pSpace->lists.Remove(this);
    // The category is stored even when it is out of range, so a later MoveToSpace also links
    // nothing until a valid category is set.
    LinkEntry(pSpace, this, n);
    nCategory = n;
}
