// The hero's hands with the sample world's real liftables, headless, with replay input: a pot
// lifted with run, carried and thrown (category 9 in flight, five magic pick-ups where it breaks),
// one put down intact, one thrown into the pool (the splash, no magic), a wooden box thrown into
// the pool floating, a rock strained at without mask 3 (left as it lay), and a bomb from item 12
// exploding in his hands (the carry ends before the blast, nothing sent to the dead bomb), and the
// carry locked on to a target, strafing round it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "common/math3d.h"
#include "common/report.h"
#include "e2e_game.h"
#include "e2e_hero.h"
#include "e2e_registry.h"
#include "system/sound/played_sounds.h"
#include "task/game/effect_blast.h"
#include "task/game/objfield/obj_bomb.h"
#include "task/game/objfield/obj_pot.h"
#include "task/game/objfield/obj_rock.h"
#include "task/game/objfield/obj_woodenbox.h"
#include "support/lockon_candidate.h"
#include "task/game/objpchar/pchar_frame.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/sub_camera.h"
#include "task/game/sub_pchar.h"
#include "task/game/task_fielditem.h"
#include "task/gamedata_record.h"
#include "task/gamedata_service.h"
#include "typesafeprocess/p_system/gamedata_messages.h"
#include "typesafeprocess/p_system/object_protocol.h"

