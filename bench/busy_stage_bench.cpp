// The frame move on the busiest stage the game can hold (tests/support/busy_stage.h): PG filled to
// its limits with the hero, the camera, monsters of five kinds in equal shares (half of them inside
// the camera's 7.0 view sphere, posed and drawn) and field objects, in the real game on a copy of
// the sample world (null backend), its random numbers seeded with the busy stage's fixed seed so
// that every run draws the same (the soak tests show it inside PG's limits under many seeds).
// Each iteration is one frame: the frame move is timed, the frame render and present follow
// untimed. Reported: the frame move's mean (the benchmark's time) and its median and 90th
// percentile over the frames (counters, in milliseconds), and what PG held.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "orv.h"
#include "orvframe.h"
#include "quillmesh_device.h"
#include "render_frame.h"
#include "support/busy_stage.h"
#include "support/null_game.h"

namespace {

constexpr int kFrames = 1200;
constexpr int kWarmUpFrames = 120;

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

void BM_BusyStageFrameMove(benchmark::State& state) {
    SampleWorldCopy world;
    NullGameBackend backend;
    if (!StartNullGame(backend)) {
        state.SkipWithError("the game did not start");
        return;
    }
    Application& app = backend.GetGamePlatform().GetApplication();
    GraphicsDevice& device = backend.GetGamePlatform().GetGraphics();
    BusyStage stage;
    if (!ReachStandingHero(app) || !BuildBusyStage(app, world.folder.path(), stage)) {
        state.SkipWithError("the busy stage was not reached");
    } else {
        app.RunFrames(kWarmUpFrames);
        std::vector<double> moves;
        moves.reserve(kFrames);
        PoolFigures peak = ReadPoolFigures<PG>();
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            DispatchFrameMove();
            const auto end = std::chrono::steady_clock::now();
            const double seconds = std::chrono::duration<double>(end - start).count();
            state.SetIterationTime(seconds);
            moves.push_back(seconds * 1e3);
            if (GraphicsEffect* effect = GetEffect()) Render(device, *effect, false);
            device.Present();
            const PoolFigures now = ReadPoolFigures<PG>();
            peak.tasks = std::max(peak.tasks, now.tasks);
            peak.ccbs = std::max(peak.ccbs, now.ccbs);
            peak.sprites = std::max(peak.sprites, now.sprites);
        }
        state.counters["median_ms"] = Percentile(moves, 0.5);
        state.counters["p90_ms"] = Percentile(moves, 0.9);
        state.counters["monsters"] = stage.MonsterCount();
        state.counters["in_view"] = stage.monstersInView;
        state.counters["field_objs"] = stage.FieldObjectCount();
        state.counters["pg_tasks"] = stage.full.tasks;
        state.counters["pg_ccbs"] = stage.full.ccbs;
        state.counters["pg_sprites"] = stage.full.sprites;
        state.counters["peak_tasks"] = peak.tasks;
        state.counters["peak_ccbs"] = peak.ccbs;
        state.counters["peak_sprites"] = peak.sprites;
        std::fprintf(stderr, "%s", stage.Text().c_str());
    }
    EndGame();
    OrvDiscard();
}
BENCHMARK(BM_BusyStageFrameMove)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
