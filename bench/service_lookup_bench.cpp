// The services' lookups are chains of synchronous messages: a script line that the last resident
// task of PG owns is asked of all twenty registered tasks, and a game object found by name asks
// every object registered before it. A script-text resource costs a task, a 100 KB block of its
// pool's memory and the zeroing of it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "orvservice.h"
#include "system/resource/script_resource.h"
#include "system/script/script_command_record.h"
#include "typesafeprocess/p_system/ccbclass.h"
#include "typesafeprocess/p_system/namebuffer.h"
#include "typesafeprocess/p_system/object_protocol.h"

namespace {

// A resident task's name and command word, kept as its user pointer.
struct BenchResident {
    char name[16];
    char command[16];
};

Param BenchResidentProc(Handle self) {
    TaskRecord* task = RESTCB::GetTask(self);
    const TaskMessage message = task->message;
    const BenchResident* resident = static_cast<const BenchResident*>(task->pUser);
    if (message.type == MsgIsName.GetId()) return std::strcmp(resident->name, MsgIsName.FromParam(message)) == 0;
    if (message.type == MsgFindCommand.GetId()) {
        const bool mine = std::strcmp(resident->command, MsgFindCommand.FromParam(message)->head) == 0;
        return MsgFindCommand.ToParam(mine ? reinterpret_cast<ScriptCommand*>(task->pUser) : nullptr);
    }
    return 0;
}

struct BenchObject {
    SubTaskEntry entry;
    NameBuffer name;
};
using BenchObjectHolder = CcbClass<BenchObject, PG>;

Param BenchObjectProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    if (message.type != MsgIsName.GetId()) return 0;
    auto* holder = static_cast<BenchObjectHolder*>(PG::GetTaskParam(self));
    return std::strcmp(holder->GetWork(self)->name.szName, MsgIsName.FromParam(message)) == 0;
}

// The task system through the services, with the start-up registrations: six tasks with P0,
// five with P1, none with P2, nine with PG.
struct BenchServices {
    BenchResident residents[20];
    ServiceLink links[20];

    BenchServices() {
        InitGlobalMcb();
        ResetMagicCounter();
        RESTCB::DiscardInstance();
        RESTCB::Create(gMCB);
        PSys::Create(gMCB);
        PF::Create(gMCB);
        TypeSafeProcessService* services[] = {&gServiceP0, &gServiceP1, &gServiceP2, &gServicePG};
        for (TypeSafeProcessService* service : services) service->Clear();
        gServiceP0.SetNext(&gServiceP1);
        gServiceP1.SetNext(&gServiceP2);
        gServiceP2.SetNext(&gServicePG);
        gServiceP0.Initialize(gMCB);
        for (int i = 0; i < 20; ++i) {
            std::snprintf(residents[i].name, sizeof residents[i].name, "TASK%02d", i);
            std::snprintf(residents[i].command, sizeof residents[i].command, "@CMD%02d", i);
            TypeSafeProcessService& service = i < 6 ? static_cast<TypeSafeProcessService&>(gServiceP0)
                                              : i < 11 ? static_cast<TypeSafeProcessService&>(gServiceP1)
                                                       : static_cast<TypeSafeProcessService&>(gServicePG);
            service.GetRegistrationTable().AddEntry(links[i], P0::CreateTask(&BenchResidentProc, 14, &residents[i]));
        }
    }
    ~BenchServices() {
        TypeSafeProcessService* services[] = {&gServiceP0, &gServiceP1, &gServiceP2, &gServicePG};
        for (TypeSafeProcessService* service : services) service->Clear();
    }
    // n named game objects under the first PG registration.
    void AddObjects(int n) {
        for (int i = 0; i < n; ++i) {
            BenchObjectHolder* holder = BenchObjectHolder::Create();
            const Handle hTask = PG::CreateTask(&BenchObjectProc, 14, holder);
            BenchObject* work = holder->GetWork(hTask);
            std::snprintf(work->name.szName, sizeof work->name.szName, "OBJ%03d", i);
            links[11].subTasks.AddEntry(work->entry, hTask);
        }
    }
};

void BM_FindCommandOfTheLastResident(benchmark::State& state) {
    BenchServices services;
    ScriptCommandRecord line;
    ClearScriptCommandRecord(line);
    std::strcpy(line.head, "@CMD19");
    for (auto _ : state) benchmark::DoNotOptimize(gServiceP0.FindCommand(line));
}
BENCHMARK(BM_FindCommandOfTheLastResident);

void BM_FindTaskOfTheLastResident(benchmark::State& state) {
    BenchServices services;
    for (auto _ : state) benchmark::DoNotOptimize(gServiceP0.FindTask("TASK19", true));
}
BENCHMARK(BM_FindTaskOfTheLastResident);

void BM_FindSubTaskOfTheLastGameObject(benchmark::State& state) {
    BenchServices services;
    const int count = static_cast<int>(state.range(0));
    services.AddObjects(count);
    char name[NameBuffer::NAME_BUFFER_SIZE];
    std::snprintf(name, sizeof name, "OBJ%03d", count - 1);
    for (auto _ : state) benchmark::DoNotOptimize(gServiceP0.FindSubTask(name, true));
}
BENCHMARK(BM_FindSubTaskOfTheLastGameObject)->Arg(10)->Arg(100)->Arg(250);

void BM_ScriptTextCreateAndRelease(benchmark::State& state) {
    BenchServices services;
    for (auto _ : state) {
        const ScriptTextServiceP1::ResourceHandle hScript = ScriptTextServiceP1::Create();
        benchmark::DoNotOptimize(ScriptTextServiceP1::GetData(hScript));
        ScriptTextServiceP1::Release(hScript);
    }
}
BENCHMARK(BM_ScriptTextCreateAndRelease);

}  // namespace
