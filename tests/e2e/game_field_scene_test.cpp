// The field scene in the running game, headless: the sphere south-west of the walk-in takes the
// hero into the field scene's file, where he walks in at the usual spot, and the same sphere
// there brings him back to the meadow's main scene.
#include <gtest/gtest.h>

#include <string>

#include "e2e_game.h"
#include "e2e_hero.h"
#include "system/control/control_ids.h"
#include "task/game/game_debug_hud.h"
#include "task/game/game_run.h"

namespace {

constexpr float kSouth = 3.1415927f;
constexpr Vector3 kWayAt{115.0f, 0.0f, 30.0f};

class E2eFieldSceneTest : public E2eHeroGameTest {
protected:
    static std::string Scene() { return GetGameRun().stage.GetSceneLabel(); }
    // Walked south into the way's sphere from a few steps north of it: the frames until the
    // scene is the one asked for, -1 when it never is.
    int WalkIntoTheWay(const char* scene) {
        PutHero({kWayAt.x, 0.0f, kWayAt.z + 4.0f}, kSouth);
        return HoldUntil(CTLBIT_UP, [&] { return Scene() == scene; }, 240);
    }
};

TEST_F(E2eFieldSceneTest, TheWaySouthWestOfTheWalkInLeadsToTheFieldAndBack) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ("*main", Scene());
    ASSERT_GT(WalkIntoTheWay("*field"), 0);
    EXPECT_EQ(std::wstring(L"script/stage0/stage0x.txt[stage0f.txt](*field)"), GetGameDebugHud().captionText);
    ASSERT_GT(RunUntil([] { return IsPlayerAlive() && Row() == &DescWait; }, 180), 0);
    const Vector3 p = Position();
    EXPECT_NEAR(125.0f, p.x, 1e-3f);
    EXPECT_NEAR(42.5f, p.z, 2.5f) << "walked in north from z 40";
    ASSERT_GT(WalkIntoTheWay("*main"), 0);
    ASSERT_GT(RunUntil([] { return IsPlayerAlive() && Row() == &DescWait; }, 180), 0);
}

}  // namespace
