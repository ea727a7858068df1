// The frame loop makes no heap allocation of the game's own: the real game on a copy of the
// sample world runs 120 frames of warm-up (the pause and the logo's start), then 600 frames of
// the logo and the title are counted, on the null backend and on the SDL/OpenGL backend headless;
// and, on the null backend, 600 frames of the hero running and walking on the meadow, of the busy
// stage (PG filled to its limits, tests/support/busy_stage.h) and of the busiest scene of the
// sample world's scripts (the one whose PG holds the most tasks after a minute of standing in it).
// Allocations the OpenGL driver and the other libraries make under the game's calls are counted
// apart and written out.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "debug_display_flags.h"
#include "frame_alloc/alloc_counter.h"
#include "support/busy_stage.h"
#include "support/game_end.h"
#include "support/null_game.h"
#include "support/pool_figures.h"
#include "support/stage_scenes.h"
#include "orv.h"
#include "orvservice.h"
#include "platform/null/null_backend.h"
#include "quillmesh_app.h"
#include "quillmesh_sdl.h"
#include "system/file/test_folder.h"
#include "orvcore.h"
#include "system/control/control_ids.h"
#include "system/control/replay_device.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/sub_pchar.h"
#include "task/gamedata_service.h"
#include "task/task_gamen.h"
#include "typesafeprocess/p_system/taskmessage.h"
#include "typesafeprocess/p_system/typesafeprocess.h"

namespace {

constexpr int kWarmUpFrames = 120;
constexpr int kCountedFrames = 600;

bool ScreenRunning(const char* name) { return NullGameScreenRunning(name); }

// A game task that allocates in each of its frames: the counter's positive control. What it
// allocates is kept until its next frame, so that the allocation cannot be left out.
std::unique_ptr<int> g_planted;
int g_plantedFrames = 0;
Param PlantedAllocationTask(Handle self) {
    if (PG::GetTaskMessage(self).GetType() != TASKMSG_FRAME) return 0;
    g_planted = std::make_unique<int>(++g_plantedFrames);
    return 0;
}

template <class Backend>
class FrameAllocations : public ::testing::Test {
protected:
    FrameAllocations() { std::filesystem::copy(VM_WORLD_DIR, world.path(), std::filesystem::copy_options::recursive); }
    void TearDown() override { EndGameAndDiscard(std::exchange(started_, false)); }

    // Starts the game, warms up, counts the frames; the logo must run before and the title after.
    AllocationCounts CountFrames() {
        ResetDebugDisplayFlags();
        started_ = StartGame(backend);
        EXPECT_TRUE(started_);
        if (!started_) return {};
        Application& app = backend.GetGamePlatform().GetApplication();
        EXPECT_EQ(kWarmUpFrames, app.RunFrames(kWarmUpFrames));
        EXPECT_TRUE(ScreenRunning("LOGO"));
        StartCountingAllocations();
        const int frames = app.RunFrames(kCountedFrames);
        AllocationCounts counts = StopCountingAllocations();
        EXPECT_EQ(kCountedFrames, frames);
        EXPECT_TRUE(ScreenRunning("TITLE"));
        std::printf("%d frames: %ld allocations by the game, %ld by libraries under its calls, %ld on other threads\n%s",
                    frames, counts.game, counts.libraries, counts.otherThreads, counts.librarySummary.c_str());
        std::printf("The game's calls they were made under, most first:\n%s", counts.libraryCallers.c_str());
        return counts;
    }

    // Starts the game, decides through the title and the data select into the game, waits for the
    // hero to stand after his walk-in, then counts frames of him running and walking about.
    AllocationCounts CountHeroFrames() {
        ResetDebugDisplayFlags();
        started_ = StartGame(backend);
        EXPECT_TRUE(started_);
        if (!started_) return {};
        Application& app = backend.GetGamePlatform().GetApplication();
        app.RunFrames(kWarmUpFrames);
        EXPECT_TRUE(ReachStandingHero(app));
        PlayEvery(CTLBIT_UP | CTLBIT_B, 1);  // warm-up of the hero's own paths: one run
        app.RunFrames(60);
        StartCountingAllocations();
        PlayEvery(CTLBIT_UP | CTLBIT_B, 1);
        int frames = app.RunFrames(kCountedFrames / 2);
        PlayEvery(CTLBIT_LEFT, 1);
        frames += app.RunFrames(kCountedFrames / 2);
        AllocationCounts counts = StopCountingAllocations();
        gReplayDevice.Stop();
        EXPECT_EQ(kCountedFrames, frames);
        EXPECT_NE(&DescWait, s_cStateSystem.GetCurrent());  // still on the move
        std::printf("%d frames of the hero: %ld allocations by the game\n", frames, counts.game);
        return counts;
    }

