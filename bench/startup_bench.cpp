// Start-up on a copy of the sample world (null backend): from nothing to the first frame run and
// presented, through the engine's services, the resident tasks, the scripts and the first screen.
// The game's end and the engine's release between two starts are not timed.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "debug_display_flags.h"
#include "orv.h"
#include "support/null_game.h"
#include "system/file/test_folder.h"

namespace {

void BM_StartUpToFirstFrame(benchmark::State& state) {
    TestFolder world;
    std::filesystem::copy(VM_WORLD_DIR, world.path(), std::filesystem::copy_options::recursive);
    InFolder inWorld(world.path());
    for (auto _ : state) {
        NullGameBackend backend;
        backend.null.log.SetRecording(false);
        ResetDebugDisplayFlags();
        if (!StartGame(backend)) {
            state.SkipWithError("the game did not start");
            break;
        }
        if (backend.GetGamePlatform().GetApplication().RunFrames(1) != 1) state.SkipWithError("no first frame");
        state.PauseTiming();
        EndGame();
        OrvDiscard();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