namespace {

constexpr float kNorth = 0.0f;
constexpr float kWaterLevel = -0.1f;  // the stage's

std::vector<Handle> MagicPickUps() {
    std::vector<Handle> found;
    for (Handle h : RegisteredGameObjects())
        if (ProcessOf(h) == &FieldItemMagicBounceProc) found.push_back(h);
    return found;
}

bool IsCarryRow(const StateDesc* row) {
    return row == &DescLift || row == &DescLiftLockOn || row == &DescCarry || row == &DescCarryLockOn ||
           row == &DescCarryJump1 || row == &DescCarryJump2;
}

class E2eLiftObjectsTest : public E2eHeroGameTest {
protected:
    // The hero set down 0.6 south of the object, facing it, then run pressed once: the light lift,
    // through to the carry.
    void LiftAndCarry(Handle object) {
        const Vector3 at = *MsgGetPosition.Send(object, Handle());
        PutHeroAt({at.x, 0.0f, at.z - 0.6f}, kNorth);
        ASSERT_EQ(3, App().RunFrames(3));
        Hold(CTLBIT_B, 1);
        ASSERT_EQ(&DescLift, Row());
        ASSERT_EQ(object, s_hLiftObject);
        ASSERT_GT(RunUntil([] { return Row() == &DescCarry; }, 30), 0);
    }
    // Into the game, and the named object (found in its ground state) lifted and carried.
    void ReachCarrying(const char* name, TaskProc ground, Handle* object) {
        ReachStandingHero();
        if (HasFatalFailure()) return;
        *object = NamedGameObject(name, ground);
        ASSERT_FALSE(object->IsNull()) << name;
        LiftAndCarry(*object);
    }
    // Attack tapped while carrying: the throw begins.
    void Throw() {
        Hold(CTLBIT_A, 1);
        ASSERT_TRUE(Row() == &DescThrow || Row() == &DescThrowLockOn);
    }
};

TEST_F(E2eLiftObjectsTest, APotLiftedCarriedAndThrownFliesAsAnAttackAndBreaksIntoFiveMagic) {
    Handle pot;
    ReachCarrying("POT0", &PotGroundState, &pot);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(&PotCarriedState, ProcessOf(pot));

    // Carried south, it stays in his hands.
    const float startZ = s_pPlayerWork->vPos.z;
    Hold(CTLBIT_DOWN, 30);
    ASSERT_EQ(&PotCarriedState, ProcessOf(pot));
    EXPECT_LT(s_pPlayerWork->vPos.z, startZ - 1.0f) << "he walked south with it";
    const Vector3 held = *MsgGetPosition.Send(pot, Handle());
    EXPECT_NEAR(s_pPlayerWork->vPos.x, held.x, 0.6f);
    EXPECT_NEAR(s_pPlayerWork->vPos.z, held.z, 0.6f);
    EXPECT_GT(held.y, 0.2f) << "up in his hands";
    ASSERT_GT(RunUntil([] { return Row() == &DescCarry; }, 10), 0);

    const std::vector<Handle> magicBefore = MagicPickUps();
    PlayedSounds sounds;
    Throw();
    ASSERT_FALSE(HasFatalFailure());
    int flying = 0;
    Vector3 last = held;
    ASSERT_GT(RunUntil(
                  [&] {
                      if (ProcessOf(pot) == &PotFlyingState) {
                          const PotWork& w = *FieldWorkOf<PotWork>(pot);
                          EXPECT_EQ(LIFT_FLYING_CATEGORY, w.sphere.nCategory) << "flying frame " << flying;
                          last = w.sphere.GetPosition();
                          ++flying;
                      }
                      return !PG::EnableTaskHandle(pot);
                  },
                  90),
              0)
        << "the pot never broke";
    EXPECT_GT(flying, 3);
    EXPECT_LT(last.z, held.z - 0.5f) << "it flew on along his facing (south)";
    EXPECT_EQ(1, sounds.Count(POT_BREAK_SOUND));
    EXPECT_EQ(0, sounds.Count(LIFT_SPLASH_SOUND));

    std::vector<Handle> made;
    for (Handle h : MagicPickUps())
        if (std::find(magicBefore.begin(), magicBefore.end(), h) == magicBefore.end()) made.push_back(h);
    ASSERT_EQ(static_cast<std::size_t>(POT_MAGIC_NUM), made.size());
    for (Handle h : made) {
        const Vector3 spawn = FieldWorkOf<FieldItemWork>(h)->sphere.GetPosition();
        EXPECT_NEAR(last.x, spawn.x, 0.5f);
        EXPECT_NEAR(last.z, spawn.z, 0.5f);
    }
}

TEST_F(E2eLiftObjectsTest, APotPutDownStandsIntactAheadOfHim) {
    Handle pot;
    ReachCarrying("POT0", &PotGroundState, &pot);
    ASSERT_FALSE(HasFatalFailure());
    const std::size_t magic = MagicPickUps().size();
    Hold(ControlBit(CTLID_C), 1);
    ASSERT_EQ(&DescPutDown, Row());
    ASSERT_GT(RunUntil([] { return Row() == &DescWait; }, 40), 0);
    ASSERT_EQ(10, App().RunFrames(10));
    ASSERT_TRUE(PG::EnableTaskHandle(pot)) << "put down, it is not broken";
    EXPECT_EQ(&PotGroundState, ProcessOf(pot));
    EXPECT_EQ(LIFT_CATEGORY, FieldWorkOf<PotWork>(pot)->sphere.nCategory);
    const Vector3 at = *MsgGetPosition.Send(pot, Handle());
    const Vector3 ahead = s_pPlayerWork->vPos + s_pPlayerWork->vDir * 0.425f;
    EXPECT_NEAR(ahead.x, at.x, 1e-3f);
    EXPECT_NEAR(ahead.z, at.z, 1e-3f);
    EXPECT_NEAR(0.0f, at.y, 1e-4f) << "on the meadow's ground";
    EXPECT_EQ(magic, MagicPickUps().size());
    EXPECT_TRUE(s_hLiftObject.IsNull());
}

// POTW and BOX2 stand on the ramp down into the shallows; thrown north they come down over water.
TEST_F(E2eLiftObjectsTest, APotThrownIntoThePoolSplashesWithoutMagic) {
    Handle pot;
    ReachCarrying("POTW", &PotGroundState, &pot);
    ASSERT_FALSE(HasFatalFailure());
    const std::size_t magic = MagicPickUps().size();
    PlayedSounds sounds;
    Throw();
    ASSERT_FALSE(HasFatalFailure());
    Vector3 last{};
    ASSERT_GT(RunUntil(
                  [&] {
                      if (PG::EnableTaskHandle(pot)) last = FieldWorkOf<PotWork>(pot)->sphere.GetPosition();
                      return !PG::EnableTaskHandle(pot);
                  },
                  90),
              0);
    EXPECT_LT(last.y, kWaterLevel) << "it came down below the water level";
    EXPECT_GE(sounds.Count(LIFT_SPLASH_SOUND), 1);
    EXPECT_EQ(0, sounds.Count(POT_BREAK_SOUND));
    ASSERT_EQ(5, App().RunFrames(5));
    EXPECT_EQ(magic, MagicPickUps().size());
}

TEST_F(E2eLiftObjectsTest, AWoodenBoxThrownIntoThePoolFloatsAtTheWaterLevel) {
    Handle box;
    ReachCarrying("BOX2", &WoodenBoxGroundState, &box);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(&WoodenBoxCarriedState, ProcessOf(box));
    Throw();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(RunUntil([&] { return ProcessOf(box) == &WoodenBoxFloatingState; }, 90), 0)
        << "not floating; now in " << (PG::EnableTaskHandle(box) ? "another state" : "pieces");
    // Held at the water level; its model bobs round a point 0.1 below it.
    float low = 1e9f, high = -1e9f;
    for (int n = 0; n < 70; ++n) {
        ASSERT_EQ(1, App().RunFrames(1));
        ASSERT_EQ(&WoodenBoxFloatingState, ProcessOf(box)) << "frame " << n;
        const WoodenBoxWork& w = *FieldWorkOf<WoodenBoxWork>(box);
        EXPECT_EQ(kWaterLevel, w.sphere.GetPosition().y) << "frame " << n;
        const float y = w.pModel->rec.world.matrix.m[3][1];
        low = std::min(low, y);
        high = std::max(high, y);
    }
    const float centre = kWaterLevel - WOODENBOX_BOB_SINK;
    EXPECT_NEAR(centre - WOODENBOX_BOB_HEIGHT, low, 0.01f);
    EXPECT_NEAR(centre + WOODENBOX_BOB_HEIGHT, high, 0.01f);
}

TEST_F(E2eLiftObjectsTest, WithoutMaskThreeHeStrainsAtARockAndGivesUpLeavingItAsItLay) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(3, GetGameDataRecord().status.mask.equip);
    const Handle rock = NamedGameObject("ROCK4", &RockGroundState);
    ASSERT_FALSE(rock.IsNull());
    const Vector3 before = *MsgGetPosition.Send(rock, Handle());
    // Walked up against it from the south (its solid sphere stops him), then run pressed.
    PutHeroAt({before.x, 0.0f, before.z - 4.0f}, kNorth);
    ASSERT_EQ(3, App().RunFrames(3));
    Hold(CTLBIT_UP, 60);
    Hold(0, 20);
    std::printf("against the rock at z %.3f (its centre %.3f)\n", s_pPlayerWork->vPos.z, before.z);
    ASSERT_EQ(&DescWait, Row());
    Hold(CTLBIT_B, 1);
    ASSERT_EQ(&DescLiftHeavy, Row());
    EXPECT_EQ(rock, s_hLiftObject);
    // Straining: the arms' phase falls back again and again instead of rising past the strain.
    int fallsBack = 0;
    float phase = s_fMotionPhase;
    const int frames = RunUntil(
        [&] {
            if (Row() == &DescLiftHeavy) {
                if (s_fMotionPhase < phase) ++fallsBack;
                phase = s_fMotionPhase;
            }
            return Row() != &DescLiftHeavy;
        },
        300);
    ASSERT_GT(frames, 0) << "the strain never ended";
    EXPECT_GE(fallsBack, 2);
    EXPECT_GT(RunUntil([] { return Row() == &DescWait; }, 60), 0) << "he stands again";
    // Never lifted: still on the ground, where it was, its lift counter never started.
    EXPECT_EQ(&RockGroundState, ProcessOf(rock));
    const RockWork& w = *LiftWorkOf<RockWork>(rock);
    EXPECT_EQ(0, w.counter);
    EXPECT_EQ(LIFT_CATEGORY, w.body.nCategory);
    const Vector3 after = *MsgGetPosition.Send(rock, Handle());
    EXPECT_EQ(before.x, after.x);
    EXPECT_EQ(before.y, after.y);
    EXPECT_EQ(before.z, after.z);
}

