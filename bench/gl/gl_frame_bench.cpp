// What the OpenGL driver costs the game's main thread, on the real SDL backend (offscreen unless
// SDL_VIDEODRIVER says otherwise) running the real game on a copy of the sample world:
//
// - BM_GlFrameAllocations/<scene>: heap allocations the main thread makes per frame, the driver's
//   and every other library's included, on the logo, the title and the busiest scene (the scene
//   whose PG holds the most tasks after a second in it). Counted by the frame-allocation test's
//   counter, which replaces the C library's allocator in this program; what allocated is written
//   to stderr, library by library, with the game's calls they were made under. Mesa's software
//   driver allocates once per draw call, so the draw calls given to OpenGL per frame go with it,
//   and so do the pictures of text lines uploaded per frame (none while the same lines are shown).
// - BM_GlFramePaced: the busiest scene at 60 frames a second through the real frame pacer, with
//   the main thread's CPU per frame, its waits per frame and the 50th/99th-percentile interval
//   between frames.
// Both report the stream rings over the measured frames: the times they waited for the driver
// and came round, and the kilobytes each took per frame (the mean and the largest frame), which
// the rings' sizes must hold three frames of.
//
// A wait is a voluntary context switch of the main thread (getrusage RUSAGE_THREAD, ru_nvcsw):
// the thread blocked in the kernel, on a futex, a condition, a sleep or anything else. They are
// told apart by where they happened: inside the frame (frame move and frame render), in the
// pacer's sleep, and the rest of the pass (the present). Preemptions (ru_nivcsw) are counted apart:
// they tell how loaded the machine was.
//
// Run: build/release/bench/vm_bench_gl (add LP_NUM_THREADS=n to give Mesa's software rasteriser
// threads of its own; under the offscreen driver the backend otherwise runs it on the main thread).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "frame_alloc/alloc_counter.h"
#include "orv.h"
#include "platform/clock.h"
#include "platform/heap_pages.h"
#include "platform/sdl/gl_device.h"
#include "quillmesh_sdl.h"
#include "support/null_game.h"
#include "support/stage_scenes.h"
#include "task/gamedata_service.h"

namespace {

struct ThreadSample {
    double cpu = 0.0;     // seconds of CPU
    long waits = 0;       // voluntary context switches
    long preempted = 0;   // involuntary ones
};

ThreadSample SampleThread() {
    ThreadSample sample;
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    sample.cpu = static_cast<double>(cpu.tv_sec) + static_cast<double>(cpu.tv_nsec) * 1e-9;
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    sample.waits = usage.ru_nvcsw;
    sample.preempted = usage.ru_nivcsw;
    return sample;
}

// Sums of the main thread's figures, over the frames measured.
struct FrameFigures {
    double frameCpu = 0.0;  // inside the frame: frame move and render
    long frameWaits = 0;
    std::vector<double> starts;  // each frame move's start, seconds
    // Bytes streamed through the vertex and the index ring, render to render: the sum and the
    // largest frame.
    std::uint64_t vertexBytes = 0;
    std::uint64_t indexBytes = 0;
    std::uint64_t mostVertexBytes = 0;
    std::uint64_t mostIndexBytes = 0;
};

FrameFigures gFigures;
long gPacerWaits = 0;
bool gMeasuring = false;

// The game's callbacks with the frame's share of CPU and waits measured around them.
class MeasuredCallbacks : public ApplicationCallbacks {
public:
    explicit MeasuredCallbacks(ApplicationCallbacks& game) : game_(game) {}
    bool OnDeviceCreated(GraphicsDevice& device, BackBufferSize size) override {
        return game_.OnDeviceCreated(device, size);
    }
    bool OnDeviceReset(GraphicsDevice& device, BackBufferSize size) override {
        return game_.OnDeviceReset(device, size);
    }
    void OnDeviceLost() override { game_.OnDeviceLost(); }
    void OnDeviceDestroyed() override { game_.OnDeviceDestroyed(); }
    void OnFrameMove(double time, float elapsed) override {
        if (gMeasuring) {
            gFigures.starts.push_back(ClockSeconds());
            start_ = SampleThread();
        }
        game_.OnFrameMove(time, elapsed);
    }
    void OnFrameRender(GraphicsDevice& device, double time, float elapsed) override {
        game_.OnFrameRender(device, time, elapsed);
        const ThreadSample end = SampleThread();
        const auto* gl = dynamic_cast<const GlGraphicsDevice*>(&device);
        const std::uint64_t vertexBytes = gl != nullptr ? gl->streamVertexBytes() : 0;
        const std::uint64_t indexBytes = gl != nullptr ? gl->streamIndexBytes() : 0;
        if (gMeasuring) {
            gFigures.frameCpu += end.cpu - start_.cpu;
            gFigures.frameWaits += end.waits - start_.waits;
            CountStreamed(vertexBytes - lastVertexBytes_, gFigures.vertexBytes, gFigures.mostVertexBytes);
            CountStreamed(indexBytes - lastIndexBytes_, gFigures.indexBytes, gFigures.mostIndexBytes);
        }
        lastVertexBytes_ = vertexBytes;
        lastIndexBytes_ = indexBytes;
    }
    void OnKeyboard(const KeyEvent& key) override { game_.OnKeyboard(key); }
    void OnActivate(bool active) override { game_.OnActivate(active); }
    void OnMouseClick(int x, int y) override { game_.OnMouseClick(x, y); }
    bool OnCloseRequested() override { return game_.OnCloseRequested(); }

private:
    static void CountStreamed(std::uint64_t bytes, std::uint64_t& sum, std::uint64_t& most) {
        sum += bytes;
        most = std::max(most, bytes);
    }

