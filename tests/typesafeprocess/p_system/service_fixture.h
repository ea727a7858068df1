// Test support: the task system started through the four chained services as start-up does it,
// stand-ins for the resident tasks (which their modules build later) and for named game objects.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "orvservice.h"
#include "support/task_system_start.h"
#include "system/script/script_command_record.h"
#include "typesafeprocess/p_system/ccbclass.h"
#include "typesafeprocess/p_system/namebuffer.h"
#include "typesafeprocess/p_system/object_protocol.h"

// The services cleared, chained P0 -> P1 -> P2 -> PG and initialised on P0 with gMCB.
inline void StartServiceChain() {
    ChainServices();
    gServiceP0.Initialize(gMCB);
}

// What a stand-in resident task answers, and where it writes what it hears.
struct Resident {
    std::string name;
    std::string commandWord;           // the head its command answers, "" for none
    ScriptCommand* command = nullptr;
    std::string flagName;              // the variable name it answers, "" for none
    ScriptVariable* flag = nullptr;
    bool answersLookups = true;        // false: a faulty task that knows no lookup kind
    std::vector<std::string>* trace = nullptr;
};

// The process of every stand-in resident: traces "name:10", "name:20", "name:IsName",
// "name:FindCommand", "name:FindFlag" and answers like a resident task.
inline Param ResidentProc(Handle self) {
    TaskRecord* task = RESTCB::GetTask(self);
    const TaskMessage message = task->message;
    Resident* resident = static_cast<Resident*>(task->pUser);
    const Param type = message.GetType();
    auto trace = [&](const std::string& what) { resident->trace->push_back(resident->name + ":" + what); };
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY || type == TASKMSG_FRAME) return 0;
    if (type == TASKMSG_RESET || type == SERVICEMSG_FINALIZE) {
        trace(std::to_string(type));
        return 0;
    }
    if (resident->answersLookups) {
        if (type == MsgIsName.GetId()) {
            trace("IsName");
            return MsgIsName.ToParam(resident->name == MsgIsName.FromParam(message) ? 1 : 0);
        }
        if (type == MsgFindCommand.GetId()) {
            trace("FindCommand");
            const ScriptCommandRecord* record = MsgFindCommand.FromParam(message);
            return MsgFindCommand.ToParam(resident->commandWord == record->head ? resident->command : nullptr);
        }
        if (type == MsgFindFlag.GetId()) {
            trace("FindFlag");
            return MsgFindFlag.ToParam(resident->flagName == MsgFindFlag.FromParam(message) ? resident->flag : nullptr);
        }
    }
    trace("?");
    VM_ASSERT(!"Invalid State");
    return -1;
}

// A named game object: its work record begins with its sub-task entry, in a control block of PG.
struct StandInObject {
    SubTaskEntry entry;
    NameBuffer name;
};
using StandInHolder = CcbClass<StandInObject, PG>;

inline Param StandInObjectProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    if (message.GetType() == MsgIsName.GetId()) {
        auto* holder = static_cast<StandInHolder*>(PG::GetTaskParam(self));
        return std::strcmp(holder->GetWork(self)->name.szName, MsgIsName.FromParam(message)) == 0 ? 1 : 0;
    }
    return 0;
}

class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartOuterPools();
        StartServiceChain();
    }
    void TearDown() override {
        gServiceP0.Clear();
        gServiceP1.Clear();
        gServiceP2.Clear();
        gServicePG.Clear();
        StopTaskSystem();
    }

    // A stand-in resident task in P0 at priority 14, registered with the service; its link.
    ServiceLink& Register(TypeSafeProcessService& service, const std::string& name) {
        residents.push_back(Resident{name, "", nullptr, "", nullptr, true, &trace});
        links.emplace_back();
        const Handle hTask = P0::CreateTask(&ResidentProc, 14, &residents.back());
        service.GetRegistrationTable().AddEntry(links.back(), hTask);
        return links.back();
    }
    Resident& ResidentOf(const ServiceLink& link) { return *static_cast<Resident*>(P0::GetTaskParam(link.GetTask())); }

    // A named game object in PG listed under the link.
    Handle AddGameObject(ServiceLink& link, const char* name) {
        StandInHolder* holder = StandInHolder::Create();
        const Handle hTask = PG::CreateTask(&StandInObjectProc, 14, holder);
        StandInObject* work = holder->GetWork(hTask);
        std::strncpy(work->name.szName, name, NameBuffer::NAME_BUFFER_SIZE - 1);
        link.subTasks.AddEntry(work->entry, hTask);
        return hTask;
    }
    // A sub-task of P0 (an overlay) listed under the link; its entry lives in the fixture.
    Handle AddOverlay(ServiceLink& link, const std::string& name) {
        residents.push_back(Resident{name, "", nullptr, "", nullptr, true, &trace});
        overlayEntries.emplace_back();
        const Handle hTask = P0::CreateTask(&ResidentProc, 14, &residents.back());
        link.subTasks.AddEntry(overlayEntries.back(), hTask);
        return hTask;
    }

    std::string TakeTrace() {
        std::string text;
        for (const std::string& entry : trace) text += (text.empty() ? "" : " ") + entry;
        trace.clear();
        return text;
    }

    std::vector<std::string> trace;
    std::deque<Resident> residents;  // stable addresses for the tasks' user pointers
    std::deque<ServiceLink> links;
    std::deque<SubTaskEntry> overlayEntries;
};
