// Ground queries per second on a rolling stage of 5,000 triangles: straight at the height field,
// and through the ground query (sectors, the space tree and the height-field slot).
#include <benchmark/benchmark.h>

#include "support/task_system_start.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "fieldsystem/fieldservice.h"
#include "fieldsystem/heightfield.h"
#include "spacesystem/spacesystem.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

// Heights stay within −5 to 5. At (0, 0) the height is 3·0 + 2·1 = 2.
float Terrain(float x, float z) { return 3.0f * std::sin(x * 0.05f) + 2.0f * std::cos(z * 0.07f); }

// 50 × 50 quads of 5 units, two triangles each, over the whole stage.
void FillTerrain(HeightField& field, MCB& mcb) {
    // 50 quads of 5 units make a 250 × 250 stage, the same range QueryPoints draws from.
    constexpr int kQuads = 50;
    constexpr float kStep = 5.0f;
    TriangleCellSet& set = field.Triangles();
    set.Create(kQuads * kQuads * 2, mcb);
    int t = 0;
    for (int i = 0; i < kQuads; ++i)
        for (int j = 0; j < kQuads; ++j) {
            const float x0 = j * kStep, z0 = i * kStep, x1 = x0 + kStep, z1 = z0 + kStep;
            const Vector3 a{x0, Terrain(x0, z0), z0}, b{x0, Terrain(x0, z1), z1}, c{x1, Terrain(x1, z0), z0},
                d{x1, Terrain(x1, z1), z1};
            // The two triangles share the edge c–b and together cover the quad.
            set.Get(t++)->Set(a, b, c);
            set.Get(t++)->Set(c, b, d);
        }
    // The grid is built only after all 5,000 triangles are set.
    field.BuildGrid(mcb);
}

std::vector<Vector3> QueryPoints() {
    std::vector<Vector3> points;
    // A fixed seed with a linear congruential step gives the same 4,096 points on every run.
    std::uint32_t s = 99u;
    for (int i = 0; i < 4096; ++i) {
        s = s * 1664525u + 1013904223u;
        // The top 24 bits over 2^24 give [0, 1), scaled to [0, 250). A value of 2^23 gives 125.
        const float x = static_cast<float>(s >> 8) / static_cast<float>(1u << 24) * 250.0f;
        s = s * 1664525u + 1013904223u;
        const float z = static_cast<float>(s >> 8) / static_cast<float>(1u << 24) * 250.0f;
        // The query height 10 is above the terrain's highest point of 5.
        points.push_back({x, 10.0f, z});
    }
    return points;
}

void BM_HeightFieldQuery(benchmark::State& state) {
    StartTaskSystem();
    static HeightField field;
    FillTerrain(field, gMCB);
    const std::vector<Vector3> points = QueryPoints();
    std::size_t k = 0;
    FieldData answer;
    for (auto _ : state) {
        // Masking with 4095 cycles through the 4,096 points, which works because 4,096 is a power
        // of two.
        const Vector3& p = points[k++ & 4095];
        benchmark::DoNotOptimize(field.Query(answer, p.x, p.z));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeightFieldQuery);

void BM_GetGroundHeight(benchmark::State& state) {
    StartTaskSystem();
    SpaceSystem spaces;
    spaces.ResetSpaceSystem();
    // The space is split and a sector added, so the ground query's lookups through these are part
    // of the timed cost.
    spaces.SplitSpace({125, 0, 0}, {1, 0, 0}, "East");
    spaces.CreateSector({200, -10, 200}, {250, 20, 250}, "Corner");
    CreateHeightFieldSlots();
    FillTerrain(*GetHeightField(0), *PG::GetMcb());
    const std::vector<Vector3> points = QueryPoints();
    std::size_t k = 0;
    for (auto _ : state) {
        const Vector3& p = points[k++ & 4095];
        benchmark::DoNotOptimize(GetGroundHeight(p.x, p.y, p.z, spaces));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetGroundHeight);

}  // namespace
