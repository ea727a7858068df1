// The busy stage (tests/support/busy_stage.h) stays inside PG's limits whatever its monsters draw:
// built again in one game under each seed in turn and run as the busy-stage benchmark runs it
// (1,320 frames, the hero's life kept full so that the game goes on), its end-of-frame peaks of
// tasks, control blocks and sprites stay below the limits, and no task, control block or sprite
// is refused (a refusal stops the game). 16 seeds by default; VM_BUSY_STAGE_SEEDS=n runs n.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "soak/stage_game_fixture.h"
#include "support/busy_stage.h"

namespace {

constexpr int kFrames = 120 + 1200;  // the benchmark's warm-up and timed frames
constexpr int kDefaultSeeds = 16;

int SeedCount() {
    const char* value = std::getenv("VM_BUSY_STAGE_SEEDS");
    return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : kDefaultSeeds;
}

using BusyStageSeeds = StageGameTest;

TEST_F(BusyStageSeeds, NoSeedTakesTheBusyStageToAPgLimit) {
    ReachGame();
    ASSERT_FALSE(HasFatalFailure());
    PoolFigures worst;
    const int seeds = SeedCount();
    for (int n = 0; n < seeds; ++n) {
        // The fixed seed first, then others spread over the seeds' range.
        const std::uint32_t seed = n == 0 ? BUSY_STAGE_SEED : static_cast<std::uint32_t>(n) * 2654435761u;
        SCOPED_TRACE("seed " + std::to_string(seed));
        BusyStage stage;
        ASSERT_TRUE(BuildBusyStage(App(), world.path(), stage, seed));
        const PoolFigures peak = RunFramesTakingPgPeaks(kFrames, ReadPoolFigures<PG>());
        ASSERT_EQ("*busy", std::string(GetGameRun().stage.GetSceneLabel()));
        std::printf("seed %10u: filled with %s; peaks tasks %d, control blocks %d, sprites %d\n", seed,
                    stage.full.Text().c_str(), peak.tasks, peak.ccbs, peak.sprites);
        EXPECT_LT(peak.tasks, 300);
        EXPECT_LT(peak.ccbs, 256);
        EXPECT_LT(peak.sprites, 256);
        worst.KeepTaskPeaks(peak);
    }
    std::printf("%d seeds: the highest peaks were tasks %d, control blocks %d, sprites %d\n", seeds, worst.tasks,
                worst.ccbs, worst.sprites);
}

}  // namespace