    ApplicationCallbacks& game_;
    ThreadSample start_;
    std::uint64_t lastVertexBytes_ = 0;
    std::uint64_t lastIndexBytes_ = 0;
};

void CountedSleep(double seconds) {
    const long before = SampleThread().waits;
    ClockSleepSeconds(seconds);
    if (gMeasuring) gPacerWaits += SampleThread().waits - before;
}

// The real game on SDL in a copy of the sample world, the frames measured through its callbacks.
class SdlGame {
public:
    SdlGame() {
        started_ = StartGame(backend_);
        if (!started_) return;
        measured_.emplace(app().GetCallbacks());
        app().SetCallbacks(&*measured_);
    }
    ~SdlGame() {
        if (started_) EndGame();
        OrvDiscard();
    }
    bool started() const { return started_; }
    Application& app() { return backend_.GetGamePlatform().GetApplication(); }
    GraphicsDevice& graphics() { return backend_.GetGamePlatform().GetGraphics(); }

    // Runs frames with the hero's life kept full, so that a long run stays in its scene.
    void RunAlive(int frames) {
        for (int i = 0; i < frames; ++i) {
            KeepHeroAlive();
            app().RunFrames(1);
        }
    }
    static void KeepHeroAlive() {
        GameData& data = GetGameDataRecord();
        data.status.life = data.status.lifeMax;
    }

