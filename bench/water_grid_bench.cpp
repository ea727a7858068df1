// The water surface's frame of waves: the shared clock advanced and the 25 × 25 grid's 625 heights
// written, as every frame of a map whose water animation is 2; beside it the grid's building, done
// once when the surface is made.
#include <benchmark/benchmark.h>

#include <cstddef>

#include "task/game/objfield/obj_watersurface.h"
#include "typesafeprocess/p_system/mcb.h"

namespace {

alignas(MCB_UNIT_SIZE) std::byte g_gridMemory[1u << 16];

void BM_WaterWaveFrame(benchmark::State& state) {
    MCB mcb;
    mcb.Init(g_gridMemory, g_gridMemory + sizeof g_gridMemory, 7, 7, 7, 7);
    MeshItem grid;
    if (BuildWaterGrid(grid, mcb) == 0) {
        state.SkipWithError("no memory for the grid");
        return;
    }
    for (auto _ : state) {
        WaveWaterGrid(grid);
        benchmark::DoNotOptimize(grid.pVertices[WATER_GRID_VERTICES - 1].position.y);
    }
    ReleaseMeshItem(grid, mcb);
    WaterWaveClock() = 0.0f;
}
BENCHMARK(BM_WaterWaveFrame);

void BM_WaterGridBuild(benchmark::State& state) {
    MCB mcb;
    mcb.Init(g_gridMemory, g_gridMemory + sizeof g_gridMemory, 7, 7, 7, 7);
    for (auto _ : state) {
        MeshItem grid;
        benchmark::DoNotOptimize(BuildWaterGrid(grid, mcb));
        ReleaseMeshItem(grid, mcb);
    }
}
BENCHMARK(BM_WaterGridBuild);

}  // namespace
