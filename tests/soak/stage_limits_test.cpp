// Every scene the sample world's scripts reach stays inside PG's limits with a margin: entered in
// turn in the running game and left to run for 300 frames (the hero standing, kept alive), its
// peaks of PG tasks, control blocks and sprites stay at or below 90% of the limits: a tenth of
// each is left for what a fight makes while it lasts (shots, flashes, dust, drops).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "soak/stage_game_fixture.h"

namespace {

constexpr int kFrames = 300;
constexpr int kMarginPercent = 90;

using StageLimits = StageGameTest;

TEST_F(StageLimits, EveryScenePeaksInsidePgLimitsWithAMargin) {
    ReachGame();
    ASSERT_FALSE(HasFatalFailure());
    const StageScene start{"script/stage0/", "stage0x.txt", "*main"};
    ASSERT_NE(scenes.scenes.end(), std::find(scenes.scenes.begin(), scenes.scenes.end(), start))
        << "the scan of the stage scripts misses the scene the game starts in";
    for (const StageScene& scene : scenes.scenes) {
        SCOPED_TRACE(scene.Name());
        ASSERT_TRUE(EnterScene(App(), scene, scenes));
        const PoolFigures peak = RunFramesTakingPgPeaks(kFrames);
        ASSERT_EQ(scene.label, GetGameRun().stage.GetSceneLabel()) << "the scene ran its frames";
        std::printf("%-34s PG peaks: tasks %3d/%d, control blocks %3d/%d, sprites %3d/%d\n", scene.Name().c_str(),
                    peak.tasks, PG_TASK_LIMIT, peak.ccbs, PG_CCB_LIMIT, peak.sprites, PG_SPRITE_LIMIT);
        EXPECT_LE(peak.tasks * 100, kMarginPercent * PG_TASK_LIMIT);
        EXPECT_LE(peak.ccbs * 100, kMarginPercent * PG_CCB_LIMIT);
        EXPECT_LE(peak.sprites * 100, kMarginPercent * PG_SPRITE_LIMIT);
    }
}

}  // namespace
