// The sword attack and the shield defence with the sample world's motions (attack5 of 120 frames,
// defense of 30): the combo windows, the lunges, the swing cues and what the sword and shield
// tasks are told, the defence's guard, walking and strafing round a target, and their splash in
// deep water.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "pchar_fixture.h"
#include "support/generated_world.h"
#include "system/sound/played_sounds.h"
#include "task/game/effect_fixture.h"
#include "task/game/objpchar/pchar_attach.h"
#include "task/game/objpchar/pchar_events.h"
#include "task/game/objpchar/pchar_fight.h"
#include "task/game/task_equipitem.h"
#include "task/gamedata_record.h"
#include "typesafeprocess/p_system/ccbclass.h"

namespace {

class FightTest : public GeneratedWorldTest<PlayerTest> {
protected:
    void SetUp() override {
        GeneratedWorldTest<PlayerTest>::SetUp();
        CopyWorldFolder("chr", folder.path());
        StartOn(TestGround{});
        GetGameRun().SetWaterLevel(-5);
        Data().status.sword.equip = 0;
        Data().status.shield.equip = 0;
        PlaceStanding(40, 40);
    }
    void TearDown() override {
        EquipReadyTimers::Clear();
        PlayerTest::TearDown();
    }
    static const SpaceEntry& SwordSphere() {
        const Handle h = Work().hSword;
        return static_cast<CcbClass<SwordItemWork, PG>*>(PG::GetTaskParam(h))->GetWork(h)->sphere;
    }
    static const SpaceEntry& ShieldSphere() {
        const Handle h = Work().hShield;
        return static_cast<CcbClass<ShieldItemWork, PG>*>(PG::GetTaskParam(h))->GetWork(h)->sphere;
    }
    // The camera made and locked on to a candidate placed at the point: the hero in the lock-on row.
    void LockOnTo(LockOnCandidate& target, Vector3 at) {
        ASSERT_EQ(1, Run("@CAMERA ITEM CAMERA PCHR"));
        target.Place(at);
        Frames(2);
        HoldControl(CTLID_LS, true);
        Frames(1);
        HoldControl(CTLID_LS, false);
        Frames(1);
        ASSERT_EQ(&DescLockOn, Row());
    }
    // One frame with attack pressed in it.
    void Press(int id) {
        Hold({id});
        Frames(1);
        Hold({id}, false);
    }

