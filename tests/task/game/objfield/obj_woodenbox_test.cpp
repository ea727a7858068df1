// Wooden boxes: thrown into water one splashes and floats at the water level, drawn bobbing
// between 0.3 below and 0.1 above it with a ripple every 20 frames, and is lifted out again; on
// the ground a blow flashes and sparks, a blast breaks it; thrown onto land it breaks; after a
// soft put-down a touch sets it back instead of breaking it.
#include <gtest/gtest.h>

#include <algorithm>

#include "../hit_flash_watch.h"
#include "liftable_fixture.h"
#include "task/game/objfield/obj_woodenbox.h"

namespace {

class WoodenBoxTest : public LiftableTest {
protected:
    // Reads the box's work record behind a handle, so each check can look at its sphere, its model
    // and its previous position after a frame has run.
    static WoodenBoxWork& Box(Handle h) { return FieldWork<WoodenBoxWork>(h); }
};

TEST_F(WoodenBoxTest, ThrownIntoWaterItFloatsBobbingWithARippleEveryTwentyFrames) {
    PlayedSounds sounds;
    GetGameRun().SetWaterLevel(0.5f);
    const Handle h = CreateWoodenBox("B", {20, 0, 20}, 0, "Root");
    LiftAndCarry(h);
    Throw(h, {0, 0, 1}, 0.05f);
    // The flight has to end, and the state it ends in shows whether the box landed in water or on
    // land.
    ASSERT_GT(FramesUntil([h] { return ProcessOf(h) != &WoodenBoxFlyingState; }), 0);
    ASSERT_EQ(&WoodenBoxFloatingState, ProcessOf(h));
    EXPECT_EQ(1, sounds.Count(LIFT_SPLASH_SOUND));
    EXPECT_EQ(1, Count(&FlatRingProc));
    EXPECT_EQ(4, Count(&PuffProc));
    EXPECT_EQ(LIFT_CATEGORY, Box(h).sphere.nCategory);
    // Both bounds start beyond any reachable height, so the first drawn height replaces each of
    // them.
    float low = 1e9f, high = -1e9f;
    int rings = 0;
    for (int n = 0; n < 80; ++n) {
        const int ringsBefore = Count(&FlatRingProc);
        Frames(1);
        // This counts frames that gained a ring, not rings, so a frame that adds several rings
        // still counts once.
        rings += Count(&FlatRingProc) > ringsBefore ? 1 : 0;
        EXPECT_EQ(0.5f, Box(h).sphere.sphere.y) << "at the water level";
        // The drawn height is the translation row of the model's world matrix; it bobs while the
        // sphere stays fixed at the water level.
        const float drawn = Box(h).pModel->rec.world.matrix.m[3][1];
        low = std::min(low, drawn);
        high = std::max(high, drawn);
    }
    // Eighty frames with a ring every twenty frames gives four.
    EXPECT_EQ(4, rings);
    // With the water at 0.5, bobbing 0.3 below and 0.1 above gives 0.2 and 0.6.
    EXPECT_NEAR(0.2f, low, 0.01f);
    EXPECT_NEAR(0.6f, high, 0.01f);
    // The probe sits at the water level 0.4 past the box's centre along z, which is the way it was
    // thrown.
    const Vector3 probe{20.0f, 0.5f, Box(h).sphere.sphere.z + 0.4f};
    EXPECT_EQ(h, Probe(probe)) << "it can be lifted out";
    MsgLift.Send(h, Self());
    EXPECT_EQ(&WoodenBoxLiftedState, ProcessOf(h));
}

TEST_F(WoodenBoxTest, OnTheGroundABlowFlashesABlastBreaks) {
    PlayedSounds sounds;
    const Handle h = CreateWoodenBox("B", {20, 0, 20}, 0, "Root");
    HitFlashWatch flashes;
    // A hero's blow is latched for a single frame; it should flash and sound while the box stays
    // on the ground.
    Latch(Box(h).sphere, HIT_HERO_ATTACK);
    Frames(1);
    EXPECT_EQ(&WoodenBoxGroundState, ProcessOf(h));
    EXPECT_EQ(1, flashes.Made());
    EXPECT_EQ(1, sounds.Count(WOODENBOX_STRUCK_SOUND));
    // Bit 11 together with the blast attribute is what breaks the box, unlike the plain blow
    // above.
    Latch(Box(h).sphere, 1u << 11, LIFT_BLAST_ATTRIBUTE);
    Frames(2);
    EXPECT_FALSE(Alive(h));
    EXPECT_EQ(1, sounds.Count(WOODENBOX_BREAK_SOUND));
    EXPECT_EQ(2, Count(&DustProc));
}

TEST_F(WoodenBoxTest, ThrownOntoLandItBreaksWhereItLands) {
    const Handle h = CreateWoodenBox("B", {20, 0, 20}, 0, "Root");
    LiftAndCarry(h);
    Throw(h, {1, 0, 0}, 0.1f);
    ASSERT_GT(FramesUntil([h] { return ProcessOf(h) != &WoodenBoxFlyingState; }), 0);
    EXPECT_EQ(&WoodenBoxBreakingState, ProcessOf(h));
    // A throw onto land breaks the box at ground height, y 0, where it came down.
    EXPECT_EQ(0.0f, Box(h).sphere.sphere.y);
    Frames(1);
    EXPECT_FALSE(Alive(h));
}

TEST_F(WoodenBoxTest, AfterASoftPutDownATouchSetsItBackInsteadOfBreakingIt) {
    const Handle h = CreateWoodenBox("B", {20, 0, 20}, 0, "Root");
    LiftAndCarry(h);
    PutAt(h, {20, 1.2f, 20});
    Frames(1);
    // This is the position recorded once the soft put-down at 1.2 has settled for a frame.
    const Vector3 previous = Box(h).previous;
    Latch(Box(h).sphere, 1u << 3);
    Frames(1);
    EXPECT_EQ(&WoodenBoxFlyingState, ProcessOf(h));
    // An unchanged previous y means the new flight step started from the point the touch set it
    // back to.
    EXPECT_EQ(previous.y, Box(h).previous.y) << "the step began where the touch set it back";
    ASSERT_GT(FramesUntil([h] { return ProcessOf(h) != &WoodenBoxFlyingState; }), 0);
    EXPECT_EQ(&WoodenBoxGroundState, ProcessOf(h));
}

}  // namespace
