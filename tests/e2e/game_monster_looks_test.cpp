// Monsters drawn from their cells of the monsters' sheet in the running game, headless: the
// JellySnail in the meadow, the Cannon, Drago and the B_flower in the field scene and the Giant
// face on in the boss scene, each in a golden picture taken a few steps from it with the camera
// behind the hero. Each is set down at a point of the test's own in a state of its choosing (their
// walks are drawn from the run's seed). The boss scene's own picture of the Giant from behind is
// game_boss_test.cpp's.
#include <gtest/gtest.h>

#include <string>

#include "e2e_game.h"
#include "e2e_hero.h"
#include "e2e_registry.h"
#include "platform/sdl/gl_test_support.h"
#include "task/game/game_run.h"
#include "task/game/objmons/mons_bflower.h"
#include "task/game/objmons/mons_cannon.h"
#include "task/game/objmons/mons_drago.h"
#include "task/game/objmons/mons_giant.h"
#include "task/game/objmons/mons_jellysnail.h"

namespace {

constexpr int kWindow = 481;
constexpr int kTolerance = 48;
constexpr float kNorth = 0.0f;
constexpr float kSouth = 3.1415927f;
constexpr float kWest = -1.5707964f;

class E2eMonsterLooksTest : public E2eHeroGameTest {
protected:
    // The standing hero in the scene of the label and the script.
    void ReachScene(const char* label, const char* script) {
        ReachStandingHero();
        if (HasFatalFailure()) return;
        GetGameRun().stage.RequestScene(label, script, 0);
        ASSERT_GT(RunUntil([&] { return GetGameRun().stage.GetSceneLabel() == std::string(label); }, 120), 0);
        ASSERT_GT(RunUntil([] { return IsPlayerAlive() && Row() == &DescWait; }, 180), 0);
    }
    void ReachField() { ReachScene("*field", "stage0f.txt"); }
    // The monster of the kind with the name, found among the game objects.
    template <class Kind>
    static typename Kind::Work& Found(const char* name) {
        const Handle h = NamedGameObject(name, &Kind::MainProc);
        EXPECT_FALSE(h.IsNull()) << name;
        return Kind::WorkOf(h);
    }
    // Set down at the point facing the yaw, its model with it, its AI put into the state.
    template <class Kind>
    static void SetDown(typename Kind::Work& w, Vector3 p, TaskProc state, float yaw = 0.0f) {
        w.vPos = p;
        if constexpr (requires { w.vPrevPos; }) w.vPrevPos = p;
        if constexpr (requires { w.fYaw; }) w.fYaw = yaw;
        w.cSphere.SetPosition(p.x, p.y, p.z);
        Kind::Place(w, yaw, p.x, p.y, p.z);
        PG::ChangeTaskProcess(w.hAI, state);
    }
    // `frames` frames on, the monster shown: the picture matches the golden one.
    template <class W>
    void Picture(const W& w, int frames, const char* golden) {
        ASSERT_EQ(frames, App().RunFrames(frames));
        ASSERT_EQ(0u, w.pSprite->rec.attribute) << "shown, from its texture";
        EXPECT_TRUE(MatchesGolden(golden, kWindow, kWindow, Frame(), kTolerance));
    }
};

TEST_F(E2eMonsterLooksTest, TheJellySnailInTheMeadow) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    jellysnail::Work& w = Found<jellysnail::Kind>("JS0");
    ASSERT_FALSE(HasFailure());
    const Vector3 at{188.0f, 0.0f, 132.0f};
    PutHero({at.x - 1.0f, 0.0f, at.z - 4.5f}, kNorth);
    ASSERT_FALSE(HasFatalFailure());
    SetDown<jellysnail::Kind>(w, at, &jellysnail::RestProc);
    Picture(w, 10, "e2e_meadow_jellysnail");
}

TEST_F(E2eMonsterLooksTest, TheCannonInTheField) {
    ReachField();
    ASSERT_FALSE(HasFatalFailure());
    cannon::Work& w = Found<cannon::Kind>("CANNON0");
    ASSERT_FALSE(HasFailure());
    const Vector3 at = w.vPos;
    PutHero({at.x - 1.5f, 0.0f, at.z - 4.0f}, kNorth);  // it stands beside him, not behind him
    ASSERT_FALSE(HasFatalFailure());
    Picture(w, 10, "e2e_field_cannon");
}

TEST_F(E2eMonsterLooksTest, DragoInTheField) {
    ReachField();
    ASSERT_FALSE(HasFatalFailure());
    drago::Work& w = Found<drago::Kind>("DRAGO0");
    ASSERT_FALSE(HasFailure());
    const Vector3 at{165.0f, 0.0f, 155.0f};
    PutHero({at.x, 0.0f, at.z - 7.0f}, kNorth);
    ASSERT_FALSE(HasFatalFailure());
    SetDown<drago::Kind>(w, at, &drago::ChaseProc);  // a chase fires no shots
    Picture(w, 10, "e2e_field_drago");
}

TEST_F(E2eMonsterLooksTest, TheBFlowerInTheField) {
    ReachField();
    ASSERT_FALSE(HasFatalFailure());
    bflower::Work& w = Found<bflower::Kind>("BFLW0");
    ASSERT_FALSE(HasFailure());
    const Vector3 at = w.vPos;  // looking east
    PutHero({at.x + 5.0f, 0.0f, at.z}, kWest);
    ASSERT_FALSE(HasFatalFailure());
    PG::ChangeTaskProcess(w.hAI, &bflower::IdleProc);
    Picture(w, 10, "e2e_field_bflower");
}

TEST_F(E2eMonsterLooksTest, TheGiantFaceOnInTheBossScene) {
    ReachScene("*boss", "stage0b.txt");
    ASSERT_FALSE(HasFatalFailure());
    giant::Work& w = Found<giant::Kind>("GIANT");
    ASSERT_FALSE(HasFailure());
    const Vector3 at{100.0f, 0.0f, 54.0f};
    PutHero({at.x, 0.0f, at.z - 11.0f}, kNorth);  // out of the near camera sphere: no stamp yet
    ASSERT_FALSE(HasFatalFailure());
    SetDown<giant::Kind>(w, at, &giant::IdleProc, kSouth);  // turned to the hero
    Picture(w, 10, "e2e_boss_giant_face");
}

}  // namespace
