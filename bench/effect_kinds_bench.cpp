// A frame of the sparks, blasts, debris, lights and sparkles: their frame steps in PG's priority 8,
// reported per effect. Every 7 frames the mix is made afresh, untimed.
#include <benchmark/benchmark.h>

#include "effect_kinds_mix.h"
#include "support/task_system_start.h"
#include "task/game/sub_game.h"
#include "typesafeprocess/p_system/pools.h"
#include "typesafeprocess/p_system/task_frame.h"

namespace {

constexpr int MIX_FRAMES = 7;  // before a light rolls for a sparkle (which needs the system's random table)

// Each entry unlinked before its task frees its record, as DeleteGameObject does.
void DeleteEveryObject(ServiceLink& registry) {
    while (SubTaskEntry* entry = registry.subTasks.PopBack(0)) MsgDelete.Send(entry->data, Handle());
}

void BM_EffectKindsFrame(benchmark::State& state) {
    StartTaskSystem();
    ServiceLink* saved = GetGameObjectRegistryLink();
    ServiceLink registry;
    SetGameObjectRegistryLink(&registry);
    const int count = static_cast<int>(state.range(0));
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % MIX_FRAMES == 0) {
            state.PauseTiming();
            DeleteEveryObject(registry);
            CreateEffectKindsMix(count);
            ExecuteTaskFrame(TaskFrameControl{});  // the new tasks linked
            state.ResumeTiming();
        }
        ExecuteTaskFrame(TaskFrameControl{});
    }
    DeleteEveryObject(registry);
    SetGameObjectRegistryLink(saved);
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["effects"] = count;
}
BENCHMARK(BM_EffectKindsFrame)->Arg(50)->Arg(120);

}  // namespace