TEST_F(E2eLiftObjectsTest, ABombExplodingInHisHandsEndsTheCarryFirstAndIsSentNothingAfter) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    PutHeroAt({150, 0, 140}, kNorth);
    ASSERT_EQ(3, App().RunFrames(3));
    GameStatus& status = GetGameDataRecord().status;
    status.item.Set(12);
    status.itemVar[ITEMVAR_BOMBS] = 5;
    const SelectItemParam bombOnButton1{0, 12};
    ASSERT_EQ(1, MsgSelectItem.Send(GetGameDataTask(), &bombOnButton1, Handle()));
    ReportCapture reports;
    Hold(ControlBit(CTLID_X), 1);
    ASSERT_EQ(1, App().RunFrames(1));  // the hero reads the pressed item
    const Handle bomb = s_hLiftObject;
    ASSERT_FALSE(bomb.IsNull());
    ASSERT_EQ(&BombLiftedState, ProcessOf(bomb));
    ASSERT_GT(RunUntil([] { return Row() == &DescCarry; }, 30), 0);

    const int blasts = CountGameObjects(&BlastTaskProc);
    int frame = 0, carryEnded = -1, blasted = -1;
    for (; frame < 200 && blasted < 0; ++frame) {
        ASSERT_EQ(1, App().RunFrames(1));
        if (carryEnded < 0 && !IsCarryRow(Row())) carryEnded = frame;
        if (CountGameObjects(&BlastTaskProc) > blasts) blasted = frame;
        if (blasted < 0) {
            ASSERT_TRUE(PG::EnableTaskHandle(bomb)) << "gone without a blast, frame " << frame;
        }
    }
    ASSERT_GE(blasted, 0) << "the bomb never went off";
    EXPECT_FALSE(PG::EnableTaskHandle(bomb));
    ASSERT_GE(carryEnded, 0) << "still carrying after the blast";
    EXPECT_LE(carryEnded, blasted);
    std::printf("bomb in the hands: the carry ended on frame %d, the blast on frame %d\n", carryEnded, blasted);
    ASSERT_EQ(30, App().RunFrames(30));
    EXPECT_FALSE(IsCarryRow(Row()));
    for (const ReportRecord& r : reports.records())
        EXPECT_EQ(std::string::npos, r.file.find("tasklist_ops")) << "a message to a dead task, line " << r.line;
}

