// The boss scene in the running game, headless: the hero goes through the main scene's sphere to
// the field scene and through the field scene's boss sphere to the Giant (a golden picture of it
// idling in its scene, before any stamp), the Giant comes at him stamping, and the hero cuts at its
// head with the sword through the replay device until it falls: the fatal knock-down shakes
// "::MainScreen", and the Giant blinks out. Also: the idle stamp hurts him within 3.0, the Giant
// lifts, carries and throws a rock in its way, loses him in the shadow mask's shadow and wanders,
// a blast on its head costs five and one on its body alone only clangs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "e2e_game.h"
#include "e2e_hero.h"
#include "e2e_registry.h"
#include "platform/sdl/gl_test_support.h"
#include "system/control/control_ids.h"
#include "system/script/script_test_text.h"
#include "system/sound/played_sounds.h"
#include "task/game/game_debug_hud.h"
#include "task/game/effect_blast.h"
#include "task/game/game_run.h"
#include "task/game/objfield/obj_rock.h"
#include "task/game/objmons/mons_giant.h"
#include "task/game/objpchar/pchar_states.h"
#include "task/game/sub_pchar.h"
#include "task/gamedata_service.h"
#include "task/task_posteffect.h"

namespace {

constexpr float kSouth = 3.1415927f;
constexpr int kWindow = 481;
constexpr int kTolerance = 48;
constexpr int kShakeRunning = 1;  // the overlay's tasks run at priority 1, parked at 14

class E2eBossTest : public E2eHeroGameTest {
protected:
    static std::string Scene() { return GetGameRun().stage.GetSceneLabel(); }
    // Walked south into the sphere at `at` from a few steps north of it: the frames until the
    // scene is the one asked for, -1 when it never is.
    int WalkInto(Vector3 at, const char* scene) {
        PutHero({at.x, 0.0f, at.z + 4.0f}, kSouth);
        return HoldUntil(CTLBIT_UP, [&] { return Scene() == scene; }, 240);
    }
    int StandAgain() { return RunUntil([] { return IsPlayerAlive() && Row() == &DescWait; }, 180); }
    static giant::Work* Giant() {
        const Handle h = gServiceP0.FindSubTask("GIANT", false);
        return h.IsNull() ? nullptr : MonsterWorkOf<giant::Work, giant::Kind::Holder>(h);
    }
    static TaskProc GiantState() { return Giant() != nullptr ? ProcessOf(Giant()->hAI) : nullptr; }
    // From the walk-in through the field scene to the standing hero in the boss scene.
    void ReachBoss() {
        ReachStandingHero();
        if (HasFatalFailure()) return;
        ASSERT_GT(WalkInto({115.0f, 0.0f, 30.0f}, "*field"), 0);
        ASSERT_GT(StandAgain(), 0);
        ASSERT_GT(WalkInto({135.0f, 0.0f, 30.0f}, "*boss"), 0);
        ASSERT_GT(StandAgain(), 0);
        ASSERT_NE(nullptr, Giant());
    }
};

TEST_F(E2eBossTest, ThroughTheFieldToTheGiantWhoStampsChasesAndFallsToCutsOnItsHead) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(WalkInto({115.0f, 0.0f, 30.0f}, "*field"), 0);
    ASSERT_GT(StandAgain(), 0);
    ASSERT_GT(WalkInto({135.0f, 0.0f, 30.0f}, "*boss"), 0);
    EXPECT_EQ(std::wstring(L"script/stage0/stage0x.txt[stage0b.txt](*boss)"), GetGameDebugHud().captionText);
    ASSERT_GT(StandAgain(), 0);
    giant::Work* w = Giant();
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(&giant::IdleProc, GiantState()) << "idling, out of the near sphere: no stamp, no dust yet";
    EXPECT_EQ(3, CountGameObjects(&RockGroundState)) << "three rocks about it";
    EXPECT_TRUE(MatchesGolden("e2e_boss_giant", kWindow, kWindow, Frame(), kTolerance));