    // Into the game with the hero standing; false when he never stood.
    bool ReachStandingHeroInGame() {
        started_ = StartNullGame(backend, kWarmUpFrames);
        return started_ && ReachStandingHero(App());
    }
    Application& App() { return backend.GetGamePlatform().GetApplication(); }
    // Runs frames with the hero's life kept full (a write, no allocation), so that a long count
    // stays in its scene.
    int RunFramesAlive(int frames) {
        int run = 0;
        for (int i = 0; i < frames; ++i) {
            GameData& data = GetGameDataRecord();
            data.status.life = data.status.lifeMax;
            run += App().RunFrames(1);
        }
        return run;
    }
    // Warms up in the scene as it stands, then counts.
    AllocationCounts CountSceneFrames(const char* what) {
        RunFramesAlive(kWarmUpFrames);
        StartCountingAllocations();
        const int frames = RunFramesAlive(kCountedFrames);
        AllocationCounts counts = StopCountingAllocations();
        EXPECT_EQ(kCountedFrames, frames);
        std::printf("%d frames of %s: %ld allocations by the game\n", frames, what, counts.game);
        return counts;
    }

    TestFolder world;
    InFolder inWorld{world.path()};
    Backend backend;

private:
    bool started_ = false;
};

using OnTheNullBackend = FrameAllocations<NullGameBackend>;
using OnTheGlBackend = FrameAllocations<SdlGameBackend>;

TEST_F(OnTheNullBackend, TheLogoAndTheTitleAllocateNothing) {
    backend.null.log.SetRecording(false);
    const AllocationCounts counts = CountFrames();
    EXPECT_EQ(0, counts.game) << counts.gameSites;
}

TEST_F(OnTheNullBackend, TheHeroRunningAndWalkingInTheGameAllocatesNothing) {
    backend.null.log.SetRecording(false);
    const AllocationCounts counts = CountHeroFrames();
    EXPECT_EQ(0, counts.game) << counts.gameSites;
}

TEST_F(OnTheNullBackend, TheBusyStageAllocatesNothing) {
    ASSERT_TRUE(ReachStandingHeroInGame());
    BusyStage stage;
    ASSERT_TRUE(BuildBusyStage(App(), world.path(), stage));
    std::printf("%s", stage.Text().c_str());
    const AllocationCounts counts = CountSceneFrames("the busy stage");
    EXPECT_EQ("*busy", std::string(GetGameRun().stage.GetSceneLabel()));
    EXPECT_EQ(0, counts.game) << counts.gameSites;
}

TEST_F(OnTheNullBackend, AnAllocationPlantedInAGameTaskIsCountedInEveryFrame) {
    ASSERT_TRUE(ReachStandingHeroInGame());
    RunFramesAlive(kWarmUpFrames);
    const Handle planted = PG::CreateTask(&PlantedAllocationTask, 6, nullptr);
    ASSERT_FALSE(planted.IsNull());
    g_plantedFrames = 0;
    const AllocationCounts counts = CountSceneFrames("the hero standing beside a task that allocates");
    PG::KillTask(planted);
    g_planted.reset();
    ASSERT_GE(g_plantedFrames, kCountedFrames) << "the task ran in every frame";
    EXPECT_GE(counts.game, kCountedFrames) << counts.gameSites;
    EXPECT_NE(std::string::npos, counts.gameSites.find("PlantedAllocationTask")) << counts.gameSites;
}

// The busiest scene: each scene the scripts reach is entered and run for a minute, and the one
// whose PG then holds the most tasks is entered again afresh and counted.
TEST_F(OnTheNullBackend, TheBusiestSceneAllocatesNothing) {
    ASSERT_TRUE(ReachStandingHeroInGame());
    const StageScenes scenes = FindStageScenes(world.path());
    ASSERT_FALSE(scenes.scenes.empty());
    int most = 0;
    std::string failed;
    const StageScene* busiest =
        FindBusiestScene(App(), scenes, 60, [this](int frames) { RunFramesAlive(frames); }, &most, &failed);
    ASSERT_NE(nullptr, busiest) << failed;
    std::printf("the busiest scene: %s (%d PG tasks)\n", busiest->Name().c_str(), most);
    ASSERT_TRUE(EnterScene(App(), *busiest, scenes));
    const AllocationCounts counts = CountSceneFrames(busiest->Name().c_str());
    EXPECT_EQ(busiest->label, GetGameRun().stage.GetSceneLabel());
    EXPECT_EQ(0, counts.game) << counts.gameSites;
}

TEST_F(OnTheGlBackend, TheLogoAndTheTitleAllocateNothingOfTheGamesOwn) {
    const AllocationCounts counts = CountFrames();
    EXPECT_EQ(0, counts.game) << counts.gameSites;
}

}  // namespace
