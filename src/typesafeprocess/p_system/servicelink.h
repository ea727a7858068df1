// The registration record of a resident task with a pool's service, and the sub-task lists that
// hang from it.
//
// A `ServiceLink` is a static record owned by whoever registers the task (start-up); the service's
// registration table only links it. Its sub-task list holds entries {two links, task handle} that
// are the first fields of their owners' work records (named overlays, named game objects), so the
// list owns none of them; it is emptied whenever the service's pool is (re-)initialised, because
// those owners live in that pool.
#pragma once

#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/structentrytable.h"

// An entry of a sub-task list: two links and the sub-task's handle (in `data`).
using SubTaskEntry = StructDataEntry<Handle>;
using SubTaskTable = StructEntryTable<SubTaskEntry, 1>;

struct ServiceLink : StructDataEntry<Handle> {  // `data`: the registered task; null until registered
    SubTaskTable subTasks;

    ServiceLink() = default;
    ServiceLink(const ServiceLink&) = delete;
    ServiceLink& operator=(const ServiceLink&) = delete;

    Handle GetTask() const { return data; }
    // Empties this link's sub-task list.
    void Reset() { subTasks.Clear(); }

    // Walks one table (a service's registration table or a sub-task list) oldest entry first and
    // asks each entry's task with `MsgIsName`; the handle of the first that answers yes, else null.
    // With `required` set, finding none stops the program (the assertion `0`). Defined with the
    // program's lookups (orvservice.cpp) for the two table types.
    template <class Table>
    static Handle FindTask(Table& table, const char* name, bool required);
};

using ServiceTable = StructEntryTable<ServiceLink, 1>;
