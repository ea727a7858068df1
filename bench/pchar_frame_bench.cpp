// One frame of the hero walking on flat ground: his state process, input task, master task and the
// state system's watcher (the whole PG frame pass with nothing else in it).
#include <benchmark/benchmark.h>

#include "support/task_system_start.h"

#include "fieldsystem/fieldservice.h"
#include "flat_ground.h"
#include "orvcore.h"
#include "render_camera.h"
#include "system/control/control_ids.h"
#include "task/game/game_run.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/sub_pchar.h"
#include "typesafeprocess/p_system/servicelink.h"
#include "typesafeprocess/p_system/task_frame.h"

namespace {

void BM_HeroWalkingFrame(benchmark::State& state) {
    StartTaskSystem();
    static SystemCore core;
    SystemCore* const savedCore = gpSystemCore;
    gpSystemCore = &core;
    static ServiceLink registry;
    ServiceLink* const savedRegistry = GetGameObjectRegistryLink();
    SetGameObjectRegistryLink(&registry);
    gRenderCamera.SetViewParams({0, 0, -1}, {0, 0, 0});  // up walks +z

    GameRun& run = GetGameRun();
    run.GetSpaceSystem().ResetSpaceSystem();
    run.ResetField();
    FlatGround(*GetHeightField(0), *PG::GetMcb());
    InitSpellcastingSystem(run.spells);
    run.SetWaterLevel(-5.0f);
    s_pGameRun = &run;
    CreatePlayer(125, 0, 10, 0, 1);
    for (int i = 0; i < 8; ++i) ExecuteTaskFrame(TaskFrameControl{});
    core.controlSystem.held = CTLBIT_UP;
    ExecuteTaskFrame(TaskFrameControl{});  // the walk takes over
    if (s_cStateSystem.GetCurrent() != &DescWalk) state.SkipWithError("the hero does not walk");

    for (auto _ : state) {
        ExecuteTaskFrame(TaskFrameControl{});
        if (s_pPlayerWork->vPos.z > 240.0f) s_pPlayerWork->vPos.z = 10.0f;
    }
    state.SetItemsProcessed(state.iterations());

    ForgetPlayer();
    run.GetSpaceSystem().ResetSpaceSystem();
    SetGameObjectRegistryLink(savedRegistry);
    gpSystemCore = savedCore;
}
BENCHMARK(BM_HeroWalkingFrame);

}  // namespace
