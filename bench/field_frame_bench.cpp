// One frame of PG on a stage's scenery: 120 grass tufts and 30 firs with both winds bending the
// sample world's models (mesh files 11 and 13), 2 fires and 20 pick-ups lying at rest, over flat
// ground, with the hit pass. The pick-ups are thrown again outside the timing before they vanish.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "support/task_system_start.h"

#include "fieldsystem/fieldservice.h"
#include "flat_stage.h"
#include "render_camera.h"
#include "system/resource/model_slots.h"
#include "task/game/game_run.h"
#include "task/game/objfield/obj_fieldfire2.h"
#include "task/game/objfield/obj_grass.h"
#include "task/game/objfield/obj_tree.h"
#include "task/game/sub_game.h"
#include "task/game/task_field.h"
#include "task/game/task_fielditem.h"
#include "typesafeprocess/p_system/servicelink.h"
#include "typesafeprocess/p_system/task_frame.h"

namespace {

constexpr int TUFT_COUNT = 120;
constexpr int TREE_COUNT = 30;
constexpr int FIRE_COUNT = 2;
constexpr int PICKUP_COUNT = 20;
constexpr int FRAMES_PER_THROW = 100;  // pick-ups last 120 frames once at rest
// Every sprite of the scene fits PG's slots.
static_assert(TUFT_COUNT + TREE_COUNT + FIRE_COUNT * FIRE_FLAME_NUM + PICKUP_COUNT <= PoolConfigG::SPRITE_NUM);

void ThrowPickUps(std::vector<Handle>& items) {
    for (Handle h : items)
        if (PG::EnableTaskHandle(h)) DeleteGameObject(FieldWorkOf<FieldItemWork>(h)->entry);
    items.clear();
    for (int i = 0; i < PICKUP_COUNT; ++i) {
        const float x = 100.0f + static_cast<float>(i % 5), z = 150.0f + static_cast<float>(i / 5);
        items.push_back(i % 2 == 0 ? CreateFieldItemGold(x, 0, z, 0.02f, 0) : CreateFieldItemMagic(x, 0, z, 0, 0.02f));
    }
    PG::FlushTaskRequests();
}

void BM_FrameOfScenery(benchmark::State& state) {
    StartTaskSystem();
    InitMeshFileSlots();
    const std::string world = VM_WORLD_DIR;
    if (LoadMeshFileSlot(11, (world + "/common/object.mgy").c_str()) != 1 ||
        LoadMeshFileSlot(13, (world + "/common/tree.mgy").c_str()) != 1) {
        state.SkipWithError("the sample world's models are missing");
        return;
    }
    static FlatStage stage;
    GameRun& run = stage.Begin();
    GameRun* const savedRun = s_pCurrentGameRun;
    s_pCurrentGameRun = &run;
    CreateGameRunTasks(run);

    CreateGrassMorph();
    CreateTreeMorph();
    for (int i = 0; i < TUFT_COUNT; ++i)
        CreateGrass("G", 100.0f + static_cast<float>(i % 12), 0, 100.0f + static_cast<float>(i / 12), 0.5f * i, "Root", 1);
    for (int i = 0; i < TREE_COUNT; ++i)
        CreateTree("T", 120.0f + 3.0f * static_cast<float>(i % 6), 0, 100.0f + 3.0f * static_cast<float>(i / 6), 0, "Root", 0);
    for (int i = 0; i < FIRE_COUNT; ++i) CreateFieldFire2(140.0f + 2.0f * i, 0, 120, 0);
    std::vector<Handle> items;
    ThrowPickUps(items);
    int frame = 0;
    for (auto _ : state) {
        ExecuteTaskFrame(TaskFrameControl{});
        if (++frame % FRAMES_PER_THROW == 0) {
            state.PauseTiming();
            ThrowPickUps(items);
            state.ResumeTiming();
        }
    }
    state.counters["objects"] = TUFT_COUNT + TREE_COUNT + FIRE_COUNT + PICKUP_COUNT;

    s_pCurrentGameRun = savedRun;
    PG::Initialize();
    stage.End();
}
BENCHMARK(BM_FrameOfScenery)->Unit(benchmark::kMicrosecond);

}  // namespace
