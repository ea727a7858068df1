/*
 * Walks this service's table of links and passes the same broadcast or lookup on to the next
 * service where one is set. A broadcast reaches the next service before this one's own tasks. A
 * lookup asks this service's linked tasks first, stops at the first hit and asks the next service
 * only on a miss.
 */
#include "typesafeprocess/p_system/typesafeprocessservice.h"

#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/task.h"

void TypeSafeProcessService::ResetSubTaskLists() {
    ServiceTable::Iterator it;
    for (ServiceLink* link = it.Begin(table_, 0); link != nullptr; link = it.Next()) link->Reset();
    it.End();
}

void TypeSafeProcessService::SendToOwn(Param type, Param param) {
    ServiceTable::Iterator it;
    for (ServiceLink* link = it.Begin(table_, 0); link != nullptr; link = it.Next())
        SendTaskMessage(link->GetTask(), type, param, Handle());
    it.End();
}

void TypeSafeProcessService::BroadcastChain(Param type, Param param) {
    // The later services in the chain get the message before this service's own tasks.
    if (next_ != nullptr) next_->Broadcast(type, param);
    SendToOwn(type, param);
}

ScriptVariable* TypeSafeProcessService::FindFlagChain(const char* name) {
    ScriptVariable* pFlag = nullptr;
    ServiceTable::Iterator it;
    // The loop ends at the first task whose answer is a flag. A task that does not know the kind
    // replies -1, which TypedMessage turns into null, so the walk goes on.
    for (ServiceLink* link = it.Begin(table_, 0); link != nullptr && pFlag == nullptr; link = it.Next())
        pFlag = MsgFindFlag.Send(link->GetTask(), name, Handle());
    it.End();
    if (pFlag == nullptr && next_ != nullptr) pFlag = next_->FindFlag(name);
    return pFlag;
}

ScriptCommand* TypeSafeProcessService::FindCommandChain(ScriptCommandRecord& record) {
    ScriptCommand* pCommand = nullptr;
    ServiceTable::Iterator it;
    for (ServiceLink* link = it.Begin(table_, 0); link != nullptr && pCommand == nullptr; link = it.Next())
        pCommand = MsgFindCommand.Send(link->GetTask(), &record, Handle());
    it.End();
    if (pCommand == nullptr && next_ != nullptr) pCommand = next_->FindCommand(record);
    return pCommand;
}

Handle TypeSafeProcessService::FindTaskChain(const char* name, bool required) {
    Handle hTask = ServiceLink::FindTask(table_, name, false);
    if (hTask.IsNull() && next_ != nullptr) hTask = next_->FindTask(name, false);
    // A required lookup stops the program only when both this table and the chain miss; otherwise
    // a null handle is returned.
    if (hTask.IsNull() && required) VM_STOP("");  // a task the caller cannot do without
    return hTask;
}

Handle TypeSafeProcessService::FindSubTaskChain(const char* name, bool required) {
    Handle hTask;
    ServiceTable::Iterator it;
    for (ServiceLink* link = it.Begin(table_, 0); link != nullptr && hTask.IsNull(); link = it.Next())
        hTask = ServiceLink::FindTask(link->subTasks, name, false);
    it.End();
    if (hTask.IsNull() && next_ != nullptr) hTask = next_->FindSubTask(name, false);
    if (hTask.IsNull() && required) VM_STOP("");  // a sub-task the caller cannot do without
    return hTask;
}