    // It comes for the hero, stamping as it walks.
    PlayedSounds sounds;
    ASSERT_GT(RunUntil([] { return GiantState() == &giant::ChaseProc; }, 120), 0);
    ASSERT_GT(RunUntil([&] { return sounds.Count(SOUND_QUAKE) > 0; }, 120), 0) << "a walk stamp";
    EXPECT_LT(w->vPos.z, 54.0f) << "it walked towards the hero";

    // The hero faces it and cuts whenever he stands; the life he loses is given back (the test is
    // about the Giant's twelve points).
    const Handle hScreen = gServiceP0.FindSubTask("::MainScreen", true);
    PostEffect* screen = GetPostEffect(hScreen);
    ASSERT_NE(nullptr, screen);
    int cuts = 0;
    for (int round = 0; round < 400 && GiantState() != &giant::DeathProc; ++round) {
        GetGameDataRecord().status.life = GetGameDataRecord().status.lifeMax;
        if (IsPlayerAlive() && Row() == &DescWait) {
            const Vector3 hero = Position();
            const Vector3 d = w->vPos - hero;
            MsgSetYaw.Send(Hero(), std::atan2(d.x, d.z), Handle());
            PlayControls({CTLBIT_A});
            ++cuts;
        }
        for (int i = 0; i < 10 && GiantState() != &giant::DeathProc; ++i) ASSERT_EQ(1, App().RunFrames(1));
        gReplayDevice.Stop();
    }
    ASSERT_EQ(&giant::DeathProc, GiantState()) << "after " << cuts << " cuts, " << w->nHitPoints << " points left";
    // 666 code 4: the short shake is asked for (its task moved to the running priority).
    const TaskRecord* shake = RESTCB::GetTask(screen->hShakeTask);
    ASSERT_NE(nullptr, shake);
    EXPECT_TRUE(shake->priority == kShakeRunning || shake->request.requestedPriority == kShakeRunning);
    EXPECT_LE(w->nHitPoints, 0);
    EXPECT_EQ(31, w->nCount) << "the death starts where the flash ended";
    const int gone = RunUntil([] { return Giant() == nullptr; }, 60);
    EXPECT_EQ(29, gone) << "it blinks 29 frames and is deleted";
    EXPECT_GT(sounds.Count(27), 0);
}

TEST_F(E2eBossTest, ItsIdleStampHurtsTheHeroWithinThreeUnits) {
    ReachBoss();
    ASSERT_FALSE(HasFatalFailure());
    giant::Work* w = Giant();

    // The hero 2.5 south of the idling Giant, inside its 3.0 quake: a stamp comes within the
    // idle's 15 frames and costs him life.
    PutHero({w->vPos.x, 0.0f, w->vPos.z - 2.5f}, 0.0f, 1);
    PG::ChangeTaskProcess(w->hAI, &giant::IdleProc);
    PlayedSounds sounds;
    const int life = Life();
    ASSERT_GT(RunUntil([&] { return Life() < life; }, 40), 0) << "the stamp hurt him";
    EXPECT_GT(sounds.Count(SOUND_QUAKE), 0);
}

