// The AI frames of 50 Zels of the sample world over flat ground: inside the camera's 7.0 view
// sphere, where each frame poses and skins every model, and away from it, where they are hidden
// and only walk.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/task_system_start.h"

#include "flat_stage.h"
#include "task/game/game_run.h"
#include "task/game/objmons/mons_zel.h"
#include "task/game/sub_game.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

constexpr int MONSTER_COUNT = 50;

void RunMonsterFrames(benchmark::State& state, std::uint32_t attributes) {
    StartTaskSystem();
    static FlatStage stage;
    GameRun& run = stage.Begin();
    const std::string world = VM_WORLD_DIR;
    LoadModelFiles(zel::Kind::doc, (world + "/mons/Zel/Zel00").c_str());
    LoadMotionFile(zel::Kind::doc.hMotion[0], (world + "/mons/Zel/Zel00.kgy").c_str());
    if (!IsModelDocLoaded(zel::Kind::doc)) {
        state.SkipWithError("the sample world's Zel is missing");
        return;
    }
    std::vector<zel::Work*> monsters;
    for (int i = 0; i < MONSTER_COUNT; ++i) {
        const Handle h = zel::CreateZel("Z", 100.0f + 2.0f * static_cast<float>(i % 10), 0.0f,
                                        100.0f + 2.0f * static_cast<float>(i / 10), {0.0f, 0.0f, 1.0f}, "Root", zel::Kind::doc);
        monsters.push_back(MonsterWorkOf<zel::Work>(h));
    }
    PG::FlushTaskRequests();
    for (auto _ : state) {
        for (zel::Work* w : monsters) w->cSphere.hitAttributes.current = attributes;
        PG::ExecuteTasks(MONSTER_TASK_PRIORITY);
    }
    state.counters["monsters"] = MONSTER_COUNT;
    zel::Kind::ReleaseDoc();
    (void)run;
    PG::Initialize();
    stage.End();
}

void BM_MonstersSkinned(benchmark::State& state) { RunMonsterFrames(state, MONS_ATTR_DRAWN); }
void BM_MonstersHidden(benchmark::State& state) { RunMonsterFrames(state, 0); }
BENCHMARK(BM_MonstersSkinned)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MonstersHidden)->Unit(benchmark::kMicrosecond);

}  // namespace
