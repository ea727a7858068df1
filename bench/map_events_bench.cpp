// The map tasks' hot paths: the hero's event-sphere query each frame among 200 spheres (every
// sphere's owner asked when he stands in none, the last one found when he stands in it), and the
// texture scroll of a 10,000-vertex item.
#include <benchmark/benchmark.h>

#include <vector>

#include "support/task_system_start.h"

#include "task/game/game_run.h"
#include "task/game/map_events.h"
#include "task/game/map_script_sprites.h"
#include "typesafeprocess/p_system/servicelink.h"
#include "xgy/mesh.h"

namespace {

constexpr int SPHERE_NUM = 200;

void BM_HeroSphereQuery(benchmark::State& state) {
    StartTaskSystem();
    static ServiceLink registry;
    ServiceLink* const savedRegistry = GetGameObjectRegistryLink();
    SetGameObjectRegistryLink(&registry);
    GameRun& run = GetGameRun();
    run.GetSpaceSystem().ResetSpaceSystem();
    // A 20 × 10 grid of spheres of radius 1, 5 apart.
    for (int i = 0; i < SPHERE_NUM; ++i)
        CreateEventSphere(run, {10.0f + 5.0f * static_cast<float>(i % 20), 0.0f, 10.0f + 5.0f * static_cast<float>(i / 20)},
                          1.0f, "*a", "Root", 0);
    // Range 0: between the spheres (all asked); 1: in the last one made (a plain sphere reports once,
    // so a checking one that reports every frame inside).
    const bool inside = state.range(0) != 0;
    if (inside) CreateEventSphere(run, {200.0f, 0.0f, 200.0f}, 1.0f, "*b", "Root", EVENTSPHERE_CHECK);
    const float x = inside ? 200.0f : 12.5f, z = inside ? 200.0f : 12.5f;
    SpaceSystem& spaces = run.GetSpaceSystem();
    for (auto _ : state) benchmark::DoNotOptimize(spaces.FindAnsweringEntry(x, 0.0f, z, EVENTSPHERE_CATEGORY, 0));
    state.SetItemsProcessed(state.iterations());
    run.GetSpaceSystem().ResetSpaceSystem();
    SetGameObjectRegistryLink(savedRegistry);
}
BENCHMARK(BM_HeroSphereQuery)->Arg(0)->Arg(1);

void BM_TextureScroll10000(benchmark::State& state) {
    std::vector<MeshVertex> vertices(10000);
    MeshItem item;
    item.nVerticesNum = static_cast<int>(vertices.size());
    item.pVertices = vertices.data();
    for (auto _ : state) {
        ScrollMeshItemU(item, 0.001f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * item.nVerticesNum);
    item.pVertices = nullptr;
}
BENCHMARK(BM_TextureScroll10000);

}  // namespace