TEST_F(E2eBossTest, ComingForTheHeroItLiftsCarriesAndThrowsTheRockInItsWay) {
    ReachBoss();
    ASSERT_FALSE(HasFatalFailure());
    giant::Work* w = Giant();
    // North of it, beyond the rock BROCK2 (8 north of it): it comes for him and meets the rock.
    ASSERT_EQ(3, CountGameObjects(&RockGroundState));
    PutHero({w->vPos.x, 0.0f, w->vPos.z + 10.0f}, kSouth, 1);
    // Kept coming: a chase that ends in idling or wandering (drawn from the run's numbers) is begun
    // again.
    const auto lifting = [w] {
        const TaskProc state = GiantState();
        if (state == &giant::IdleProc || state == &giant::WanderProc) PG::ChangeTaskProcess(w->hAI, &giant::ChaseProc);
        return state == &giant::LiftProc;
    };
    PG::ChangeTaskProcess(w->hAI, &giant::ChaseProc);
    ASSERT_GT(RunUntil(lifting, 900), 0) << "it took up a rock; it stands at " << w->vPos.x << ", " << w->vPos.z;
    ASSERT_GT(RunUntil([] { return GiantState() == &giant::CarryProc; }, 120), 0);
    EXPECT_EQ(2, CountGameObjects(&RockGroundState));
    ASSERT_GT(RunUntil([] { return GiantState() == &giant::ThrowProc; }, 120), 0);
    ASSERT_GT(RunUntil([] { return CountGameObjects(&RockFlyingState) == 1; }, 120), 0) << "the rock flies";
}

TEST_F(E2eBossTest, InTheHerosShadowItLosesHimAndWanders) {
    ReachBoss();
    ASSERT_FALSE(HasFatalFailure());
    // The shadow mask given and worn; the scene starts again with the hero in shadow.
    ASSERT_EQ(1, RunLinesAsLabel(GetSystemCore().scriptSystem,
                                 {"@MASK00 ON", "@SET OUTFIT_MASK 0", "@SET MAGICVAR 9", "@SCENE *boss"}));
    ASSERT_GT(RunUntil([] { return IsPlayerAlive() && (s_pPlayerWork->nStatus & PLAYER_STATUS_SHADOW) != 0; }, 240), 0);
    giant::Work* w = Giant();
    ASSERT_NE(nullptr, w);
    PutHero({w->vPos.x, 0.0f, w->vPos.z - 6.0f}, 0.0f, 1);
    PG::ChangeTaskProcess(w->hAI, &giant::ChaseProc);
    EXPECT_GT(RunUntil([] { return GiantState() == &giant::WanderProc; }, 120), 0) << "it lost him";
}

TEST_F(E2eBossTest, ABlastOnItsHeadCostsFive) {
    ReachBoss();
    ASSERT_FALSE(HasFatalFailure());
    giant::Work* w = Giant();
    PutHeroAt({w->vPos.x, 0.0f, w->vPos.z - 12.0f}, 0.0f);
    PG::ChangeTaskProcess(w->hAI, &giant::IdleProc);
    ASSERT_EQ(giant::HIT_POINTS, w->nHitPoints);
    SpawnBlastAt(w->cHead.GetPosition(), 1.0f);
    ASSERT_GT(RunUntil([&] { return w->nHitPoints < giant::HIT_POINTS; }, 10), 0);
    EXPECT_EQ(giant::HIT_POINTS - 5, w->nHitPoints);
}

TEST_F(E2eBossTest, ABlastOnItsBodyAloneOnlyClangs) {
    ReachBoss();
    ASSERT_FALSE(HasFatalFailure());
    giant::Work* w = Giant();
    PutHeroAt({w->vPos.x, 0.0f, w->vPos.z - 12.0f}, 0.0f);
    PG::ChangeTaskProcess(w->hAI, &giant::IdleProc);
    // On the far side of the body from the head: the blast's 2.0 reaches the body's 2.5, not the
    // head's 1.0.
    const Vector3 body = w->cSphere.GetPosition();
    const Vector3 head = w->cHead.GetPosition();
    const Vector3 away = body - head;
    const Vector3 at = body + away * (3.2f / Length3(away));
    PlayedSounds sounds;
    SpawnBlastAt(at, 1.0f);
    ASSERT_GT(RunUntil([&] { return sounds.Count(26) > 0; }, 10), 0) << "the clang";
    ASSERT_EQ(20, App().RunFrames(20));
    EXPECT_EQ(giant::HIT_POINTS, w->nHitPoints);
}

}  // namespace
