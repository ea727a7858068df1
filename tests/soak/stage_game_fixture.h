// The real game on the null backend on a copy of the sample world, driven into the game until the
// hero stands after his walk-in, with the scenes and stages its scripts reach found; the hero's
// life can be kept full so that long runs stay in the scene they are in.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "orv.h"
#include "support/game_end.h"
#include "support/null_game.h"
#include "support/pool_figures.h"
#include "support/stage_scenes.h"
#include "system/file/test_folder.h"
#include "task/gamedata_service.h"

class StageGameTest : public ::testing::Test {
protected:
    StageGameTest() { std::filesystem::copy(VM_WORLD_DIR, world.path(), std::filesystem::copy_options::recursive); }
    void TearDown() override { EndGameAndDiscard(std::exchange(started_, false)); }

    void ReachGame() {
        scenes = FindStageScenes(world.path());
        ASSERT_TRUE(StartNullGame(backend));
        started_ = true;
        ASSERT_TRUE(ReachStandingHero(App()));
    }
    Application& App() { return backend.GetGamePlatform().GetApplication(); }

    // Runs the frames with the hero's life kept full.
    void RunFramesAlive(int frames) {
        for (int i = 0; i < frames; ++i) {
            GameData& data = GetGameDataRecord();
            data.status.life = data.status.lifeMax;
            App().RunFrames(1);
        }
    }

    // Runs the frames as RunFramesAlive does; returns the peaks of PG's tasks, control blocks and
    // sprites at the frames' ends, starting from the given figures.
    PoolFigures RunFramesTakingPgPeaks(int frames, PoolFigures peak = {}) {
        for (int i = 0; i < frames; ++i) {
            RunFramesAlive(1);
            peak.KeepTaskPeaks(ReadPoolFigures<PG>());
        }
        return peak;
    }

    TestFolder world;
    InFolder inWorld{world.path()};
    NullGameBackend backend;
    StageScenes scenes;

private:
    bool started_ = false;
};
