// The hit tests the space system and the field geometry run every frame, and the random draws.
#include <benchmark/benchmark.h>

#include "orvcore_direction.h"
#include "orvcore_random.h"
#include "system/tools/geometry_hit2d.h"
#include "system/tools/geometry_hit3d.h"

namespace {

void BM_SphereOverlaps(benchmark::State& state) {
    Sphere a, b;
    a.Set(0.0f, 0.0f, 0.0f, 1.0f);
    b.Set(1.5f, 0.5f, 0.2f, 0.8f);
    for (auto _ : state) {
        benchmark::DoNotOptimize(a.Overlaps(b));
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(BM_SphereOverlaps);

void BM_PointInTriangle(benchmark::State& state) {
    const Vector2 triangle[] = {{0.0f, 0.0f}, {10.0f, 0.0f}, {0.0f, 10.0f}};
    Vector2 p{3.0f, 4.0f};
    for (auto _ : state) {
        benchmark::DoNotOptimize(PointInPolygon(p, {3, triangle}));
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_PointInTriangle);

// A triangle against a 10-unit cell of the ground grid, the test that sorts triangles into cells.
void BM_TriangleAgainstCell(benchmark::State& state) {
    const Vector2 triangle[] = {{12.0f, -3.0f}, {25.0f, 4.0f}, {8.0f, 14.0f}};
    Rect cell{0.0f, 0.0f, 10.0f, 10.0f};
    for (auto _ : state) {
        benchmark::DoNotOptimize(PolygonTouchesRect(cell, {3, triangle}));
        benchmark::DoNotOptimize(cell);
    }
}
BENCHMARK(BM_TriangleAgainstCell);

void BM_SegmentCrossesTriangle(benchmark::State& state) {
    const Triangle t{{{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}};
    Segment3D s{{0.2f, 1.0f, 0.2f}, {0.2f, -1.0f, 0.2f}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(SegmentCrossesTriangle(s, t));
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_SegmentCrossesTriangle);

void BM_RandomDirection8(benchmark::State& state) {
    SeedRandom(0);
    int draws = 0;
    for (auto _ : state) {
        if (++draws == 1000) {  // a busy frame's worth of draws, then the next frame
            StepRandom();
            draws = 0;
        }
        benchmark::DoNotOptimize(RandomDirection8());
    }
}
BENCHMARK(BM_RandomDirection8);

}  // namespace
