// The field scene's Drago and Cannon in the running game, headless, with replay input: the plain
// sword only clangs off Drago; the sphere north of the terraces gives the third sword (worn as the
// scene starts again) and the strength mask, and the third sword fells Drago; with the strength
// mask the hero lifts the Cannon, its pilot (a ZelHead "soujyushi") jumps out under a mark as the
// lift ends, and the Cannon thrown breaks on its third landing. Drago's fire is fifteen shots; the
// Cannon's first bomb comes in the 91st frame after the camera wakes it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "e2e_game.h"
#include "e2e_hero.h"
#include "e2e_registry.h"
#include "system/sound/played_sounds.h"
#include "task/game/game_run.h"
#include "task/game/objmons/mons_cannon.h"
#include "task/game/objmons/mons_drago.h"
#include "task/game/objmons/mons_zelhead.h"
#include "task/game/objpchar/pchar_frame.h"
#include "task/game/sub_pchar.h"
#include "system/tools/geometry_vector.h"
#include "task/game/effect_common.h"
#include "task/game/objfield/obj_bomb.h"
#include "task/game/task_effect.h"
#include "task/game/task_mt.h"
#include "task/gamedata_record.h"
#include "task/gamedata_service.h"
#include "typesafeprocess/p_system/gamedata_messages.h"

