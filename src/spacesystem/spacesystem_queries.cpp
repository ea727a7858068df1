// Queries that ask the owners of entries themselves, with `MsgHitTest`, and the messages the
// space system sends to owners.
#include "spacesystem/spacesystem.h"

#include "typesafeprocess/p_system/ccbclass.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"
#include "typesafeprocess/p_system/structentrytable.h"

namespace {

using EntryIterator = SpaceEntryTable::Iterator;

// The collection of a point query: owners' handles in PF control blocks, until the next frame.
using PointQueryEntry = StructDataEntry<Handle>;
using PointQueryTable = StructEntryTable<PointQueryEntry, 1>;

// The probe goes unchanged to every owner asked. `found` stays null until an owner answers, and
// AskSpace sets it.
struct AnswerSearch {
    HitTestParam probe;
    int category;
    SpaceEntry* found;
};

// Only the list of the searched category is asked. Because `found` is shared, the first answer in
// walk order wins.
int AskSpace(Space* space, void* argument) {
    auto* search = static_cast<AnswerSearch*>(argument);
    EntryIterator it;
    for (SpaceEntry* entry = it.Begin(space->lists, search->category); entry != nullptr; entry = it.Next()) {
        if (MsgHitTest.Send(entry->hOwner, &search->probe, Handle()) != 0) {
            search->found = entry;
            break;
        }
    }
    // This runs after the break as well, so the list is closed before the walk moves on.
    it.End();
    // Answering 0 stops WalkSectorsAndSpaces, so no later sector or space is asked once an entry
    // is found.
    return search->found == nullptr ? 1 : 0;
}

// `table` belongs to the caller, SendToEntriesAtPoint, which sends the messages after the walk.
struct PointCollection {
    HitTestParam probe;
    PointQueryTable* table;
};

// Answering owners are only recorded here, and it answers 1 so every space of the tree is visited.
// Sectors are not visited, since the caller uses WalkSpaces.
int CollectInSpace(Space* space, void* argument) {
    auto* collection = static_cast<PointCollection*>(argument);
    EntryIterator it;
    for (SpaceEntry* entry = it.Begin(space->lists, 8); entry != nullptr; entry = it.Next()) {
        if (MsgHitTest.Send(entry->hOwner, &collection->probe, Handle()) == 0) continue;
        // Each answering owner takes one PF control block.
        auto* pCcb = CcbClass<PointQueryEntry, PF>::Create();  // reports an empty pool
        VM_VERIFY(pCcb);
        PointQueryEntry* record = pCcb->GetWork(Handle());
        record->data = entry->hOwner;
        collection->table->Add(record, 0);
    }
    it.End();
    return 1;
}

}  // namespace

// A category outside the lists returns null without asking any owner.
SpaceEntry* SpaceSystem::FindAnsweringEntry(float x, float y, float z, int category, int code) const {
    if (category < 0 || category >= SPACE_CATEGORY_NUM) return nullptr;
    AnswerSearch search{{code, x, y, z}, category, nullptr};
    WalkSectorsAndSpaces(*this, &AskSpace, &search);
    return search.found;
}

// The return value is 0 whatever was found, including when nothing was collected.
int SpaceSystem::SendToEntriesAtPoint(float x, float y, float z, const Handle& hSender) const {
    PointQueryTable table;
    PointCollection collection{{0, x, y, z}, &table};
    WalkSpaces(&CollectInSpace, &collection);
    // Every space list is closed now: a collected owner may detach its entry.
    PointQueryTable::Iterator it;
    for (Handle* hOwner = it.FirstData(table); hOwner != nullptr; hOwner = it.NextData()) MsgCollect.Send(*hOwner, hSender);
    it.End();
    return 0;
}

// SpaceVisitor is a plain function pointer, so the lambda cannot capture; `value` reaches it
// through the argument pointer.
void SpaceSystem::SendToCategoryEntries(int value) const {
    WalkSpaces(
        [](Space* space, void* argument) {
            const int value = *static_cast<int*>(argument);
            EntryIterator it;
            for (SpaceEntry* entry = it.Begin(space->lists, 6); entry != nullptr; entry = it.Next())
                MsgSetVisible.Send(entry->hOwner, value, Handle());
            it.End();
            return 1;
        },
        &value);
}
