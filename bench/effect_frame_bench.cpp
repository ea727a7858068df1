// One frame of PG with 250 effects of mixed kinds alive over flat ground: their frame steps, the
// ends of those whose time is up, the leaves' ground queries, the markers' projections, the spark
// lines' fans and the blast's sphere. Every 7th frame (before the shortest-lived kind ends, and
// before a light rolls for its first sparkle) the set is made again outside the timing.
#include <benchmark/benchmark.h>

#include <vector>

#include "support/task_system_start.h"

#include "fieldsystem/fieldservice.h"
#include "flat_stage.h"
#include "render_camera.h"
#include "task/game/game_run.h"
#include "task/game/effect_blast.h"
#include "task/game/effect_light.h"
#include "task/game/effect_spark.h"
#include "task/game/sub_game.h"
#include "task/game/task_effect.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/servicelink.h"
#include "typesafeprocess/p_system/task_frame.h"

namespace {

constexpr int EFFECT_COUNT = 250;
constexpr int FRAMES_PER_SET = 7;

Vector3 g_targetAt{125.0f, 0.0f, 125.0f};
Param TargetProc(Handle self) {
    if (PG::GetTaskMessage(self).type == MsgGetPosition.GetId()) return MsgGetPosition.ToParam(&g_targetAt);
    return 0;
}

// The mix: effect i is made by kind i mod the table's length at its own spot. One line a kind.
using Spawn = void (*)(Vector3 p, Handle target);
constexpr Spawn kMix[] = {
    [](Vector3 p, Handle) { SpawnFlatRingAt(p, 0.96f, 30, 0); },
    [](Vector3 p, Handle) { SpawnPuffAt(p, 0.05f, -0.05f); },
    [](Vector3 p, Handle) { SpawnDustAt(p, 0.5f, 0, 0xFFFFFFFF, 128); },
    [](Vector3 p, Handle) { CreateLeafEffect(p.x, p.y + 2.0f, p.z); },
    [](Vector3 p, Handle) { CreateHitFlashEffect(p.x, p.y + 1.0f, p.z); },
    [](Vector3 p, Handle) { CreateShotBurstEffect(p.x, p.y + 1.0f, p.z, 0.5f); },
    [](Vector3 p, Handle) { CreateRainSplashEffect(p.x, p.y, p.z); },
    [](Vector3 p, Handle) { CreateWhirlpool(p.x, p.y, p.z, 2.0f, 0.05f, 0.5f, 1); },
    [](Vector3 p, Handle) { CreateMarkEffect(0, p.x, p.y + 1.0f, p.z); },
    [](Vector3 p, Handle) { CreateMarkEffect(2, p.x, p.y + 1.0f, p.z); },
    [](Vector3, Handle target) { CreateLockOnMarker(target); },
    [](Vector3 p, Handle) { CreateSparkBurst(p.x, p.y + 1.0f, p.z, 4, 0.5f, 30, 255, 255, 255, 1, 0); },
    [](Vector3 p, Handle) { CreateBlastEffect(p.x, p.y + 1.0f, p.z, 1.0f); },
    [](Vector3 p, Handle) { CreateDebrisEffect(p.x, p.y + 1.0f, p.z, 0.025f, -0.025f, DEBRIS_KIND_LARGE); },
    [](Vector3 p, Handle) { CreateColorLight(p.x, p.y, p.z, 0xFF00FF00, COLOR_LIGHT_ENDLESS); },
    [](Vector3 p, Handle) { CreateSpecialEffect(0, p.x, p.y + 1.0f, p.z, 0.32f); },
};
constexpr int KIND_COUNT = static_cast<int>(sizeof kMix / sizeof kMix[0]);

void MakeSet(Handle target) {
    for (int i = 0; i < EFFECT_COUNT; ++i)
        kMix[i % KIND_COUNT]({100.0f + static_cast<float>(i % 16) * 3.0f, 0.0f, 100.0f + static_cast<float>(i / 16) * 3.0f}, target);
}

// Deletes every registered game object (the effects still alive) and applies the kills.
void ClearSet(ServiceLink& registry) {
    std::vector<GameObjectEntry*> entries;
    SubTaskTable::Iterator it;
    for (GameObjectEntry* e = it.Begin(registry.subTasks, 0); e != nullptr; e = static_cast<GameObjectEntry*>(it.Next()))
        entries.push_back(e);
    it.End();
    for (GameObjectEntry* e : entries) DeleteGameObject(*e);
    PG::FlushTaskRequests();
}

void BM_FrameOf250Effects(benchmark::State& state) {
    StartTaskSystem();
    static FlatStage stage;
    stage.Begin();
    ServiceLink& registry = stage.Registry();
    const Handle target = PG::CreateTask(&TargetProc, 14, nullptr);

    MakeSet(target);
    int frame = 0;
    for (auto _ : state) {
        ExecuteTaskFrame(TaskFrameControl{});
        if (++frame % FRAMES_PER_SET == 0) {
            state.PauseTiming();
            ClearSet(registry);
            MakeSet(target);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * EFFECT_COUNT);
    state.counters["effects"] = EFFECT_COUNT;
    state.counters["kinds"] = KIND_COUNT;

    ClearSet(registry);
    stage.End();
}
BENCHMARK(BM_FrameOf250Effects);

}  // namespace
