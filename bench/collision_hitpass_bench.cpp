// The hit pass per frame for the still sphere sets of hitpass_spheres.h (100, 300 and 1,000
// spheres), in one space and in a tree of 16 spaces. bench/bullet/ compares it with Bullet's.
#include <benchmark/benchmark.h>

#include "support/task_system_start.h"

#include <cstddef>
#include <deque>
#include <vector>

#include "hitpass_spheres.h"
#include "spacesystem/spacesystem.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

Param QuietProc(Handle) { return 0; }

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
    const std::vector<BenchSphere> spheres = MakeBenchSpheres(static_cast<int>(state.range(0)));
    Handle owners[50];
    for (Handle& owner : owners) owner = PG::CreateTask(&QuietProc, 14, nullptr);
    std::deque<SpaceEntry> entries;
    for (std::size_t i = 0; i < spheres.size(); ++i) {
        const BenchSphere& s = spheres[i];
        entries.emplace_back().Attach(spaces.FindLeaf(s.x, 0, s.z), s.category, owners[i % 50], s.x, s.y, s.z, s.radius);
    }
    for (auto _ : state) {
        PF::Initialize();  // the frame's start: partner records of the last frame go
        spaces.ClearHitResults();
        spaces.HitCheckPass();
        spaces.ResolveHitResults();
    }
    state.counters["spheres"] = static_cast<double>(spheres.size());
    state.counters["spaces"] = split ? 16 : 1;
    state.SetItemsProcessed(state.iterations());  // frames
    for (SpaceEntry& entry : entries) entry.Detach();
}

void BM_HitPassOneSpace(benchmark::State& state) { RunHitPass(state, false); }
void BM_HitPassSixteenSpaces(benchmark::State& state) { RunHitPass(state, true); }
BENCHMARK(BM_HitPassOneSpace)->Arg(100)->Arg(300)->Arg(1000);
BENCHMARK(BM_HitPassSixteenSpaces)->Arg(100)->Arg(300)->Arg(1000);

}  // namespace
