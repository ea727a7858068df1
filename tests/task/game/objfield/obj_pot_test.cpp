// The pot's life cycle driven by a stand-in carrier: found by the probe of kind 1 (radius 0.5 for
// that test only), lifted, carried and thrown (category 9 in flight, five magic pick-ups where it
// breaks), dropped during the lift (it rises first), thrown into water (a splash, sound 3, no
// magic), struck on the ground, and the answers that change with the state.
#include <gtest/gtest.h>

#include <cmath>

#include "common/report.h"
#include "liftable_fixture.h"
#include "task/game/objfield/obj_pot.h"

namespace {

class PotTest : public LiftableTest {
protected:
    static PotWork& Pot(Handle h) { return FieldWork<PotWork>(h); }
};

TEST_F(PotTest, TheProbeOfKindOneWidensToHalfAUnitForThatTestOnly) {
    const Handle h = CreatePot("P0", 20, 0, 20, 0, "Root");
    const struct {
        int kind;
        float distance;
        int inside;
    } cases[] = {{1, 0.45f, 1}, {1, 0.55f, 0}, {0, 0.45f, 0}, {0, 0.2f, 1}, {2, 0.3f, 0}};
    for (const auto& c : cases) {
        // The fields are the kind, then x, y, z; the offset runs along z from the pot at (20, 0,
        // 20).
        const HitTestParam p{c.kind, 20.0f, 0.0f, 20.0f + c.distance};
        EXPECT_EQ(c.inside, MsgHitTest.Send(h, &p, Handle())) << c.kind << " " << c.distance;
        // Checked after every case: any widening of the radius is undone before MsgHitTest
        // returns.
        EXPECT_EQ(LIFT_RADIUS, Pot(h).sphere.sphere.radius) << "restored";
    }
    const Vector3 near{20.0f, 0.0f, 20.45f};
    EXPECT_EQ(1, MsgLiftProbe.Send(h, &near, Self()));
    EXPECT_EQ(h, Probe(near));
    // A flags answer of 0 selects the normal lift; the rock answers ROCK_FLAGS instead.
    EXPECT_EQ(0, MsgGetFlags.Send(h, Self()));  // the normal lift
    EXPECT_TRUE(Probe({20.0f, 0.0f, 20.55f}).IsNull());
}

TEST_F(PotTest, ThrownItFliesInCategoryNineAndBreaksIntoFiveMagicWhereItLands) {
    PlayedSounds sounds;
    const Handle h = CreatePot("P0", 20, 0, 20, 0, "Root");
    ASSERT_EQ(h, Probe({20.0f, 0.0f, 20.3f}));
    LiftAndCarry(h);
    EXPECT_EQ(&PotCarriedState, ProcessOf(h));
    EXPECT_EQ(1.0f, At(h).y) << "at the hands";
    const int magic = Magic();
    Throw(h, {1, 0, 0}, 0.1f);
    Vector3 last;
    int flying = 0;
    // Each flying frame counts, checks the flying category and records the position; the wait ends
    // on the first frame out of flight.
    const int frames = FramesUntil([&] {
        if (ProcessOf(h) != &PotFlyingState) return true;
        ++flying;
        EXPECT_EQ(LIFT_FLYING_CATEGORY, Pot(h).sphere.nCategory);
        last = Pot(h).sphere.GetPosition();
        return false;
    });
    ASSERT_GT(frames, 0);
    EXPECT_EQ(&PotBreakingState, ProcessOf(h));
    EXPECT_GT(flying, 10);
    const Vector3 broke = Pot(h).sphere.GetPosition();
    EXPECT_EQ(0.0f, broke.y) << "on the ground";
    // The break point lies 0.1 beyond the last flying x, the throw speed of one more step.
    EXPECT_NEAR(last.x + 0.1f, broke.x, 1e-4f);
    Frames(1);
    EXPECT_FALSE(Alive(h));
    EXPECT_EQ(magic + POT_MAGIC_NUM, Magic());
    // Every magic pick-up must spawn within 0.05 of the break point in x and z.
    for (Handle m : RegisteredTasks()) {
        if (ProcessOf(m) != &FieldItemMagicBounceProc) continue;
        const Vector3 spawn = FieldWork<FieldItemWork>(m).sphere.GetPosition();
        EXPECT_NEAR(broke.x, spawn.x, 0.05f);
        EXPECT_NEAR(broke.z, spawn.z, 0.05f);
    }
    EXPECT_EQ(1, sounds.Count(POT_BREAK_SOUND));
    EXPECT_EQ(0, sounds.Count(LIFT_SPLASH_SOUND));
}

TEST_F(PotTest, DroppedDuringTheLiftItRisesWithItsCreationLaunchThenBreaks) {
    const Handle h = CreatePot("P0", 20, 0, 20, 0, "Root");
    // Lift without MsgLiftDone: after two frames held in the lift, the carrier lets go and drops
    // it.
    MsgLift.Send(h, Self());
    Carrier().hHeld = h;
    Carrier().holding = true;
    Frames(2);
    Carrier().holding = false;
    MsgDrop.Send(h, Self());
    EXPECT_EQ(&PotFlyingState, ProcessOf(h));
    Frames(1);
    // One frame after the drop, y is 1 plus the launch minus one step of gravity, so the pot first
    // rises.
    EXPECT_NEAR(1.0f + LIFT_THROW_LAUNCH - LIFT_GRAVITY, Pot(h).sphere.sphere.y, 1e-5f);
    EXPECT_EQ(20.0f, Pot(h).sphere.sphere.x) << "straight down";
    const int magic = Magic();
    ASSERT_GT(FramesUntilGone(h), 0);
    EXPECT_EQ(magic + POT_MAGIC_NUM, Magic());
}

TEST_F(PotTest, BelowTheWaterLevelItBreaksWithASplashAndNoMagic) {
    PlayedSounds sounds;
    // Water stands 0.5 above the flat ground at 0, so the pot stops between the two.
    GetGameRun().SetWaterLevel(0.5f);
    const Handle h = CreatePot("P0", 20, 0, 20, 0, "Root");
    LiftAndCarry(h);
    const int magic = Magic();
    Throw(h, {0, 0, 1}, 0.1f);
    ASSERT_GT(FramesUntil([h] { return ProcessOf(h) != &PotFlyingState; }), 0);
    EXPECT_LT(Pot(h).sphere.sphere.y, 0.5f);
    EXPECT_GT(Pot(h).sphere.sphere.y, 0.0f) << "in the water, not on the bottom";
    Frames(1);
    EXPECT_FALSE(Alive(h));
    EXPECT_EQ(magic, Magic());
    EXPECT_EQ(1, sounds.Count(LIFT_SPLASH_SOUND));
    EXPECT_EQ(0, sounds.Count(POT_BREAK_SOUND));
    // The splash shows as one flat ring and four puffs instead of magic.
    EXPECT_EQ(1, Count(&FlatRingProc));
    EXPECT_EQ(4, Count(&PuffProc));
}

TEST_F(PotTest, OnTheGroundANewBlowOrBlastBreaksItOnItsNextFrameAnOldOneDoesNot) {
    const struct {
        std::uint32_t previous, current;
        bool breaks;
    } cases[] = {{0, HIT_HERO_ATTACK, true}, {0, 1u << 11, true}, {HIT_HERO_ATTACK, HIT_HERO_ATTACK, false}, {0, 1u << 5, false}};
    for (const auto& c : cases) {
        const Handle h = CreatePot("P0", 20, 0, 20, 0, "Root");
        const int magic = Magic();
        SpaceEntry& s = Pot(h).sphere;
        s.hitCategories.previous = c.previous;
        s.hitCategories.current = c.current;
        // The trigger holds only newly set bits. So a repeated attack (previous equal to current)
        // gives 0 and does not break the pot, and bit 5 is no breaker.
        s.hitCategories.trigger = c.current & ~c.previous;
        Frames(1);
        // The break is chosen on the first frame, and the pot is gone on the second.
        EXPECT_EQ(c.breaks ? &PotBreakingState : &PotGroundState, ProcessOf(h)) << c.current;
        Frames(1);
        EXPECT_EQ(!c.breaks, Alive(h));
        EXPECT_EQ(magic + (c.breaks ? POT_MAGIC_NUM : 0), Magic());
        if (Alive(h)) DeleteGameObject(Pot(h).entry);
        ClearObjects();
    }
}

TEST_F(PotTest, EachStateAnswersItsOwnTable) {
    const Handle h = CreatePot("P0", 20, 0, 20, 0, "Root");
    // Checks the name, position and "*P0" label answers and a lock-on answer of 0, and returns how
    // many reports those queries raised.
    auto answers = [h](int isName, bool position, bool label) {
        ReportCapture reports;
        EXPECT_EQ(isName, MsgIsName.Send(h, "P0", Handle()));
        EXPECT_EQ(position, MsgGetPosition.Send(h, Handle()) != nullptr);
        const char* l = MsgGetLabel.Send(h, Handle());
        EXPECT_EQ(label, l != nullptr && std::string(l) == "*P0");
        EXPECT_EQ(0, MsgLockOn.Send(h, 1, Handle()));
        return reports.Count();
    };
    EXPECT_EQ(0u, answers(1, true, true));  // on the ground
    MsgLift.Send(h, Self());
    EXPECT_EQ(0u, answers(1, true, true));  // lifted
    // Asked while lifted, the flags query answers -1.
    EXPECT_EQ(-1, MsgGetFlags.Send(h, Handle())) << "asked only on the ground";
    MsgLiftDone.Send(h, Self());
    // Carried raises one report, and flying two, as the answers are refused.
    EXPECT_EQ(1u, answers(0, true, false)) << "carried: no label";
    Throw(h, {0, 0, 1}, 0.1f);
    EXPECT_EQ(2u, answers(0, false, false)) << "flying: no position, no label";
    const HitTestParam p{1, 20.0f, 0.3f, 20.0f};  // beyond the radius 0.25, within the probe 0.5
    EXPECT_EQ(1, MsgHitTest.Send(h, &p, Handle())) << "the probe runs in flight";
    try {
        const Vector3 to{1, 1, 1};
        MsgSetPosition.Send(h, &to, Handle());
        ADD_FAILURE() << "no stop";
    } catch (const StopError& e) {
        EXPECT_EQ("0", e.record().expr);
        EXPECT_NE(std::string::npos, e.record().file.find("obj_pot"));
    }
}

}  // namespace
