// One whole game frame on a copy of the sample world (null backend): the hero walking with his
// skinned model posed and placed, the follow camera behind him, his blob shadow and the rest of
// the game's frame pass and draw lists. Reached as a player does: through the title and the data
// select into the game, after the walk-in.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "debug_display_flags.h"
#include "orv.h"
#include "orvcore.h"
#include "orvservice.h"
#include "platform/null/null_backend.h"
#include "quillmesh_app.h"
#include "system/control/control_ids.h"
#include "system/control/replay_device.h"
#include "system/file/test_folder.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/sub_camera.h"
#include "task/game/sub_pchar.h"
#include "task/task_gamen.h"

namespace {

class NullGameBackend : public GameBackend {
public:
    bool Initialize() override { return true; }
    Platform& GetGamePlatform() override { return null.platform; }
    NullBackend null;
};

bool ScreenRunning(const char* name) {
    const GamenManager& manager = GetGamenManager();
    return manager.IsRunning() != 0 && manager.GetGamen() == gServiceP1.FindTask(name, true);
}

// Every frame of the replay holds the word (or presses it every `period` frames).
void PlayEvery(std::uint32_t word, int period) {
    std::int32_t* entries = GetSystemCore().replayRecord.entries;
    for (int i = 0; i < REPLAY_FRAME_NUM; ++i) entries[i] = i % period == 0 ? static_cast<std::int32_t>(word) : 0;
    gReplayDevice.StartPlayback();
}

void BM_GameFrameHeroWalkingFollowed(benchmark::State& state) {
    TestFolder world;
    std::filesystem::copy(VM_WORLD_DIR, world.path(), std::filesystem::copy_options::recursive);
    InFolder inWorld(world.path());
    NullGameBackend backend;
    backend.null.log.SetRecording(false);
    ResetDebugDisplayFlags();
    if (!StartGame(backend)) {
        state.SkipWithError("the game did not start");
        return;
    }
    Application& app = backend.GetGamePlatform().GetApplication();
    app.RunFrames(120);
    PlayEvery(CTLBIT_A, 20);
    for (int i = 0; i < REPLAY_FRAME_NUM && !ScreenRunning("GAME"); ++i) app.RunFrames(1);
    gReplayDevice.Stop();
    for (int i = 0; i < 200 && !(IsPlayerAlive() && s_cStateSystem.GetCurrent() == &DescWait); ++i) app.RunFrames(1);
    if (!IsPlayerAlive() || GetCameraGlobals().pCamera == nullptr) {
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
