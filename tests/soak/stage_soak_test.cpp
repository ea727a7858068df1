// The soak: scene and stage changes of the sample stage, round and round (every scene its scripts
// reach, entered with its file and then once more within that file, then the stages: the one the
// game starts in and every one a "@STAGE" line names), each followed by two frames. After each
// change every pool's tasks, control blocks, sprites and memory (P0, P1, P2, PG, and gMCB's
// memory) must be what they were after the same change in the second round (the first fills the
// resident slots the scripts load). 200 changes by default; VM_SOAK_CHANGES sets another number
// (the long run: 5,000).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "soak/stage_game_fixture.h"

namespace {

int SoakChanges() {
    const char* text = std::getenv("VM_SOAK_CHANGES");
    return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : 200;
}

using StageSoak = StageGameTest;

TEST_F(StageSoak, SceneAndStageChangesLeaveEveryPoolAtItsBaseline) {
    ReachGame();
    ASSERT_FALSE(HasFatalFailure());
    enum Kind { kFileScene, kSameFileScene, kStage };
    struct Change {
        std::string name;
        Kind kind;
        StageScene scene;
        std::string path;
    };
    std::vector<Change> round;
    for (const StageScene& scene : scenes.scenes) {
        round.push_back({"scene " + scene.Name(), kFileScene, scene, {}});
        round.push_back({"scene " + scene.Name() + " again within its file", kSameFileScene, scene, {}});
    }
    std::vector<std::string> stages{GetGameRun().stage.stagePath};
    for (const std::string& path : scenes.stages)
        if (path != stages.front()) stages.push_back(path);
    for (const std::string& path : stages) round.push_back({"stage " + path, kStage, {}, path});
    ASSERT_GE(round.size(), 2u);

    const int changes = SoakChanges();
    std::vector<AllPoolFigures> baseline;
    const auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < changes; ++n) {
        const Change& change = round[static_cast<std::size_t>(n) % round.size()];
        const bool entered = change.kind == kStage         ? EnterStage(App(), change.path)
                             : change.kind == kSameFileScene ? ReenterScene(App(), change.scene.label)
                                                             : EnterScene(App(), change.scene, scenes);
        ASSERT_TRUE(entered) << "change " << n << ": " << change.name;
        RunFramesAlive(2);
        const AllPoolFigures now = ReadAllPoolFigures();
        // The first round loads what stays loaded once loaded (the resident slots and the music a
        // stage script fills); the second records each change's figures; every later round must
        // meet them exactly.
        if (static_cast<std::size_t>(n) < round.size()) continue;
        if (baseline.size() < round.size()) {
            baseline.push_back(now);
            continue;
        }
        const AllPoolFigures& expected = baseline[static_cast<std::size_t>(n) % round.size()];
        ASSERT_EQ(expected, now) << "change " << n << ": " << change.name << " (expected: as in the second round)";
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d scene and stage changes (a round of %zu) in %.1f s, every pool at its baseline\n", changes,
                round.size(), seconds);
}

}  // namespace