    // What each frame of an attack did.
    struct AttackFrame {
        float dz;                 // the lunge
        std::vector<int> sounds;  // the sounds asked for
        int category;             // the sword's after the frame
        std::uint32_t flags;
    };
    // Attack pressed while standing, then one frame after another until the hero stands again;
    // attack is pressed again in the frames listed (counted from the first attack frame, 1).
    std::vector<AttackFrame> Attack(std::vector<int> pressAt) {
        Press(CTLID_A);  // the row switches in this frame; the attack's frames begin with the next
        EXPECT_EQ(&DescAttack, Row());
        std::vector<AttackFrame> frames;
        PlayedSounds sounds;
        for (int f = 1; f <= 80 && Row() == &DescAttack; ++f) {
            const float z = Position().z;
            bool pressed = false;
            for (int p : pressAt) pressed = pressed || p == f;
            if (pressed) Hold({CTLID_A});
            Frames(1);
            if (pressed) Hold({CTLID_A}, false);
            frames.push_back({Position().z - z, sounds.Take(), SwordSphere().nCategory, SwordSphere().dwAttribute});
        }
        return frames;
    }
    static int CutCues(const std::vector<AttackFrame>& frames, std::vector<int>* at = nullptr) {
        int n = 0;
        for (std::size_t i = 0; i < frames.size(); ++i)
            for (int s : frames[i].sounds)
                if (s == 34 || s == 35) {
                    ++n;
                    if (at != nullptr) at->push_back(static_cast<int>(i) + 1);
                }
        return n;
    }
    static std::vector<int> LungeRuns(const std::vector<AttackFrame>& frames) {
        std::vector<int> runs;
        int run = 0;
        for (const AttackFrame& f : frames) {
            if (f.dz > 0.0f) {
                EXPECT_NEAR(0.16f, f.dz, 1e-4f);
                ++run;
            } else if (run > 0) {
                runs.push_back(run);
                run = 0;
            }
        }
        if (run > 0) runs.push_back(run);
        return runs;
    }
};

// The frames of the whole motion: the phase grows by 0.02 until it passes 1.
int FullLength() {
    float phase = 0.0f;
    int frames = 0;
    while (phase <= 1.0f) {
        phase += 0.02f;
        ++frames;
    }
    return frames;
}

// The phase grows by 0.02 from 0; a window closes once the phase at the start of a frame has
// passed its frame of 120 (20: 0.167 in frame 10, 40: 0.333 in frame 18, 80: 0.667 in frame 35).
TEST_F(FightTest, EachComboWindowCarriesTheCutOnOnlyWithAPressBeforeItCloses) {
    const struct {
        std::vector<int> presses;
        int frames;  // until the attack ends
        int cues;
        std::vector<int> lunges;
    } cases[] = {
        {{}, 10, 1, {1}},             // one cut: ends at frame 20, the lunge just begun
        {{3}, 18, 2, {6}},            // a press in window 1: the second cut, ended at frame 40
        {{9}, 18, 2, {6}},            // the last frame of window 1 still counts
        {{10}, 10, 1, {1}},           // the closing frame counts for neither window
        {{3, 12}, 35, 4, {6, 7, 1}},  // and window 2: the closing cut, cut off at frame 80
        {{3, 12, 20}, FullLength(), 4, {6, 7, 8}},
    };
    for (const auto& c : cases) {
        const std::vector<AttackFrame> frames = Attack(c.presses);
        EXPECT_EQ(c.frames, static_cast<int>(frames.size())) << c.presses.size();
        EXPECT_EQ(c.cues, CutCues(frames)) << c.presses.size();
        EXPECT_EQ(c.lunges, LungeRuns(frames)) << c.presses.size();
        EXPECT_EQ(&DescWait, Row());
        Frames(2);
    }
}

TEST_F(FightTest, TheFullComboCuesFourTimesAndItsLastCutIsStrong) {
    const std::vector<AttackFrame> frames = Attack({3, 12, 20});
    ASSERT_EQ(FullLength(), static_cast<int>(frames.size()));
    std::vector<int> at;
    ASSERT_EQ(4, CutCues(frames, &at));
    // Once the phase has passed frames 10, 25, 55 and 80 of 120: in frames 5, 11, 23 and 34.
    EXPECT_EQ((std::vector<int>{5, 11, 23, 34}), at);
    for (int f : at) {
        const std::vector<int>& s = frames[f - 1].sounds;
        ASSERT_EQ(2u, s.size()) << f;
        EXPECT_EQ(SOUND_SWING, s[0]) << f;  // the sword's swing sound, then the cry
    }
    EXPECT_EQ(EQUIP_CATEGORY_IDLE, frames[3].category);  // the blade strikes from frame 5 on
    EXPECT_EQ(SWORD_CATEGORY_SWING, frames[4].category);
    EXPECT_EQ(0u, frames[32].flags & SWORD_FLAG_STRONG);
    EXPECT_EQ(SWORD_FLAG_STRONG, frames[33].flags & SWORD_FLAG_STRONG);
    // Leaving the attack ends the swing.
    EXPECT_EQ(EQUIP_CATEGORY_IDLE, SwordSphere().nCategory);
    EXPECT_EQ(0u, SwordSphere().dwAttribute);
}

// The sample world's closing cut sweeps the blade below the feet (into the ground it strikes
// sparks from), and no cut before it does.
TEST_F(FightTest, OnlyTheClosingCutReachesBelowTheGround) {
    Press(CTLID_A);
    float lowestBefore = 10.0f, lowestClosing = 10.0f;
    for (int f = 1; f <= 60 && Row() == &DescAttack; ++f) {
        if (f == 3 || f == 12 || f == 20) Hold({CTLID_A});
        Frames(1);
        Hold({CTLID_A}, false);
        const Handle h = Work().hSword;
        const float y = static_cast<CcbClass<SwordItemWork, PG>*>(PG::GetTaskParam(h))->GetWork(h)->vBlade.y - Position().y;
        float& lowest = s_fMotionPhase > MotionPhaseOfFrame(MOTION_ATTACK5, 80) ? lowestClosing : lowestBefore;
        lowest = std::min(lowest, y);
    }
    std::printf("the blade's lowest point: %.3f before the closing cut, %.3f in it\n", lowestBefore, lowestClosing);
    EXPECT_GT(lowestBefore, 0.0f);
    EXPECT_LT(lowestClosing, 0.0f);
}

TEST_F(FightTest, APoweredUpHeroCutsStrongFromTheStart) {
    Work().nStatus |= PLAYER_STATUS_POWERUP;
    Press(CTLID_A);
    EXPECT_EQ(SWORD_FLAG_STRONG, SwordSphere().dwAttribute & SWORD_FLAG_STRONG);
    Frames(20);
    EXPECT_EQ(&DescWait, Row());
    EXPECT_EQ(0u, SwordSphere().dwAttribute);
    Work().nStatus &= ~PLAYER_STATUS_POWERUP;
}

TEST_F(FightTest, WithoutASwordOrShieldTheHeroNeitherAttacksNorDefends) {
    Data().status.sword.equip = OUTFIT_EQUIP_NONE;
    Data().status.shield.equip = OUTFIT_EQUIP_NONE;
    Press(CTLID_A);
    EXPECT_EQ(&DescWait, Row());
    Hold({CTLID_RS2});
    Frames(2);
    EXPECT_EQ(&DescWait, Row());
}

TEST_F(FightTest, TheShieldGuardsWhileRaisedAndHeldAndStopsAsItComesDown) {
    PlayedSounds sounds;
    Hold({CTLID_RS2});
    Frames(1);
    ASSERT_EQ(&DescDefend, Row());
    EXPECT_EQ((std::vector<int>{18}), sounds.Take());
    EXPECT_EQ(SHIELD_CATEGORY_GUARD, ShieldSphere().nCategory);
    Frames(7);  // raised to frame 15 of 30 and held there
    EXPECT_FLOAT_EQ(0.5f, s_fMotionPhase);
    Frames(30);
    EXPECT_FLOAT_EQ(0.5f, s_fMotionPhase);
    EXPECT_EQ(SHIELD_CATEGORY_GUARD, ShieldSphere().nCategory);
    Hold({CTLID_RS2}, false);
    Frames(1);  // the lowering begins: no guard from here
    EXPECT_EQ(&DescDefend, Row());
    EXPECT_EQ(EQUIP_CATEGORY_IDLE, ShieldSphere().nCategory);
    int lowering = 0;
    while (Row() == &DescDefend && lowering < 20) {
        Frames(1);
        ++lowering;
    }
    EXPECT_EQ(7, lowering);  // 0.5 to past 1.0 by 0.08
    EXPECT_EQ(&DescBump, Row());
    EXPECT_EQ(EQUIP_CATEGORY_IDLE, ShieldSphere().nCategory);
    EXPECT_EQ(40.0f, Position().z);
}

// The raise is held once the phase has passed frame 15 of 30; a phase that lands exactly on it has
// not passed it, so letting go of defend in that frame lowers the shield only in the next.
TEST_F(FightTest, ThePhaseLandingExactlyOnTheHoldFrameHasNotPassedIt) {
    Hold({CTLID_RS2});
    Frames(1);
    ASSERT_EQ(&DescDefend, Row());
    const float hold = 15.0f / 30.0f;
    float before = hold - 0.08f;  // the phase that the step of 0.08 takes exactly onto the hold
    while (before + 0.08f < hold) before = std::nextafter(before, 1.0f);
    while (before + 0.08f > hold) before = std::nextafter(before, 0.0f);
    ASSERT_EQ(hold, before + 0.08f);
    s_fMotionPhase = before;
    Hold({CTLID_RS2}, false);
    Frames(1);
    EXPECT_EQ(hold, s_fMotionPhase);
    EXPECT_EQ(SHIELD_CATEGORY_GUARD, ShieldSphere().nCategory) << "still raised: the lowering has not begun";
    Frames(1);
    EXPECT_EQ(hold, s_fMotionPhase) << "passed now: held back at frame 15";
    EXPECT_EQ(EQUIP_CATEGORY_IDLE, ShieldSphere().nCategory) << "and lowering";
    EXPECT_EQ(&DescDefend, Row());
}

TEST_F(FightTest, ADefendWalkKeepsTheGuardAndReleasingDefendStandsTheHero) {
    Hold({CTLID_RS2});
    Frames(2);
    Hold({CTLID_UP});
    Frames(2);
    ASSERT_EQ(&DescDefendWalk, Row());
    EXPECT_EQ(SHIELD_CATEGORY_GUARD, ShieldSphere().nCategory);
    const float z = Position().z;
    Frames(5);
    EXPECT_NEAR(0.55f, Position().z - z, 1e-4f);
    Hold({CTLID_RS2}, false);
    Frames(1);
    EXPECT_EQ(&DescWait, Row());
    EXPECT_EQ(EQUIP_CATEGORY_IDLE, ShieldSphere().nCategory);
}

TEST_F(FightTest, DefendingAtALockOnStrafesAndKeepsTheFacingWhenTheTargetIsAtTheHero) {
    LockOnCandidate target;
    LockOnTo(target, {40, 0, 43});
    ASSERT_FALSE(HasFatalFailure());
    Hold({CTLID_RS2});
    Frames(1);
    ASSERT_EQ(&DescDefendLockOn, Row());
    EXPECT_EQ(SHIELD_CATEGORY_GUARD, ShieldSphere().nCategory);
    // Up and left held: up wins, toward the target.
    Hold({CTLID_UP, CTLID_LEFT});
    Frames(1);
    Vector3 before = Position();
    Frames(3);
    EXPECT_NEAR(0.33f, Position().z - before.z, 1e-4f);
    EXPECT_NEAR(before.x, Position().x, 1e-5f);
    Hold({CTLID_UP}, false);  // left alone: round the target
    before = Position();
    Frames(1);
    EXPECT_NEAR(before.x - 0.11f, Position().x, 1e-3f);

    // The target answers the hero's own point: he keeps his facing, and up steps along it (after
    // which the target lies behind him).
    Hold({CTLID_LEFT}, false);
    Frames(1);
    const float yaw = Work().fYaw;
    target.pos = Position();
    Hold({CTLID_UP});
    before = Position();
    Frames(1);
    EXPECT_EQ(&DescDefendLockOn, Row());
    EXPECT_FLOAT_EQ(yaw, Work().fYaw);
    EXPECT_NEAR(0.11f * std::cos(yaw), Position().z - before.z, 1e-4f);
    EXPECT_NEAR(0.11f * std::sin(yaw), Position().x - before.x, 1e-4f);
    Hold({CTLID_UP}, false);

    Hold({CTLID_RS2}, false);
    Frames(1);
    EXPECT_EQ(&DescLockOn, Row());
    EXPECT_EQ(EQUIP_CATEGORY_IDLE, ShieldSphere().nCategory);
    target.Remove();
}

// The lock-on state strafes the same way: a target at the hero's own point leaves his facing.
TEST_F(FightTest, TheLockOnStateKeepsTheFacingWhenTheTargetIsAtTheHero) {
    LockOnCandidate target;
    LockOnTo(target, {41, 0, 43});
    ASSERT_FALSE(HasFatalFailure());
    Frames(1);
    const float yaw = Work().fYaw;
    EXPECT_GT(yaw, 0.1f);  // turned toward the target
    target.pos = Position();
    Frames(3);
    EXPECT_EQ(&DescLockOn, Row());
    EXPECT_FLOAT_EQ(yaw, Work().fYaw);
    target.Remove();
}

TEST_F(FightTest, ADeepWaterSplashStartsThreePuffsUnderTheHeroThatDriftApart) {
    // The sword's and shield's states answer deep water so; the three puffs start together at the
    // water level under the hero and part by (0.01, 0.01), (-0.01, 0.01) and (0.01, -0.01) a frame.
    GetGameRun().SetWaterLevel(1.5f);
    const Vector3 hero = Position();
    PlayedSounds sounds;
    StateEvent event;
    event.predicate = &IsEvent_DeepWater;
    SplashIntoDeepWater(event);
    std::vector<const PuffWork*> puffs;
    SubTaskTable::Iterator it;
    for (Handle* h = it.FirstData(GetGameObjectRegistryLink()->subTasks); h != nullptr; h = it.NextData())
        if (ProcessOf(*h) == &PuffProc) puffs.push_back(EffectWorkOf<PuffWork>(*h));
    it.End();
    ASSERT_EQ(3u, puffs.size());
    const float drifts[3][2] = {{0.01f, 0.01f}, {-0.01f, 0.01f}, {0.01f, -0.01f}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(hero.x, puffs[i]->x) << i;
        EXPECT_FLOAT_EQ(1.5f, puffs[i]->y) << i;
        EXPECT_FLOAT_EQ(hero.z, puffs[i]->z) << i;
        EXPECT_FLOAT_EQ(drifts[i][0], puffs[i]->fDriftX) << i;
        EXPECT_FLOAT_EQ(drifts[i][1], puffs[i]->fDriftZ) << i;
    }
    EXPECT_EQ(1, sounds.Count(3));
}

}  // namespace