namespace {

constexpr float kNorth = 0.0f;
constexpr Vector3 kDragoAt{160.0f, 0.0f, 150.0f};
constexpr Vector3 kGiftAt{125.0f, 0.0f, 130.0f};  // the sphere that gives the third sword
constexpr float kSwordReach = 1.4f;                // Drago's centre ahead of the hero

class E2eCannonDragoTest : public E2eHeroGameTest {
protected:
    static std::string Scene() { return GetGameRun().stage.GetSceneLabel(); }
    // The field scene asked for, the hero standing in it.
    void ReachField() {
        ReachStandingHero();
        if (HasFatalFailure()) return;
        GetGameRun().stage.RequestScene("*field", "stage0f.txt", 0);
        ASSERT_GT(RunUntil([] { return Scene() == "*field" && IsPlayerAlive() && Row() == &DescWait; }, 240), 0);
    }
    // Walked north into the gift's sphere: the game data holds the third sword worn and the
    // strength mask, and the scene has started again with the hero standing.
    void TakeTheGift() {
        PutHero({kGiftAt.x, 0.0f, kGiftAt.z - 4.0f}, kNorth);
        Hold(CTLBIT_UP, 1);
        ASSERT_GT(HoldUntil(CTLBIT_UP, [] { return GetGameDataRecord().status.sword.equip == 3; }, 240), 0)
            << "the gift never came: the hero at " << Position().x << ", " << Position().z;
        ASSERT_GT(RunUntil([] { return Scene() == "*field" && IsPlayerAlive() && Row() == &DescWait; }, 240), 0);
    }
    static Handle DragoTask() { return gServiceP0.FindSubTask("DRAGO0", true); }
    static drago::Work& Drago() { return *MonsterWorkOf<drago::Work>(DragoTask()); }
    // Drago put a sword's reach north of the hero and set chasing him afresh (a chase fires no
    // shots and lasts 91 frames).
    static void DragoBeforeHero() {
        drago::Work& w = Drago();
        w.vPos = w.vPrevPos = kDragoAt;
        w.cSphere.SetPosition(kDragoAt.x, kDragoAt.y, kDragoAt.z);
        PG::ChangeTaskProcess(w.hAI, &drago::ChaseProc);
    }
    void FaceDrago() {
        PutHeroAt({kDragoAt.x, 0.0f, kDragoAt.z - kSwordReach}, kNorth);
        ASSERT_EQ(3, App().RunFrames(3));
    }
    // Attack pressed once; the frames until `landed` holds, -1 when it never does in 40.
    int Swing(const std::function<bool()>& landed) {
        PlayControls({CTLBIT_A});
        const int frames = RunUntil(landed, 40);
        gReplayDevice.Stop();
        RunUntil([] { return Row() == &DescWait; }, 60);
        return frames;
    }
};

TEST_F(E2eCannonDragoTest, ThePlainSwordClangsOffDragoTheThirdSwordFromTheGiftFellsIt) {
    ReachField();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(3, GetGameDataRecord().status.sword.equip);
    ASSERT_FALSE(DragoTask().IsNull());
    FaceDrago();
    ASSERT_FALSE(HasFatalFailure());
    PlayedSounds sounds;
    for (int cut = 0; cut < 2; ++cut) {
        DragoBeforeHero();
        EXPECT_GT(Swing([&] { return sounds.Count(26) > cut; }), 0) << "cut " << cut;
    }
    EXPECT_EQ(drago::HIT_POINTS, Drago().nHitPoints) << "the plain sword does it no harm";
    EXPECT_EQ(0, sounds.Count(24));

    TakeTheGift();
    ASSERT_FALSE(HasFatalFailure());
    const GameStatus& status = GetGameDataRecord().status;
    EXPECT_TRUE(status.sword.owned.Test(3));
    EXPECT_TRUE(status.mask.owned.Test(3));
    EXPECT_NE(3, status.mask.equip) << "the mask is given, not worn";
    const Handle hDrago = DragoTask();
    ASSERT_FALSE(hDrago.IsNull()) << "placed again with the scene";
    FaceDrago();
    ASSERT_FALSE(HasFatalFailure());
    sounds.Take();
    int cuts = 0;
    while (PG::EnableTaskHandle(hDrago) && cuts < 12) {
        DragoBeforeHero();
        const int before = Drago().nHitPoints;
        ASSERT_GT(Swing([&] { return Drago().nHitPoints < before; }), 0) << "cut " << cuts;
        ++cuts;
        // Down, then up again or dying: set before the hero once more while it lives.
        RunUntil([&] { return !PG::EnableTaskHandle(hDrago) || ProcessOf(Drago().hAI) != &drago::KnockDownProc; }, 80);
        if (PG::EnableTaskHandle(hDrago) && ProcessOf(Drago().hAI) == &drago::DyingProc) break;
    }
    ASSERT_TRUE(!PG::EnableTaskHandle(hDrago) || ProcessOf(Drago().hAI) == &drago::DyingProc) << cuts << " cuts";
    EXPECT_EQ(cuts, sounds.Count(24));
    EXPECT_EQ(0, sounds.Count(26));
    RunUntil([&] { return !PG::EnableTaskHandle(hDrago); }, 70);
    EXPECT_FALSE(PG::EnableTaskHandle(hDrago)) << "gone after its 60 blinking frames";
    EXPECT_EQ(1, sounds.Count(27));
}

TEST_F(E2eCannonDragoTest, WithTheStrengthMaskHeLiftsTheCannonItsPilotJumpsOutAndThrownItBreaks) {
    ReachField();
    ASSERT_FALSE(HasFatalFailure());
    TakeTheGift();
    ASSERT_FALSE(HasFatalFailure());
    // Worn as the outfit screen wears it.
    ASSERT_EQ(1, MsgEquipMask.Send(GetGameDataTask(), 3, Handle()));
    ASSERT_EQ(5, App().RunFrames(5));
    const Handle cannon = NamedGameObject("CANNON0", &cannon::Kind::MainProc);
    ASSERT_FALSE(cannon.IsNull());
    const cannon::Work& w = *MonsterWorkOf<cannon::Work>(cannon);
    const Vector3 at = w.vPos;
    PutHeroAt({at.x, 0.0f, at.z - 0.9f}, kNorth);  // his probe, 0.3 ahead, inside its sphere
    ASSERT_GT(RunUntil([&] { return ProcessOf(w.hAI) == &cannon::ActiveProc; }, 10), 0) << "seen by the camera";
    const auto pilots = [] {
        int n = 0;
        for (Handle h : RegisteredGameObjects())
            if (ProcessOf(h) == &zelhead::Kind::MainProc && MsgIsName.Send(h, cannon::PILOT_NAME, Handle()) == 1) ++n;
        return n;
    };
    ASSERT_EQ(0, pilots());
    // The marks of type 3 shown over it.
    const auto marks = [&] {
        int n = 0;
        for (Handle h : RegisteredGameObjects()) {
            const TaskProc p = ProcessOf(h);
            if (p != &MarkTaskProc && p != &MarkRiseProc && p != &MarkStillProc) continue;
            if (const MarkWork* m = EffectWorkOf<MarkWork>(h); m != nullptr && m->nType == 3) ++n;
        }
        return n;
    };
    const int marksBefore = marks();
    PlayedSounds sounds;
    Hold(CTLBIT_B, 1);
    ASSERT_EQ(&DescLiftHeavy, Row()) << "the heavy lift, at " << Position().x << ", " << Position().z;
    ASSERT_EQ(cannon, s_hLiftObject);
    // He strains, then raises it: the Cannon is lifted, and its pilot jumps out only as that ends.
    ASSERT_GT(RunUntil([&] { return ProcessOf(w.hAI) == &cannon::LiftedProc; }, 120), 0);
    EXPECT_EQ(0, pilots());
    EXPECT_EQ(marksBefore, marks());
    ASSERT_GT(RunUntil([&] { return ProcessOf(w.hAI) != &cannon::LiftedProc; }, 120), 0);
    EXPECT_EQ(&cannon::CarriedProc, ProcessOf(w.hAI));
    EXPECT_EQ(1, pilots()) << "one pilot as the lift ends";
    EXPECT_EQ(marksBefore + 1, marks()) << "mark 3 as the lift ends";
    EXPECT_EQ(1, sounds.Count(7));
    // Held overhead, attack throws it.
    ASSERT_EQ(5, App().RunFrames(5));
    ASSERT_EQ(&cannon::CarriedProc, ProcessOf(w.hAI));
    Hold(CTLBIT_A, 1);
    ASSERT_GT(RunUntil([&] { return ProcessOf(w.hAI) == &cannon::FlyingProc; }, 5), 0);
    int flying = 0;
    ASSERT_GT(RunUntil(
                  [&] {
                      if (ProcessOf(w.hAI) == &cannon::FlyingProc) {
                          EXPECT_EQ(cannon::FLYING_CATEGORY, w.cSphere.nCategory);
                          ++flying;
                      }
                      return !PG::EnableTaskHandle(cannon);
                  },
                  300),
              0)
        << "it never broke";
    EXPECT_GT(flying, 3);
    EXPECT_GE(sounds.Count(6), 3) << "three landings at least";
    EXPECT_EQ(1, sounds.Count(25));
    EXPECT_EQ(1, pilots()) << "the throw lets out no second pilot";
}

TEST_F(E2eCannonDragoTest, DragosFireIsFifteenShotsAndTheCannonsFirstBombComes91FramesAfterItWakes) {
    ReachField();
    ASSERT_FALSE(HasFatalFailure());
    // Drago set firing with the hero four units south of it, facing it: the variant-1 shots
    // begun near it while it fires.
    drago::Work& d = Drago();
    d.vPos = d.vPrevPos = kDragoAt;
    d.cSphere.SetPosition(kDragoAt.x, kDragoAt.y, kDragoAt.z);
    PutHero({kDragoAt.x, 0.0f, kDragoAt.z - 4.0f}, kNorth, 1);
    PG::ChangeTaskProcess(d.hAI, &drago::FireProc);
    int shots = 0;
    for (int n = 0; n < 120 && ProcessOf(d.hAI) == &drago::FireProc; ++n) {
        ASSERT_EQ(1, App().RunFrames(1));
        for (Handle h : RegisteredGameObjects())
            if (ProcessOf(h) == &MtShotLaunchA)
                if (const MtShotWorkA* s = EffectWorkOf<MtShotWorkA>(h); s != nullptr && s->nCount == 0)
                    if (Length3(s->cEntry.GetPosition() - kDragoAt) < 4.0f) ++shots;
    }
    EXPECT_NE(&drago::FireProc, ProcessOf(d.hAI)) << "the fire ends";
    EXPECT_EQ(15, shots);

    // The Cannon woken by the camera: its first bomb in its 91st active frame.
    const Handle cannon = NamedGameObject("CANNON0", &cannon::Kind::MainProc);
    ASSERT_FALSE(cannon.IsNull());
    const cannon::Work& c = *MonsterWorkOf<cannon::Work>(cannon);
    PutHeroAt({c.vPos.x, 0.0f, c.vPos.z - 5.0f}, kNorth);
    ASSERT_GT(RunUntil([&] { return ProcessOf(c.hAI) == &cannon::ActiveProc; }, 30), 0) << "seen by the camera";
    const int bombs = CountGameObjects(&BombFlyingState);
    const int first = RunUntil([&] { return CountGameObjects(&BombFlyingState) > bombs; }, 120);
    EXPECT_EQ(91, first) << "frames after it woke";
}

}  // namespace
