/*
 * Defines the four pool services and links them into one chain. FindTask searches a table by
 * asking each task MsgIsName until one says yes.
 */
#include "orvservice.h"

#include "common/report.h"
#include "typesafeprocess/p_system/object_protocol.h"

PoolService<P0> gServiceP0;
PoolService<P1> gServiceP1;
PoolService<P2> gServiceP2;
PoolService<PG> gServicePG;

template <class Table>
Handle ServiceLink::FindTask(Table& table, const char* name, bool required) {
    Handle hFound;
    typename Table::Iterator it;
    for (auto* entry = it.Begin(table, 0); entry != nullptr; entry = it.Next()) {
        const int reply = MsgIsName.Send(entry->data, name, Handle());
        // -1 is a task that does not know the question (it has reported so), not a yes.
        if (reply != 0 && reply != -1) {
            hFound = entry->data;
            break;
        }
    }
    // The iterator is closed on both paths, after a match's break and at the end of the table.
    it.End();
    // A required name that no task claims stops; an optional one returns the null handle.
    if (hFound.IsNull() && required) VM_VERIFY(0);
    return hFound;
}

// These instantiations let other files call the template defined here with either table kind.
template Handle ServiceLink::FindTask<ServiceTable>(ServiceTable&, const char*, bool);
template Handle ServiceLink::FindTask<SubTaskTable>(SubTaskTable&, const char*, bool);

void ChainServices() {
    gServiceP0.Clear();
    gServiceP1.Clear();
    gServiceP2.Clear();
    gServicePG.Clear();
    gServiceP0.SetNext(&gServiceP1);
    gServiceP1.SetNext(&gServiceP2);
    gServiceP2.SetNext(&gServicePG);
}
