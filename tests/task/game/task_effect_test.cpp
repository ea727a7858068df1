// The billboard effects: how long each lives, the flat ring's growth and its looping wait for a
// position, the dust rows, the leaf's fall and landing, the flashes' image steps, the rain
// splash's growing picture and the whirlpool that never ends.
#include "task/game/task_effect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "effect_fixture.h"
#include "hit_flash_watch.h"

namespace {

// Tolerance for the float checks on scale and position.
constexpr float kEps = 1e-4f;

// Takes the length of the first matrix row, which stays the sprite's scale even when it is
// rotated, unlike m[0][0] alone.
float ScaleOf(const Matrix4& m) { return std::sqrt(m.m[0][0] * m.m[0][0] + m.m[0][1] * m.m[0][1] + m.m[0][2] * m.m[0][2]); }
Vector3 PlaceOf(const Matrix4& m) { return {m.m[3][0], m.m[3][1], m.m[3][2]}; }
bool Hidden(const BillboardSprite* s) { return (s->rec.attribute & ATR_HIDE) != 0; }

using EffectKindsTest = EffectTest;

// Each kind that ends by itself: alive after `frames` frames, gone after one more.
TEST_F(EffectKindsTest, EachKindLivesItsFramesAndIsGoneTheFrameAfter) {
    // Each row gives a creator whose handle is dropped and picked up again through Newest(), plus
    // the frame count the effect must survive.
    const struct {
        const char* kind;
        std::function<void()> create;
        int frames;
    } cases[] = {
        {"ring 30", [] { CreateFlatRingEffect(10, 0, 10, 0.96f, 30, 0); }, 30},
        {"ring 10", [] { CreateFlatRingEffect(10, 0, 10, 0.32f, 10, 0); }, 10},
        {"ring 29", [] { CreateFlatRingEffect(10, 0, 10, 0.32f, 29, 0); }, 29},
        {"ring 1", [] { CreateFlatRingEffect(10, 0, 10, 0.32f, 1, 0); }, 1},
        {"puff: lands on the second bounce step of frame 15", [] { CreatePuffEffect(10, 0, 10, 0.05f, -0.05f); }, 14},
        {"dust: its frame clock reaches 4", [] { CreateDustEffect(10, 0, 10, 0.5f, 0, 0xFFFFFFFF, 128); }, 39},
        {"hit flash", [] { CreateHitFlashEffect(10, 1, 10); }, 12},
        {"shot burst", [] { CreateShotBurstEffect(10, 1, 10, 0.5f); }, 10},
        {"rain splash", [] { CreateRainSplashEffect(10, 0, 10); }, 8},
    };
    // Every kind must be alive after `frames` frames and gone one frame later, with its handle
    // unregistered and the control block and sprite counts back where they were. For example,
    // "ring 1" is alive after frame 1 and gone after frame 2.
    for (const auto& c : cases) {
        const int ccbs = PG::GetCcbFreeCount(), sprites = PG::GetSpriteFreeCount();
        c.create();
        const Handle h = Newest();
        ASSERT_TRUE(Alive(h)) << c.kind;
        Frames(c.frames);
        EXPECT_TRUE(Alive(h)) << c.kind;
        Frames(1);
        EXPECT_FALSE(Alive(h)) << c.kind;
        EXPECT_FALSE(Registered(h)) << c.kind;
        EXPECT_EQ(ccbs, PG::GetCcbFreeCount()) << c.kind;
        EXPECT_EQ(sprites, PG::GetSpriteFreeCount()) << c.kind;
    }
}

// A ring made at (10, 1, 12) with size 0.96 and a 30-frame life. Halfway through, at frame 15, it
// is half grown at 0.48 and lies with its up axis along z, 0.025 above y 1, with alpha near 100.
// On frame 30 its alpha is 0.
TEST_F(EffectKindsTest, AFlatRingLiesOnTheGroundGrowsAndFades) {
    const Handle h = CreateFlatRingEffect(10, 1, 12, 0.96f, 30, 0);
    const FlatRingWork& w = WorkOf<FlatRingWork>(h);
    EXPECT_EQ(8, PriorityOf(w.pSprite));
    EXPECT_EQ(0, w.pSprite->rec.axisMask);
    EXPECT_EQ(ATR_ADDALPHA, w.pSprite->rec.attribute);
    EXPECT_EQ(128, w.pSprite->rec.alpha);
    EXPECT_EQ(7, w.pSprite->rec.textureSlot);
    EXPECT_EQ(192, w.pSprite->rec.srcY);
    Frames(15);
    const Matrix4& m = w.pSprite->rec.world.matrix;
    EXPECT_NEAR(0.48f, ScaleOf(m), kEps) << "half grown";
    // m[1][2] is the z part of the quad's y axis. Its magnitude equals the scale, so that axis
    // lies wholly along z.
    EXPECT_NEAR(0.48f, std::fabs(m.m[1][2]), kEps) << "the quad's up axis lies along z";
    EXPECT_NEAR(1.025f, PlaceOf(m).y, kEps);
    EXPECT_NEAR(100, w.pSprite->rec.alpha, 1);
    Frames(15);
    EXPECT_EQ(0, w.pSprite->rec.alpha) << "fully faded on its last frame";
}

// A ring made with the loop flag stays hidden and alive until it is given a position. Each
// position starts one growth lasting ten frames, and a second position sent during the growth is
// ignored. On the eleventh frame it hides again, alive and waiting for the next position.
TEST_F(EffectKindsTest, ALoopingRingWaitsHiddenForAPositionGrowsOnceAndHidesAgain) {
    const Handle h = SpawnFlatRingAt({10, 0, 10}, 0.32f, 10, 1);
    const FlatRingWork& w = WorkOf<FlatRingWork>(h);
    EXPECT_TRUE(Hidden(w.pSprite));
    Frames(20);
    EXPECT_TRUE(Alive(h));
    EXPECT_TRUE(Hidden(w.pSprite));

    for (int round = 0; round < 2; ++round) {
        // Each round's x differs by 1, so the position check tells the rounds apart.
        const Vector3 at{20.0f + round, 0.5f, 30.0f};
        MsgSetPosition.Send(h, &at, Handle());
        EXPECT_FALSE(Hidden(w.pSprite)) << round;
        const Vector3 elsewhere{40, 0, 40};
        Frames(1);
        MsgSetPosition.Send(h, &elsewhere, Handle());  // mid-growth: ignored
        Frames(9);
        EXPECT_FALSE(Hidden(w.pSprite)) << round;
        EXPECT_NEAR(0.32f, ScaleOf(w.pSprite->rec.world.matrix), kEps) << round;
        EXPECT_NEAR(at.x, PlaceOf(w.pSprite->rec.world.matrix).x, kEps) << round;
        Frames(1);
        EXPECT_TRUE(Hidden(w.pSprite)) << round;
        EXPECT_TRUE(Alive(h)) << round;
    }
}

// Only row 1 takes source y 64; rows 0, 2 and -1 all take 32. Source x goes 0 → 32 by frame 10 →
// 96 by frame 39. The height rises from 1 to 1 + 10 × 0.02 = 1.2 over the first ten frames.
TEST_F(EffectKindsTest, DustRowOneTakesTheLowerPicturesAnyOtherRowTheUpper) {
    const struct {
        int row;
        int y;
    } cases[] = {{1, 64}, {0, 32}, {2, 32}, {-1, 32}};
    for (const auto& c : cases) {
        SpawnDustAt({10, 1, 10}, 0.5f, c.row, 0x80FF0000, 77);
        const DustWork& w = WorkOf<DustWork>(Newest());
        EXPECT_EQ(c.y, w.pSprite->rec.srcY) << c.row;
        EXPECT_EQ(0, w.pSprite->rec.srcX) << c.row;
        EXPECT_EQ(0x80FF0000u, w.pSprite->rec.colour);
        EXPECT_EQ(77, w.pSprite->rec.alpha);
        EXPECT_EQ(0x20060u, w.pSprite->rec.attribute);
        Frames(10);
        EXPECT_EQ(c.y, w.pSprite->rec.srcY) << c.row;
        EXPECT_EQ(32, w.pSprite->rec.srcX) << "the second picture from the 10th frame";
        EXPECT_NEAR(1.2f, PlaceOf(w.pSprite->rec.world.matrix).y, kEps) << "rising 0.02 a frame";
        Frames(29);
        EXPECT_EQ(96, w.pSprite->rec.srcX);
        // Frame 40 is one past the dust's 39-frame life, so it ends before the next row's dust is
        // made.
        Frames(1);
    }
}

// Dropped at height 1 over the block at (45, 45), the leaf lies on the block's top at 2 after one
// frame. It then survives 29 more frames and is gone on the frame after.
TEST_F(EffectKindsTest, ALeafOnHigherGroundLandsAtOnceAndIsGoneThirtyFramesLater) {
    CreateLeafEffect(45, 1.0f, 45);  // the block's top is at 2
    const Handle h = Newest();
    Frames(1);
    ASSERT_TRUE(Alive(h));
    EXPECT_NEAR(2.0f, WorkOf<LeafWork>(h).y, kEps) << "lying on the block";
    Frames(29);
    EXPECT_TRUE(Alive(h));
    Frames(1);
    EXPECT_FALSE(Alive(h));
}

// The drift is horizontal with length 0.02. The picture moves 16 pixels along every fifth frame:
// 128 for frames 1–4 and 144 on frame 5. After 45 frames the picture has moved to source y 240.
// The leaf is gone within 245 frames.
TEST_F(EffectKindsTest, AFallingLeafSinksDriftsAndTurnsItsPictureEveryFifthFrame) {
    CreateLeafEffect(10, 3.0f, 10);
    const Handle h = Newest();
    const LeafWork& w = WorkOf<LeafWork>(h);
    const Vector3 drift = w.vDrift;
    EXPECT_NEAR(0.02f, std::hypot(drift.x, drift.z), kEps);
    EXPECT_EQ(7, w.pSprite->rec.axisMask);
    Frames(4);
    EXPECT_EQ(128, w.pSprite->rec.srcX);
    Frames(1);
    EXPECT_EQ(144, w.pSprite->rec.srcX);
    EXPECT_EQ(224, w.pSprite->rec.srcY);
    const Vector3 p = PlaceOf(w.pSprite->rec.world.matrix);
    // After five frames: 3.0 − 5 × 0.02 + 0.1 = 3.0.
    EXPECT_NEAR(3.0f - 5 * 0.02f + 0.1f, p.y, kEps);
    EXPECT_NEAR(10.0f + 5 * drift.x, p.x, kEps);
    Frames(40);
    EXPECT_EQ(240, w.pSprite->rec.srcY) << "the ninth picture is on the second row";
    Frames(200);
    EXPECT_FALSE(Alive(h)) << "landed on the flat ground and gone";
}

// The hit flash starts at scale 0.32 and changes picture every third frame: 0 for frames 0–2, 16
// for 3–5, 32 for 6–8, 48 for 9–11, and back to 0 on frame 12. The shot burst moves an equal
// amount s on each axis every frame and keeps the size it was made with.
TEST_F(EffectKindsTest, FlashesStepTheirPictures) {
    HitFlashWatch flashes;
    CreateHitFlashEffect(10, 1, 10);
    EXPECT_EQ(1, flashes.Made());
    const HitFlashWork& flash = WorkOf<HitFlashWork>(Newest());
    EXPECT_EQ((ATR_ADD | ATR_ZWRITE_OFF), flash.pSprite->rec.attribute);
    EXPECT_NEAR(0.32f, ScaleOf(flash.pSprite->rec.world.matrix), kEps);
    Frames(2);
    EXPECT_EQ(0, flash.pSprite->rec.srcX);
    Frames(1);
    EXPECT_EQ(16, flash.pSprite->rec.srcX) << "the next picture every third frame";
    EXPECT_NEAR(0.5f, ScaleOf(flash.pSprite->rec.world.matrix), kEps);
    Frames(9);
    EXPECT_EQ(0, flash.pSprite->rec.srcX) << "four pictures, wrapping";

    CreateShotBurstEffect(10, 1, 10, 0.7f);
    const ShotBurstWork& burst = WorkOf<ShotBurstWork>(Newest());
    const float s = burst.vDrift.x;
    EXPECT_TRUE(burst.vDrift.y == s && burst.vDrift.z == s) << "along the diagonal";
    bool known = false;
    // The drift must match one of the five listed values to within kEps.
    for (float v : {0.0f, 0.05f, -0.05f, 0.0353553f, -0.0353553f}) known = known || std::fabs(v - s) < kEps;
    EXPECT_TRUE(known) << s;
    Frames(3);
    EXPECT_EQ(48, burst.pSprite->rec.srcX);
    EXPECT_EQ(232, burst.pSprite->rec.srcY);
    // Made at y 1, the burst is at 1 + 3s after three frames.
    EXPECT_NEAR(1.0f + 3 * s, PlaceOf(burst.pSprite->rec.world.matrix).y, kEps);
    EXPECT_NEAR(0.7f, ScaleOf(burst.pSprite->rec.world.matrix), kEps);
}

// The splash picture is chosen by nVariant. Over four frames it grows from height 0 to 32 and its
// alpha drops by 31 a frame. Its height is half its scale, and the scale lies between 1 and 9.
TEST_F(EffectKindsTest, ARainSplashGrowsItsPictureAndFadesInTheFarPriority) {
    CreateRainSplashEffect(10, 0, 10);
    const RainSplashWork& w = WorkOf<RainSplashWork>(Newest());
    EXPECT_EQ(RAIN_SPLASH_SPRITE_PRIORITY, PriorityOf(w.pSprite));
    EXPECT_EQ(128 + 32 * w.nVariant, w.pSprite->rec.srcX);
    EXPECT_EQ(0, w.pSprite->rec.srcHeight);
    EXPECT_GE(w.fScale, 1.0f);
    EXPECT_LE(w.fScale, 9.0f);
    Frames(4);
    EXPECT_EQ(32, w.pSprite->rec.srcHeight);
    // 255 − 4 × 31 = 131.
    EXPECT_EQ(255 - 4 * 31, w.pSprite->rec.alpha);
    EXPECT_NEAR(0.5f * w.fScale, PlaceOf(w.pSprite->rec.world.matrix).y, kEps);
}

// The whirlpool turns 0.05 a frame and lies flat at size 2. After 300 frames it is still alive at
// angle 15, and only the delete message ends it. A second whirlpool, made with opacity 2 and flag
// 0, gets full alpha and no additive blending.
TEST_F(EffectKindsTest, TheWhirlpoolTurnsAndNeverEndsByItself) {
    const Handle h = CreateWhirlpool(10, 0.5f, 10, 2.0f, 0.05f, 0.5f, 1);
    const WhirlpoolWork& w = WorkOf<WhirlpoolWork>(h);
    EXPECT_EQ(WHIRLPOOL_SPRITE_PRIORITY, PriorityOf(w.pSprite));
    EXPECT_EQ(0, w.pSprite->rec.axisMask);
    EXPECT_EQ(127, w.pSprite->rec.alpha);
    EXPECT_EQ(ATR_ENABLE_COLOR | ATR_ADDALPHA, w.pSprite->rec.attribute);
    Frames(300);
    EXPECT_TRUE(Alive(h));
    // 300 frames × 0.05 = 15 radians.
    EXPECT_NEAR(15.0f, w.fAngle, 1e-3f);
    const Matrix4& m = w.pSprite->rec.world.matrix;
    EXPECT_NEAR(2.0f * std::fabs(std::sin(15.0f)), std::fabs(m.m[0][2]), 1e-3f) << "turned about the vertical";
    EXPECT_NEAR(2.0f * std::cos(15.0f), m.m[0][0], 1e-3f);
    EXPECT_NEAR(0.0f, m.m[1][1], kEps) << "lying flat";

    const Handle plain = CreateWhirlpool(10, 0.5f, 10, 1.0f, 0.0f, 2.0f, 0);
    // Opacity 2.0 is held to 1, which gives 255; the first whirlpool's 0.5 gave 127.
    EXPECT_EQ(255, WorkOf<WhirlpoolWork>(plain).pSprite->rec.alpha) << "opacity kept to 1";
    EXPECT_EQ(ATR_ENABLE_COLOR, WorkOf<WhirlpoolWork>(plain).pSprite->rec.attribute);
    MsgDelete.Send(h, Handle());
    EXPECT_FALSE(Alive(h));
}

}  // namespace
