// Stones: the landings before a break (a throw restarts the bounce with 3, a drop keeps the
// variant's own), the break sounds and rewards of the variants, sparks for a blow on the ground,
// a rebound from what a thrown stone meets, and three bugs at every lift with flag bit 0.
#include <gtest/gtest.h>

#include "liftable_fixture.h"
#include "task/game/effect_spark.h"
#include "task/game/objfield/obj_bug.h"
#include "task/game/objfield/obj_stone.h"

namespace {

// LiftableTest supplies the carrier and the lift, throw and drop helpers that every case below
// drives.
class StoneTest : public LiftableTest {
protected:
    static StoneWork& Stone(Handle h) { return FieldWork<StoneWork>(h); }
    // Frames until the stone is gone, counting the frames that end with it on the ground.
    int LandingsUntilGone(Handle h) {
        int landings = 0;
        // The 600-frame cap keeps a stone that never breaks from hanging the test. The expectation
        // below then fails for it.
        for (int n = 0; n < 600 && Alive(h); ++n) {
            Frames(1);
            // Only frames that end with the stone still alive and exactly at height 0 are counted
            // as landings.
            if (Alive(h) && Stone(h).sphere.sphere.y == 0.0f) ++landings;
        }
        EXPECT_FALSE(Alive(h));
        return landings;
    }
};

TEST_F(StoneTest, LandingsBeforeTheBreakFollowTheThrowOrTheVariantsOwnBounce) {
    const struct {
        int variant;
        bool thrown;
        int landings;
    } cases[] = {{0, true, 3}, {0, false, 2}, {3, true, 3}, {3, false, 8}, {2, false, 1}};
    for (const auto& c : cases) {
        const Handle h = CreateStone("S", {20, 0, 20}, 0, c.variant, "Root", 0);
        // The stone is lifted, then marked as held by the carrier. The two frames let the lift
        // settle before it is thrown or dropped.
        MsgLift.Send(h, Self());
        Carrier().hHeld = h;
        Carrier().holding = true;
        Frames(2);
        if (c.thrown) {
            // A throw follows MsgLiftDone. A drop first clears the carrier's holding flag and then
            // sends MsgDrop.
            MsgLiftDone.Send(h, Self());
            Throw(h, {1, 0, 0}, 0.05f);
        } else {
            Carrier().holding = false;
            MsgDrop.Send(h, Self());
        }
        EXPECT_EQ(c.landings, LandingsUntilGone(h)) << c.variant << (c.thrown ? " thrown" : " dropped");
        // Clearing between cases keeps one stone's leftovers out of the next case.
        ClearObjects();
    }
}

// The throw has strength 0.1, so at the first landing the strength is 0.1 × 0.7 = 0.07. One of the
// throw's three bounces is then used, leaving 2.
TEST_F(StoneTest, AThrownStoneBouncesOnAtSevenTenthsOfItsStrength) {
    const Handle h = CreateStone("S", {20, 0, 20}, 0, 0, "Root", 0);
    LiftAndCarry(h);
    Throw(h, {1, 0, 0}, 0.1f);
    // Asserting a positive frame count proves the stone did reach the ground before strength and
    // bounces are read.
    ASSERT_GT(FramesUntil([&] { return Stone(h).sphere.sphere.y == 0.0f; }), 0);
    EXPECT_NEAR(0.07f, Stone(h).strength, 1e-6f);
    EXPECT_EQ(2, Stone(h).bounce.bouncesLeft());
}

TEST_F(StoneTest, VariantsBreakWithTheirOwnSoundAndReward) {
    const struct {
        int variant;
        int sound;  // -1: none
        int gold;
    } cases[] = {{0, 6, 0}, {1, 27, STONE_GOLD_NUM}, {2, 8, 0}, {3, -1, 0}, {4, -1, 0}, {5, -1, 0}, {6, -1, 0}};
    for (const auto& c : cases) {
        PlayedSounds sounds;
        const Handle h = CreateStone("S", {20, 0, 20}, 0, c.variant, "Root", 0);
        const int gold = Count(&FieldItemGoldBounceProc);
        // Bit 11 with LIFT_BLAST_ATTRIBUTE breaks the stone within two frames.
        Latch(Stone(h).sphere, 1u << 11, LIFT_BLAST_ATTRIBUTE);  // a blast
        Frames(2);
        EXPECT_FALSE(Alive(h)) << c.variant;
        EXPECT_EQ(gold + c.gold, Count(&FieldItemGoldBounceProc)) << c.variant;
        std::vector<int> expected;
        if (c.sound >= 0) expected.push_back(c.sound);
        // Take returns exactly the sounds played since the watcher was made. A case with no sound
        // therefore expects an empty list.
        EXPECT_EQ(expected, sounds.Take()) << c.variant;
        ClearObjects();
    }
}

// A stone on the ground that is struck stays in StoneGroundState, plays one struck sound and makes
// one spark burst. When it is struck while carried, a second sound plays but no new spark burst
// appears.
TEST_F(StoneTest, ABlowOnTheGroundOnlySparksAndHeldItSoundsAgain) {
    PlayedSounds sounds;
    const Handle h = CreateStone("S", {20, 0, 20}, 0, 0, "Root", 0);
    Latch(Stone(h).sphere, HIT_HERO_ATTACK);
    Frames(1);
    EXPECT_EQ(&StoneGroundState, ProcessOf(h));
    EXPECT_EQ(1, sounds.Count(STONE_STRUCK_SOUND));
    EXPECT_EQ(1, Count(&SparkBurstTaskProc));
    LiftAndCarry(h);
    Latch(Stone(h).sphere, HIT_HERO_ATTACK);
    Frames(1);
    EXPECT_EQ(2, sounds.Count(STONE_STRUCK_SOUND));
    EXPECT_EQ(1, Count(&SparkBurstTaskProc)) << "held: the sound alone";
}

// The thrown stone has strength 0.1 and is hit by bit 7 after three frames. Its strength becomes
// -0.05, half the original with the sign turned.
TEST_F(StoneTest, AThrownStoneMeetingSomethingGoesBackAndReboundsAtHalfStrength) {
    const Handle h = CreateStone("S", {20, 0, 20}, 0, 0, "Root", 0);
    LiftAndCarry(h);
    Throw(h, {1, 0, 0}, 0.1f);
    Frames(3);
    const Vector3 before = Stone(h).sphere.GetPosition();
    const Vector3 previous = Stone(h).previous;
    Latch(Stone(h).sphere, 1u << 7);  // a monster
    Frames(1);
    EXPECT_NEAR(-0.05f, Stone(h).strength, 1e-6f);
    // The stone is put back at its previous position and then moved by the negative strength along
    // x, so it ends up behind where it was before the hit. It is still in the flying state.
    EXPECT_NEAR(previous.x - 0.05f, Stone(h).sphere.sphere.x, 1e-5f);
    EXPECT_LT(Stone(h).sphere.sphere.x, before.x);
    EXPECT_EQ(&StoneFlyingState, ProcessOf(h));
}

// Lifting a stone made with flags 0 frees no bugs. Each lift of the flagged stone frees
// STONE_BUG_NUM bugs, so after putting it down and lifting it again there are twice that many.
TEST_F(StoneTest, FlagBitZeroLetsThreeBugsOutAtEveryLift) {
    const Handle h = CreateStone("S", {20, 0, 20}, 0, 0, "Root", STONE_FLAG_BUGS);
    const Handle plain = CreateStone("T", {25, 0, 20}, 0, 0, "Root", 0);
    MsgLift.Send(plain, Self());
    EXPECT_EQ(0, Count(&BugCrawlingState));
    LiftAndCarry(h);
    EXPECT_EQ(STONE_BUG_NUM, Count(&BugCrawlingState));
    PutAt(h, {20, 0, 21});
    ASSERT_EQ(&StoneGroundState, ProcessOf(h));
    EXPECT_EQ(0u, Stone(h).pModel->rec.attribute & ATR_HIDE) << "shown once lifted";
    MsgLift.Send(h, Self());
    EXPECT_EQ(2 * STONE_BUG_NUM, Count(&BugCrawlingState));
}

TEST_F(StoneTest, VariantModelsAreAtlasCellsOfSlotTen) {
    const struct {
        int variant;
        int mesh, slot, cell;
        std::uint32_t colour;
    } cases[] = {{0, STONE_MESH_ITEM, 2, 0, 0xFFFF00}, {1, 12, 10, 3, 0xFFFFFFFF}, {2, 12, 10, 1, 0x96FFFFFF}, {3, 12, 10, 2, 0xFFFFFFFF}};
    for (const auto& c : cases) {
        const Handle h = CreateStone("S", {20, 0, 20}, 0, c.variant, "Root", 0);
        const MeshDrawRec& rec = Stone(h).pModel->rec;
        EXPECT_EQ(c.mesh, rec.meshIndex) << c.variant;
        EXPECT_EQ(c.slot, rec.textureSlot) << c.variant;
        EXPECT_EQ(c.cell, rec.atlasCell) << c.variant;
        EXPECT_EQ(c.colour, rec.colour) << c.variant;
        EXPECT_EQ(c.variant == 0 ? ATR_ENABLE_VERTEXCOLOR : STONE_VARIANT_ATTRIBUTE, rec.attribute) << c.variant;
        MsgDelete.Send(h, Handle());
    }
}

}  // namespace
