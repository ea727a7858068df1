// Bombs: the fuse counted in every state (the blast on the 151st frame, the 301st with the long
// fuse), the red pulse below 90 and the sputter on every tenth frame; a blast that breaks a pot and
// a box and wears a rock but leaves another bomb; one exploding in the hands tells its carrier
// first, and only while the carrier lives; thrown it lands and lies, into water it goes out; fired
// at once it flies along the horizontal of its direction.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../hit_flash_watch.h"
#include "common/report.h"
#include "liftable_fixture.h"
#include "task/game/objfield/obj_bomb.h"
#include "task/game/objfield/obj_pot.h"
#include "task/game/objfield/obj_rock.h"
#include "task/game/objfield/obj_woodenbox.h"

namespace {

class BombTest : public LiftableTest {
protected:
    static BombWork& Bomb(Handle h) { return FieldWork<BombWork>(h); }
};

TEST_F(BombTest, TheFuseEndsOnThe151stFramePulsingBelow90AndSputteringEveryTenth) {
    const struct {
        int kind;
        int lastFrame;
        int mesh;
    } cases[] = {{0, 151, BOMB_MESH_ITEM}, {BOMB_FUSE_KIND_LONG, 301, BOMB_LONG_MESH_ITEM}};
    for (const auto& c : cases) {
        const Handle h = CreateBomb("BOM", {20, 0, 20}, {0, 0, 1}, c.kind, "Root", 0);
        EXPECT_EQ(c.mesh, Bomb(h).pModel->rec.meshIndex);
        EXPECT_EQ(BOMB_TEXTURE_SLOT, Bomb(h).pModel->rec.textureSlot);
        EXPECT_EQ(0u, Bomb(h).pModel->rec.attribute);
        std::vector<int> sputters;
        int pulseFrom = 0;
        int frame = 0;
        HitFlashWatch flashes;
        while (Alive(h) && frame < 400) {
            ++frame;
            Frames(1);
            if (!Alive(h)) break;
            if (flashes.Made() > 0) sputters.push_back(frame);
            if (pulseFrom == 0 && (Bomb(h).pModel->rec.attribute & ATR_ENABLE_COLOR) != 0) {
                pulseFrom = frame;
                EXPECT_EQ(BOMB_PULSE_RED, Bomb(h).pModel->rec.colour & 0xFFFFFF);
            }
        }
        EXPECT_EQ(c.lastFrame, frame) << c.kind;
        EXPECT_EQ(c.lastFrame - BOMB_PULSE_FUSE, pulseFrom) << "the fuse at 89";
        ASSERT_EQ(static_cast<std::size_t>((c.lastFrame - 1) / 10), sputters.size());
        EXPECT_EQ(10, sputters.front());
        EXPECT_EQ(c.lastFrame - 1, sputters.back()) << "the fuse at 0 sputters too";
        EXPECT_EQ(1, Blasts());
        ClearObjects();
    }
}

TEST_F(BombTest, ItsBlastBreaksAPotAndABoxWearsARockAndLeavesAnotherBomb) {
    const Handle bomb = CreateBomb("BOM", {20, 0, 20}, {0, 0, 1}, 0, "Root", 0);
    const Handle pot = CreatePot("P", 21, 0, 20, 0, "Root");
    const Handle box = CreateWoodenBox("B", {20, 0, 21.2f}, 0, "Root");
    const Handle rock = CreateRock("R", {18, 0, 20}, 0, 0, "Root");
    const Handle other = CreateBomb("BOM", {19, 0, 21}, {0, 0, 1}, BOMB_FUSE_KIND_LONG, "Root", 0);
    Frames(150);
    ASSERT_TRUE(Alive(bomb));
    const int magic = Magic();
    Frames(1);
    EXPECT_FALSE(Alive(bomb));
    EXPECT_EQ(1, Blasts());
    Frames(3);
    EXPECT_FALSE(Alive(pot));
    EXPECT_EQ(magic + POT_MAGIC_NUM, Magic());
    EXPECT_FALSE(Alive(box));
    ASSERT_TRUE(Alive(rock));
    EXPECT_EQ(ROCK_WORN_MESH_ITEM, LiftWorkOf<RockWork>(rock)->pModel->rec.meshIndex);
    EXPECT_EQ(&BombGroundState, ProcessOf(other));
}

TEST_F(BombTest, ExplodingInTheHandsItTellsTheCarrierBeforeTheBlast) {
    const Handle h = CreateBomb("BOM", {20, 0, 20}, {0, 0, 1}, 0, "Root", 0);
    EXPECT_EQ(h, Probe({20.0f, 0.0f, 20.3f}));
    LiftAndCarry(h, 10);
    EXPECT_EQ(&BombCarriedState, ProcessOf(h));
    EXPECT_EQ(Self(), Bomb(h).hCarrier) << "MsgLift's sender";
    Frames(139);
    ASSERT_TRUE(Alive(h));
    EXPECT_EQ(0, Carrier().heldLost);
    Frames(1);
    EXPECT_FALSE(Alive(h));
    EXPECT_EQ(1, Carrier().heldLost);
    EXPECT_EQ(0, Carrier().blastsWhenLost) << "told before the blast";
    EXPECT_EQ(1, Blasts());
}

TEST_F(BombTest, OnTheGroundOrInFlightItTellsNobody) {
    const Handle h = CreateBomb("BOM", {20, 0, 20}, {0, 0, 1}, 0, "Root", 0);
    LiftAndCarry(h);
    Throw(h, {1, 0, 0}, 0.05f);
    EXPECT_EQ(BOMB_FLYING_CATEGORY, Bomb(h).sphere.nCategory);
    ASSERT_GT(FramesUntilGone(h), 0);
    EXPECT_EQ(0, Carrier().heldLost);
    EXPECT_EQ(1, Blasts());
}

// Mended: the carrier that lifted the bomb may be gone by the time it explodes; the bomb then
// tells nobody instead of sending to a dead handle.
TEST_F(BombTest, ACarrierGoneBeforeTheBlastIsNotSentTo) {
    const Handle h = CreateBomb("BOM", {20, 0, 20}, {0, 0, 1}, 0, "Root", 0);
    LiftAndCarry(h);
    Carrier().holding = false;
    PG::KillTask(Carrier().hSelf);
    Frames(140);
    ASSERT_TRUE(Alive(h));
    ReportCapture reports;
    ASSERT_GT(FramesUntilGone(h, 20), 0);
    EXPECT_EQ(0u, reports.Count());
    EXPECT_EQ(0, Carrier().heldLost);
    EXPECT_EQ(1, Blasts());
    Carrier().hSelf = PG::CreateTask(&StandInCarrierProc, 4, nullptr);
}

TEST_F(BombTest, ThrownItLandsAndLiesInCategoryTwoReadyForTheNextThrow) {
    const Handle h = CreateBomb("BOM", {20, 0, 20}, {0, 0, 1}, BOMB_FUSE_KIND_LONG, "Root", 0);
    LiftAndCarry(h);
    Throw(h, {1, 0, 0}, 0.1f);
    ASSERT_GT(FramesUntil([h] { return ProcessOf(h) != &BombFlyingState; }), 0);
    EXPECT_EQ(&BombGroundState, ProcessOf(h));
    EXPECT_EQ(LIFT_CATEGORY, Bomb(h).sphere.nCategory);
    EXPECT_EQ(0.0f, At(h).y);
    EXPECT_FLOAT_EQ(LIFT_THROW_LAUNCH, Bomb(h).bounce.velocity());
    const float x = At(h).x;
    Frames(5);
    EXPECT_EQ(x, At(h).x) << "it lies";
    // Drawn where it lies, not where the last step of the flight left the model.
    const Matrix4& model = Bomb(h).pModel->rec.world.matrix;
    EXPECT_EQ(x, model.m[3][0]);
    EXPECT_EQ(0.0f, model.m[3][1]);
    EXPECT_EQ(At(h).z, model.m[3][2]);
}

TEST_F(BombTest, BelowTheWaterLevelItGoesOutWithASplashAndNoBlast) {
    PlayedSounds sounds;
    GetGameRun().SetWaterLevel(0.5f);
    const Handle h = CreateBomb("BOM", {20, 0, 20}, {0, 0, 1}, 0, "Root", 0);
    LiftAndCarry(h);
    Throw(h, {1, 0, 0}, 0.1f);
    ASSERT_GT(FramesUntilGone(h, 60), 0);
    EXPECT_EQ(0, Blasts());
    EXPECT_EQ(1, sounds.Count(LIFT_SPLASH_SOUND));
    EXPECT_EQ(4, Count(&PuffProc));
}

TEST_F(BombTest, FiredAtOnceItFliesAlongTheHorizontalOfItsDirection) {
    const Handle h = CreateBomb("BOM", {20, 1, 20}, {3, 5, 4}, 0, "Root", BOMB_FIRE_AT_ONCE);
    EXPECT_EQ(&BombFlyingState, ProcessOf(h));
    EXPECT_EQ(BOMB_FLYING_CATEGORY, Bomb(h).sphere.nCategory);
    EXPECT_FLOAT_EQ(0.675f, Bomb(h).bounce.velocity());
    Frames(1);
    EXPECT_NEAR(20.0f + 0.6f * BOMB_FIRE_STRENGTH, Bomb(h).sphere.sphere.x, 1e-5f);
    EXPECT_NEAR(20.0f + 0.8f * BOMB_FIRE_STRENGTH, Bomb(h).sphere.sphere.z, 1e-5f);
    EXPECT_NEAR(1.0f + 0.675f - LIFT_GRAVITY, Bomb(h).sphere.sphere.y, 1e-5f);
}

}  // namespace
