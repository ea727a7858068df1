// The hit pass per frame for 100, 300 and 1,000 spheres spread over a 250 × 250 stage, in one
// space and in a tree of 16 spaces, with the mix of categories a stage has (monsters, people,
// items, effects, the player and the camera's four lock-on spheres).
#include <benchmark/benchmark.h>

#include "support/task_system_start.h"

#include <cstdint>
#include <deque>

#include "spacesystem/spacesystem.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

Param QuietProc(Handle) { return 0; }

// A small deterministic generator, the same spheres every run.
struct Lcg {
    std::uint32_t state = 12345u;
    float Next(float range) {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * range;
    }
};

int CategoryOf(int i) {
    static const int mix[20] = {7, 7, 7, 7, 7, 7, 1, 1, 1, 1, 2, 2, 2, 5, 5, 5, 11, 11, 4, 3};
    return mix[i % 20];
}

void RunHitPass(benchmark::State& state, bool split) {
    StartTaskSystem();
    SpaceSystem spaces;
    spaces.ResetSpaceSystem();
    if (split) {
        // Four bands along x, then each band in four along z.
        for (int i = 1; i < 4; ++i) spaces.SplitSpace({62.5f * i, 0, 0}, {1, 0, 0}, i == 1 ? "X1" : i == 2 ? "X2" : "X3");
        for (int i = 0; i < 4; ++i)
            for (int k = 1; k < 4; ++k) {
                char name[8] = {'Z', static_cast<char>('0' + i), static_cast<char>('0' + k), 0};
                spaces.SplitSpace({62.5f * i + 1.0f, 0, 62.5f * k}, {0, 0, 1}, name);
            }
    }
    const int count = static_cast<int>(state.range(0));
    Handle owners[50];
    for (Handle& owner : owners) owner = PG::CreateTask(&QuietProc, 14, nullptr);
    std::deque<SpaceEntry> entries;
    Lcg random;
    for (int i = 0; i < count; ++i) {
        const float x = random.Next(250.0f), z = random.Next(250.0f), r = 0.4f + random.Next(1.2f);
        const int category = i == 0 ? 0 : i <= 4 ? 13 : CategoryOf(i);
        const float radius = category == 13 ? (i == 1 ? 0.8f : i == 2 ? 4.0f : i == 3 ? 7.0f : 13.0f) : r;
        const float cx = category == 13 ? entries.front().sphere.x : x, cz = category == 13 ? entries.front().sphere.z : z;
        entries.emplace_back().Attach(spaces.FindLeaf(cx, 0, cz), category, owners[i % 50], cx, 0.5f, cz, radius);
    }
    for (auto _ : state) {
        PF::Initialize();  // the frame's start: partner records of the last frame go
        spaces.ClearHitResults();
        spaces.HitCheckPass();
        spaces.ResolveHitResults();
    }
    state.counters["spheres"] = count;
    state.counters["spaces"] = split ? 16 : 1;
    state.SetItemsProcessed(state.iterations());  // frames
    for (SpaceEntry& entry : entries) entry.Detach();
}

void BM_HitPassOneSpace(benchmark::State& state) { RunHitPass(state, false); }
void BM_HitPassSixteenSpaces(benchmark::State& state) { RunHitPass(state, true); }
BENCHMARK(BM_HitPassOneSpace)->Arg(100)->Arg(300)->Arg(1000);
BENCHMARK(BM_HitPassSixteenSpaces)->Arg(100)->Arg(300)->Arg(1000);

}  // namespace
