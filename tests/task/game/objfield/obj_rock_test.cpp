// Rocks: two spheres 0.7 above the base, the probe widened to 1.5, the heavy lift's flag; blasts
// wear the plain rock down (mesh 9, 13, 14, then it crumbles) while the variants only spark and
// variant 2 crumbles under the third blade; the rumble only while lifted; a throw without a new
// bounce: both spheres in category 9 for good, tumbling, three landings and crumbling; no put-down.
#include <gtest/gtest.h>

#include <cmath>

#include "common/report.h"
#include "liftable_fixture.h"
#include "task/game/objfield/obj_rock.h"
#include "task/game/objpchar/pchar_frame.h"

namespace {

class RockTest : public LiftableTest {
protected:
    // LiftWorkOf yields a pointer, dereferenced here; it is used for the rock, as it is for the
    // rock's variant above.
    static RockWork& Rock(Handle h) { return *LiftWorkOf<RockWork>(h); }
    // A blast holds for one frame and is cleared only if the rock survived, then a quiet frame
    // follows so the next latch counts as a new hit.
    void Blast(Handle h) {
        Latch(Rock(h).body, 1u << 11, LIFT_BLAST_ATTRIBUTE);
        Frames(1);
        if (Alive(h)) Latch(Rock(h).body, 0, 0);  // the blast is over before the next
        Frames(1);
    }
};

TEST_F(RockTest, TwoSpheresStandAboveTheBaseAndTheProbeReachesOneAndAHalf) {
    const Handle h = CreateRock("R", {20, 0, 20}, 0, 0, "Root");
    EXPECT_EQ(0.7f, Rock(h).body.sphere.y);
    EXPECT_EQ(LIFT_CATEGORY, Rock(h).body.nCategory);
    EXPECT_EQ(ROCK_BLOCK_CATEGORY, Rock(h).block.nCategory);
    EXPECT_EQ(ROCK_BODY_ATTRIBUTE, Rock(h).body.dwAttribute);
    // The spheres sit 0.7 up while the model's translation stays at the base.
    EXPECT_EQ(0.0f, Rock(h).pModel->rec.world.matrix.m[3][1]) << "the model at the base";
    // The probe reaches 1.5 from the body, hitting at 1.45 and missing at 1.55. A plain kind-0
    // test at 1.45 misses, and the radius is back to ROCK_RADIUS after it.
    EXPECT_EQ(h, Probe({20.0f, 0.7f, 21.45f}));
    EXPECT_TRUE(Probe({20.0f, 0.7f, 21.55f}).IsNull());
    const HitTestParam plain{0, 20.0f, 0.7f, 21.45f};
    EXPECT_EQ(0, MsgHitTest.Send(h, &plain, Handle()));
    EXPECT_EQ(ROCK_RADIUS, Rock(h).body.sphere.radius);
    EXPECT_EQ(ROCK_FLAGS, MsgGetFlags.Send(h, Self()));
    // The push is refused without writing moved, which stays 0.
    PushParam push;
    push.moved = 0;
    EXPECT_EQ(0, MsgPush.Send(h, &push, Self()));
    EXPECT_EQ(0, push.moved);
}

TEST_F(RockTest, ThreeBlastsWearThePlainRockDownAndCrumbleIt) {
    PlayedSounds sounds;
    const Handle h = CreateRock("R", {20, 0, 20}, 0, 0, "Root");
    Blast(h);
    EXPECT_EQ(ROCK_WORN_MESH_ITEM, Rock(h).pModel->rec.meshIndex);
    Blast(h);
    EXPECT_EQ(ROCK_WORN_MORE_MESH_ITEM, Rock(h).pModel->rec.meshIndex);
    // Only the two wearing blasts thud; the third is latched without clearing, since the rock
    // crumbles.
    EXPECT_EQ(2, sounds.Count(ROCK_THUD_SOUND));
    Latch(Rock(h).body, 1u << 11, LIFT_BLAST_ATTRIBUTE);
    Frames(1);
    EXPECT_EQ(&RockCrumblingState, ProcessOf(h));
    Frames(1);
    EXPECT_FALSE(Alive(h));
    EXPECT_EQ(1, sounds.Count(ROCK_CRUMBLE_SOUND));
}

TEST_F(RockTest, VariantsOnlySparkButVariantTwoCrumblesUnderTheThirdBlade) {
    const struct {
        int variant;
        std::uint32_t categories, attributes;
        bool crumbles;
    } cases[] = {{4, 1u << 11, LIFT_BLAST_ATTRIBUTE, false}, {1, 1u << 11, LIFT_BLAST_ATTRIBUTE, false},
                 {2, HIT_HERO_ATTACK, ROCK_THIRD_BLADE, true}, {2, HIT_HERO_ATTACK, 0, false},
                 {3, HIT_HERO_ATTACK, ROCK_THIRD_BLADE, false}, {0, HIT_HERO_ATTACK, 0, false}};
    for (const auto& c : cases) {
        PlayedSounds sounds;
        const Handle h = CreateRock("R", {20, 0, 20}, 0, c.variant, "Root");
        // Up to three hits with a cleared frame between them; the loop stops once the rock leaves
        // its ground state.
        for (int i = 0; i < 3; ++i) {
            Latch(Rock(h).body, c.categories, c.attributes);
            Frames(1);
            if (!Alive(h) || ProcessOf(h) != &RockGroundState) break;
            Latch(Rock(h).body, 0, 0);
            Frames(1);
        }
        EXPECT_EQ(c.crumbles ? &RockCrumblingState : &RockGroundState, ProcessOf(h)) << c.variant;
        if (!c.crumbles) {
            // Each survivor must have sparked once per hit, and only variant 0 keeps
            // ROCK_MESH_ITEM.
            EXPECT_EQ(3, sounds.Count(ROCK_STRUCK_SOUND)) << c.variant;
            EXPECT_EQ(c.variant == 0 ? ROCK_MESH_ITEM : ROCK_VARIANT_MESH_ITEM, Rock(h).pModel->rec.meshIndex);
        }
        MsgDelete.Send(h, Handle());
        ClearObjects();
    }
}

TEST_F(RockTest, MessageSixSixSixCrumblesARockOnTheGround) {
    const Handle h = CreateRock("R", {20, 0, 20}, 0, 5, "Root");
    // Message 666 with 3 crumbles a rock of variant 5 on the ground.
    SendTaskMessage(h, TASKMSG_NUMBER, 3, Handle());
    EXPECT_EQ(&RockCrumblingState, ProcessOf(h));
    Frames(1);
    EXPECT_FALSE(Alive(h));
}

TEST_F(RockTest, ItRumblesOnlyWhileLiftedAndCannotBePutDown) {
    PlayedSounds sounds;
    const Handle h = CreateRock("R", {20, 0, 20}, 0, 0, "Root");
    MsgLift.Send(h, Self());
    Carrier().hHeld = h;
    Carrier().holding = true;
    EXPECT_EQ(1, sounds.Count(ROCK_LIFT_SOUND));
    const int dusts = Count(&DustProc);
    // The lift plays one sound and raises five dusts at once; the 20th frame adds five more.
    EXPECT_EQ(5, dusts);
    Frames(20);
    EXPECT_EQ(10, Count(&DustProc)) << "five more on the 20th frame";
    EXPECT_EQ(Carrier().hands.y, Rock(h).block.sphere.y) << "lifted: both spheres follow";
    MsgLiftDone.Send(h, Self());
    // After MsgLiftDone the hands move to 2.0: the body follows them, the block stays at 1.0, and
    // the lift sound is not repeated.
    Carrier().hands.y = 2.0f;
    Frames(25);
    EXPECT_EQ(1, sounds.Count(ROCK_LIFT_SOUND));
    EXPECT_EQ(2.0f, Rock(h).body.sphere.y);
    EXPECT_EQ(1.0f, Rock(h).block.sphere.y) << "carried: the block stays";
    ReportCapture reports;
    const Vector3 p{20, 0, 21};
    MsgPutAt.Send(h, &p, Self());
    // A put-down while carried only reports an invalid state and keeps the rock carried.
    EXPECT_TRUE(reports.Has("!\"Invalid State\""));
    EXPECT_EQ(&RockCarriedState, ProcessOf(h));
}

TEST_F(RockTest, ThrownItTumblesInCategoryNineBouncesTwiceAndCrumblesOnTheThirdLanding) {
    PlayedSounds sounds;
    const Handle h = CreateRock("R", {20, 0, 20}, 0, 0, "Root");
    LiftAndCarry(h);
    Throw(h, {1, 0, 0}, 0.1f);
    std::vector<float> directions;
    bool tumbled = false;
    // The loop is capped at 400 frames. A body y of exactly 0 marks a landing frame, whose
    // direction x is recorded.
    while (Alive(h) && ProcessOf(h) == &RockFlyingState && directions.size() < 400) {
        Frames(1);
        if (!Alive(h)) break;
        EXPECT_EQ(LIFT_FLYING_CATEGORY, Rock(h).body.nCategory);
        EXPECT_EQ(LIFT_FLYING_CATEGORY, Rock(h).block.nCategory);
        // A nonzero m[1][0] in the model matrix shows the rock turned while flying.
        tumbled = tumbled || std::fabs(Rock(h).pModel->rec.world.matrix.m[1][0]) > 0.01f;
        if (Rock(h).body.sphere.y == 0.0f) directions.push_back(Rock(h).direction.x);
    }
    EXPECT_TRUE(tumbled);
    ASSERT_EQ(3u, directions.size());
    // From a throw along x of 1, each landing scales x by 0.8: 0.8, then 0.64. The third landing
    // crumbles it, with one thud per landing.
    EXPECT_NEAR(0.8f, directions[0], 1e-6f);
    EXPECT_NEAR(0.64f, directions[1], 1e-6f);
    EXPECT_EQ(&RockCrumblingState, ProcessOf(h));
    EXPECT_EQ(3, sounds.Count(ROCK_THUD_SOUND));
}

}  // namespace