    // Into the game, then into the busiest scene afresh; false (with the reason) when it fails.
    bool EnterBusiestScene(std::string* problem) {
        if (!ReachStandingHero(app())) {
            *problem = "the hero never stood";
            return false;
        }
        const StageScenes scenes = FindStageScenes(world_.folder.path());
        static std::optional<StageScene> busiest;  // found once per process
        if (!busiest) {
            int tasks = 0;
            const StageScene* found =
                FindBusiestScene(app(), scenes, 60, [this](int frames) { RunAlive(frames); }, &tasks, problem);
            if (found == nullptr) return false;
            busiest = *found;
            std::fprintf(stderr, "the busiest scene: %s (%d PG tasks)\n", busiest->Name().c_str(), tasks);
        }
        if (!EnterScene(app(), *busiest, scenes)) {
            *problem = "cannot enter " + busiest->Name();
            return false;
        }
        return true;
    }

private:
    SampleWorldCopy world_;
    SdlGameBackend backend_;
    std::optional<MeasuredCallbacks> measured_;
    bool started_ = false;
};

enum class Scene { Logo, Title, Busiest };
const char* const SCENE_NAMES[] = {"the logo", "the title", "the busiest scene"};

// Brings a started game to the scene, warmed up; false (with the reason) when it does not get there.
bool Reach(SdlGame& game, Scene scene, std::string* problem) {
    Application& app = game.app();
    app.RunFrames(120);  // the pause and the logo's start
    if (scene == Scene::Logo) {
        if (!NullGameScreenRunning("LOGO")) *problem = "no logo";
        return problem->empty();
    }
    if (scene == Scene::Title) {
        for (int i = 0; i < 1200 && !NullGameScreenRunning("TITLE"); ++i) app.RunFrames(1);
        app.RunFrames(60);
        if (!NullGameScreenRunning("TITLE")) *problem = "no title";
        return problem->empty();
    }
    if (!game.EnterBusiestScene(problem)) return false;
    game.RunAlive(120);
    return true;
}

// Runs the benchmark's frames, one an iteration, measured through the callbacks; `start` and
// `stop` run just inside them.
template <class Start, class Stop>
void MeasureFrames(benchmark::State& state, SdlGame& game, Start start, Stop stop) {
    gFigures = FrameFigures{};
    gFigures.starts.reserve(static_cast<std::size_t>(state.max_iterations) + 1);
    gPacerWaits = 0;
    start();
    gMeasuring = true;
    for (auto _ : state) {
        SdlGame::KeepHeroAlive();
        game.app().RunFrames(1);
    }
    gMeasuring = false;
    stop();
}

struct RingCounts {
    int waits = 0;
    int wraps = 0;
};
RingCounts CountRings(const GlGraphicsDevice& gl) { return {gl.streamWaits(), gl.streamWraps()}; }

// The stream rings over the measured frames: the times they waited for the driver and came round,
// and the bytes they took per frame (the mean and the largest frame).
void ReportRings(benchmark::State& state, const GlGraphicsDevice& gl, RingCounts before) {
    const auto frames = static_cast<double>(state.iterations());
    state.counters["ring_waits"] = gl.streamWaits() - before.waits;
    state.counters["ring_wraps"] = gl.streamWraps() - before.wraps;
    state.counters["vertex_KB/frame"] = static_cast<double>(gFigures.vertexBytes) / frames / 1024.0;
    state.counters["index_KB/frame"] = static_cast<double>(gFigures.indexBytes) / frames / 1024.0;
    state.counters["vertex_KB_most"] = static_cast<double>(gFigures.mostVertexBytes) / 1024.0;
    state.counters["index_KB_most"] = static_cast<double>(gFigures.mostIndexBytes) / 1024.0;
}

void BM_GlFrameAllocations(benchmark::State& state) {
    const auto scene = static_cast<Scene>(state.range(0));
    SdlGame game;
    std::string problem;
    if (!game.started() || !Reach(game, scene, &problem)) {
        state.SkipWithError(game.started() ? problem.c_str() : "the game did not start");
        return;
    }
    AllocationCounts counts;
    const auto* gl = dynamic_cast<const GlGraphicsDevice*>(&game.graphics());
    const long drawCalls = gl != nullptr ? gl->drawCalls() : 0;
    const RingCounts rings = gl != nullptr ? CountRings(*gl) : RingCounts{};
    const std::uint64_t textUploads = gl != nullptr ? gl->textUploads() : 0;  // before the measured frames
    const ThreadSample start = SampleThread();
    MeasureFrames(state, game, StartCountingAllocations, [&counts] { counts = StopCountingAllocations(); });
    const ThreadSample end = SampleThread();
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(counts.game + counts.libraries) / frames;
    state.counters["game_allocs/frame"] = static_cast<double>(counts.game) / frames;
    state.counters["other_threads/frame"] = static_cast<double>(counts.otherThreads) / frames;
    state.counters["cpu_ms/frame"] = (end.cpu - start.cpu) * 1e3 / frames;
    state.counters["waits/frame"] = static_cast<double>(end.waits - start.waits) / frames;
    if (gl != nullptr) {
        state.counters["draw_calls/frame"] = static_cast<double>(gl->drawCalls() - drawCalls) / frames;
        ReportRings(state, *gl, rings);
        state.counters["text_uploads/frame"] = static_cast<double>(gl->textUploads() - textUploads) / frames;
        state.counters["rings_mapped_for_good"] = gl->streamPersistent() ? 1 : 0;
    }
    std::fprintf(stderr, "%s: %ld allocations over %lld frames, by library:\n%sunder the game's calls:\n%s",
                 SCENE_NAMES[state.range(0)], counts.game + counts.libraries, static_cast<long long>(state.iterations()),
                 counts.librarySummary.c_str(), counts.libraryCallers.c_str());
}
BENCHMARK(BM_GlFrameAllocations)
    ->ArgName("scene")
    ->Arg(static_cast<int>(Scene::Logo))
    ->Arg(static_cast<int>(Scene::Title))
    ->Arg(static_cast<int>(Scene::Busiest))
    ->Iterations(120)
    ->Unit(benchmark::kMillisecond);

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

void BM_GlFramePaced(benchmark::State& state) {
    SdlGame game;
    std::string problem;
    if (!game.started() || !Reach(game, Scene::Busiest, &problem)) {
        state.SkipWithError(game.started() ? problem.c_str() : "the game did not start");
        return;
    }
    PacingClock clock = RealPacingClock();
    clock.sleep = CountedSleep;
    game.app().SetPaced(true, clock);
    game.RunAlive(60);  // the pacer settles on its grid
    const auto* gl = dynamic_cast<const GlGraphicsDevice*>(&game.graphics());
    const RingCounts rings = gl != nullptr ? CountRings(*gl) : RingCounts{};
    const ThreadSample start = SampleThread();
    MeasureFrames(state, game, [] {}, [] {});
    const ThreadSample end = SampleThread();
    game.app().SetPaced(false);
    const auto frames = static_cast<double>(state.iterations());
    std::vector<double> intervals;
    for (std::size_t i = 1; i < gFigures.starts.size(); ++i)
        intervals.push_back((gFigures.starts[i] - gFigures.starts[i - 1]) * 1e3);
    const double seconds = gFigures.starts.size() > 1 ? gFigures.starts.back() - gFigures.starts.front() : 0.0;
    state.counters["cpu_ms/frame"] = (end.cpu - start.cpu) * 1e3 / frames;
    state.counters["frame_cpu_ms/frame"] = gFigures.frameCpu * 1e3 / frames;
    state.counters["waits_in_frame/frame"] = static_cast<double>(gFigures.frameWaits) / frames;
    state.counters["waits_at_present/frame"] =
        static_cast<double>(end.waits - start.waits - gFigures.frameWaits - gPacerWaits) / frames;
    state.counters["pacer_sleeps/frame"] = static_cast<double>(gPacerWaits) / frames;
    state.counters["preempted/frame"] = static_cast<double>(end.preempted - start.preempted) / frames;
    state.counters["p50_ms"] = Percentile(intervals, 0.50);
    state.counters["p99_ms"] = Percentile(intervals, 0.99);
    state.counters["fps"] = seconds > 0.0 ? static_cast<double>(intervals.size()) / seconds : 0.0;
    if (gl != nullptr) ReportRings(state, *gl, rings);
}
BENCHMARK(BM_GlFramePaced)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    PlaceHeapOnHugePages(GAME_HEAP_RESERVE);  // as the program does
    // Headless unless told otherwise; the rasteriser's threads as the environment says.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::fprintf(stderr, "video driver %s, LP_NUM_THREADS %s\n", std::getenv("SDL_VIDEODRIVER"),
                 threads != nullptr ? threads : "(unset: the backend's choice)");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
