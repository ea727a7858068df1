// One whole game frame on a copy of the sample world (null backend): the hero walking with his
// skinned model posed and placed, the follow camera behind him, his blob shadow and the rest of
// the game's frame pass and draw lists. Reached as a player does: through the title and the data
// select into the game, after the walk-in.
#include <benchmark/benchmark.h>

#include "orv.h"
#include "support/null_game.h"
#include "task/game/sub_camera.h"

namespace {

void BM_GameFrameHeroWalkingFollowed(benchmark::State& state) {
    SampleWorldCopy world;
    NullGameBackend backend;
    if (!StartNullGame(backend)) {
        state.SkipWithError("the game did not start");
        return;
    }
    Application& app = backend.GetGamePlatform().GetApplication();
    if (!ReachStandingHero(app) || GetCameraGlobals().pCamera == nullptr) {
        state.SkipWithError("no hero or no camera");
    } else {
        // Up and left: he walks in a wide circle on the meadow with the camera drifting behind.
        PlayEvery(CTLBIT_UP | CTLBIT_LEFT, 1);
        app.RunFrames(30);
        if (s_cStateSystem.GetCurrent() != &DescWalk) state.SkipWithError("the hero does not walk");
        int frames = 30;
        for (auto _ : state) {
            if (++frames == REPLAY_FRAME_NUM) {  // the replay runs out: start it again
                PlayEvery(CTLBIT_UP | CTLBIT_LEFT, 1);
                frames = 0;
            }
            app.RunFrames(1);
        }
        state.SetItemsProcessed(state.iterations());
        gReplayDevice.Stop();
    }
    EndGame();
    OrvDiscard();
}
BENCHMARK(BM_GameFrameHeroWalkingFollowed)->Unit(benchmark::kMicrosecond);

}  // namespace