// Locked on while carrying, he strafes round the target facing it: up closes in, down backs off,
// right and left step sideways (opposite ways); of several directions held the last in that order
// wins.
TEST_F(E2eLiftObjectsTest, CarryingLockedOnHeStrafesAndTheLastOfUpDownRightLeftWins) {
    Handle pot;
    ReachCarrying("POT0", &PotGroundState, &pot);
    ASSERT_FALSE(HasFatalFailure());
    static LockOnCandidate target;
    struct Removed {
        ~Removed() { target.Remove(); }
    } removed;
    target.Place(s_pPlayerWork->vPos + Vector3{0.0f, 0.0f, 4.0f});
    Hold(0, 2);
    Hold(ControlBit(CTLID_LS), 1);
    Hold(0, 2);
    ASSERT_EQ(target.hTask, GetLockOnTarget());
    ASSERT_EQ(&DescCarryLockOn, Row());

    // The way he went in 8 frames of the word held (a unit vector in x, z), and the distance to the
    // target before and after.
    struct Step {
        float x, z, before, after;
    };
    const auto strafe = [&](std::uint32_t word) {
        const Vector3 from = s_pPlayerWork->vPos;
        Hold(word, 8, [&] {
            EXPECT_EQ(&DescCarryLockOn, Row());
            const Vector3 to = target.pos - s_pPlayerWork->vPos;
            const float facing = s_pPlayerWork->vDir.x * to.x + s_pPlayerWork->vDir.z * to.z;
            EXPECT_NEAR(std::hypot(to.x, to.z), facing, 0.02f) << "he faces the target";
        });
        Hold(0, 1);
        const Vector3 to = s_pPlayerWork->vPos;
        const float length = std::hypot(to.x - from.x, to.z - from.z);
        EXPECT_GT(length, 0.1f) << "word " << word;
        return Step{(to.x - from.x) / length, (to.z - from.z) / length,
                    std::hypot(target.pos.x - from.x, target.pos.z - from.z),
                    std::hypot(target.pos.x - to.x, target.pos.z - to.z)};
    };
    const Step up = strafe(CTLBIT_UP);
    EXPECT_LT(up.after, up.before - 0.1f) << "up closes in";
    const Step down = strafe(CTLBIT_DOWN);
    EXPECT_GT(down.after, down.before + 0.1f) << "down backs off";
    const Step right = strafe(CTLBIT_RIGHT);
    const Step left = strafe(CTLBIT_LEFT);
    EXPECT_NEAR(right.before, right.after, 0.1f) << "sideways";
    EXPECT_NEAR(left.before, left.after, 0.1f) << "sideways";
    EXPECT_NEAR(-1.0f, right.x * left.x + right.z * left.z, 0.05f) << "right and left opposite";

    const struct {
        std::uint32_t word;
        const Step& wins;
        const char* what;
    } cases[] = {
        {CTLBIT_UP | CTLBIT_DOWN, down, "up and down"},
        {CTLBIT_UP | CTLBIT_RIGHT, right, "up and right"},
        {CTLBIT_DOWN | CTLBIT_RIGHT, right, "down and right"},
        {CTLBIT_RIGHT | CTLBIT_LEFT, left, "right and left"},
        {CTLBIT_UP | CTLBIT_DOWN | CTLBIT_RIGHT | CTLBIT_LEFT, left, "all four"},
    };
    for (const auto& c : cases) {
        const Step went = strafe(c.word);
        EXPECT_NEAR(1.0f, went.x * c.wins.x + went.z * c.wins.z, 0.05f) << c.what;
    }
    EXPECT_EQ(&PotCarriedState, ProcessOf(pot)) << "still in his hands";
}

}  // namespace

