/*
 * Implements the billboard effects of task_effect.h as self-running PG tasks. Each Create function
 * allocates a work record with CreateEffect, attaches a billboard sprite, and seeds position and
 * counters. The task's proc sends frame messages through AnswerEffect to a per-type frame step,
 * which updates the sprite's world matrix, image or alpha. That step calls EndEffect when the
 * effect's time or count runs out. The leaf switches its process from falling to landed on
 * reaching the ground. The looping ring and the whirlpool stay alive, and the ring waits for
 * MsgSetPosition to grow again.
 */
#include "task/game/task_effect.h"

#include <algorithm>

#include "fieldsystem/fieldservice.h"
#include "orvcore_direction.h"
#include "orvcore_random.h"
#include "task/game/game_run.h"
#include "typesafeprocess/p_system/object_protocol.h"

namespace {

constexpr SpriteImageRec kRingImage{7, 0, 192, 64, 64};
constexpr std::uint32_t RING_ATTRIBUTE = ATR_ADDALPHA;
constexpr std::uint8_t RING_ALPHA = 128;
// Added to y in RingWorld, so the ring sits 0.025 above the given point.
constexpr float RING_LIFT = 0.025f;
// Alpha at growth t is (1 - t) * 200: 200 at the start, 100 halfway, 0 at the end.
constexpr float RING_FADE = 200.0f;

constexpr SpriteImageRec kPuffImage{7, 64, 192, 64, 64};
constexpr float PUFF_SCALE = 0.32f;
constexpr float PUFF_BOUNCE_SPEED = 0.07f;

// Two rows of four animation frames each; DustFrame walks a row by the integer part of fFrame.
constexpr SpriteImageRec kDustImages[2][4] = {
    {{9, 0, 32, 32, 32}, {9, 32, 32, 32, 32}, {9, 64, 32, 32, 32}, {9, 96, 32, 32, 32}},  // any row but 1
    {{9, 0, 64, 32, 32}, {9, 32, 64, 32, 32}, {9, 64, 64, 32, 32}, {9, 96, 64, 32, 32}},  // row 1
};
constexpr std::uint32_t DUST_ATTRIBUTE = 0x20060;  // ATR_ENABLE_COLOR | ATR_ZWRITE_OFF | 0x20
// At 0.1 per frame, fFrame reaches 4 after 40 frames and the dust ends.
constexpr float DUST_FRAME_STEP = 0.1f;
constexpr float DUST_RISE = 0.02f;

constexpr int LEAF_IMAGES = 16;
constexpr std::uint32_t LEAF_ATTRIBUTE = 0x20;
constexpr float LEAF_SCALE = 0.4f;
constexpr float LEAF_DRIFT = 0.02f;
constexpr float LEAF_FALL = 0.02f;
constexpr float LEAF_LIFT = 0.1f;
// At 0.05 per frame, the timer reaches LEAF_NEW_DRIFT_AT after 60 frames, when the leaf picks a
// new random drift.
constexpr float LEAF_TIMER_STEP = 0.05f;
constexpr float LEAF_NEW_DRIFT_AT = 3.0f;
// The leaf picture advances every 5 frames, cycling through all 16 images.
constexpr int LEAF_IMAGE_FRAMES = 5;

constexpr SpriteImageRec kHitFlashImages[4] = {{9, 0, 112, 16, 16}, {9, 16, 112, 16, 16}, {9, 32, 112, 16, 16}, {9, 48, 112, 16, 16}};
constexpr SpriteImageRec kShotBurstImages[4] = {{9, 0, 232, 16, 16}, {9, 16, 232, 16, 16}, {9, 32, 232, 16, 16}, {9, 48, 232, 16, 16}};
constexpr std::uint32_t FLASH_ATTRIBUTE = ATR_ADD | ATR_ZWRITE_OFF;
constexpr float HIT_FLASH_SCALE = 0.32f;
constexpr float HIT_FLASH_STEP_SCALE = 0.5f;
// The count rises once per frame, so the flash ends on the frame its count reaches 13 and the
// burst on 11.
constexpr int HIT_FLASH_LIFE = 12;
constexpr int SHOT_BURST_LIFE = 10;
constexpr float SHOT_BURST_DRIFT = 0.05f;

constexpr SpriteImageRec kRainSplashImages[2] = {{7, 128, 192, 32, 0}, {7, 160, 192, 32, 0}};
constexpr std::uint32_t RAIN_SPLASH_ATTRIBUTE = ATR_ADDALPHA | ATR_ZWRITE_OFF;
// Over 8 frames the splash's source height grows by 8 per frame and its alpha falls by 31.
// Starting from 255, alpha reaches 7 on the last frame (255 - 8 * 31), so the byte never wraps.
constexpr int RAIN_SPLASH_LIFE = 8;
constexpr int RAIN_SPLASH_GROWTH = 8;
constexpr int RAIN_SPLASH_FADE = 31;

constexpr SpriteImageRec kWhirlpoolImage{9, 192, 128, 32, 32};

// The leaf images: x 128 to 240 at y 224, then the same at y 240.
SpriteImageRec LeafImage(int n) {
    // n % 8 picks the column and n / 8 % 2 the row. Example: n = 11 gives x 128 + 48 = 176 and y
    // 240.
    return {9, static_cast<std::int16_t>(128 + 16 * (n % 8)), static_cast<std::int16_t>(224 + 16 * (n / 8 % 2)), 16, 16};
}

// The ground query reports through GetLastGroundData, so the height is read right after the call
// that fills it.
float GroundUnder(float x, float y, float z) {
    GetGroundHeight(x, y, z, GetGameRun().GetSpaceSystem());
    return GetLastGroundData().fHeight;
}

// ---- frame steps ----

Matrix4 RingWorld(const FlatRingWork& w) { return FlatEffectWorld(w.fSize * w.fTime, 0.0f, {w.x, w.y + RING_LIFT, w.z}); }

// fTime climbs from 0 to 1 by fStep. Past 1, a one-shot ring ends, while a looping ring clamps at
// 1 and hides until FlatRingProc gets a new position.
void FlatRingFrame(Handle, FlatRingWork& w) {
    w.fTime = AddStep(w.fTime, w.fStep);
    if (w.fTime > 1.0f) {
        if (!w.bLoop) {
            EndEffect(w);
            return;
        }
        w.fTime = 1.0f;
        w.pSprite->rec.attribute |= ATR_HIDE;
        return;
    }
    w.pSprite->rec.alpha = static_cast<std::uint8_t>((1.0f - w.fTime) * RING_FADE);
    w.pSprite->rec.world.matrix = RingWorld(w);
}

void PuffFrame(Handle, PuffWork& w) {
    w.bounce.Step();
    if (w.bounce.Step() == 0) {
        EndEffect(w);
        return;
    }
    // The drift is horizontal only; the vertical motion comes from the bounce offset added to y.
    w.x += w.fDriftX;
    w.z += w.fDriftZ;
    w.pSprite->rec.world.matrix = EffectWorld(PUFF_SCALE, {w.x, w.y + w.bounce.offset(), w.z});
}

// The effect ends before the index could reach 4, so pImages[fFrame] stays within the row's four
// records.
void DustFrame(Handle, DustWork& w) {
    w.fFrame = AddStep(w.fFrame, DUST_FRAME_STEP);
    if (w.fFrame >= 4.0f) {
        EndEffect(w);
        return;
    }
    SetEffectImage(w.pSprite, w.pImages[static_cast<int>(w.fFrame)]);
    w.y += DUST_RISE;
    w.pSprite->rec.world.matrix = EffectWorld(w.fScale, {w.x, w.y, w.z});
}

// Falls 0.02 per frame plus the drift's own y. On crossing the ground, the leaf snaps to the
// ground and switches to LeafLandedProc, whose create message resets fTimer for the landed count.
void LeafFallFrame(Handle self, LeafWork& w) {
    w.fTimer = AddStep(w.fTimer, LEAF_TIMER_STEP);
    if (w.fTimer >= LEAF_NEW_DRIFT_AT) {
        w.vDrift = RandomDirection8() * LEAF_DRIFT;
        w.fTimer = 0.0f;
    }
    w.x += w.vDrift.x;
    w.y += w.vDrift.y - LEAF_FALL;
    w.z += w.vDrift.z;
    // The ground is sampled at the leaf's new position, after this frame's move.
    const float ground = GroundUnder(w.x, w.y, w.z);
    if (w.y < ground) {
        w.y = ground;
        PG::ChangeTaskProcess(self, &LeafLandedProc);
        return;
    }
    w.pSprite->rec.world.matrix = EffectWorld(LEAF_SCALE, {w.x, w.y + LEAF_LIFT, w.z});
    // nCount rises every falling frame, so the picture steps on counts 5, 10, 15 and so on.
    if (++w.nCount % LEAF_IMAGE_FRAMES == 0) {
        w.nImage = (w.nImage + 1) % LEAF_IMAGES;
        SetEffectImage(w.pSprite, LeafImage(w.nImage));
    }
}

// Counts whole frames from 0, set on entry, up to LEAF_LANDED_FRAMES (30), then ends.
void LeafLandedFrame(Handle, LeafWork& w) {
    w.fTimer += 1.0f;
    if (w.fTimer >= static_cast<float>(LEAF_LANDED_FRAMES)) EndEffect(w);
}

// The image and the 0.5 step scale are applied only on counts 3, 6, 9 and 12. Until count 3 the
// sprite keeps the 0.32 creation scale.
void HitFlashFrame(Handle, HitFlashWork& w) {
    if (++w.nCount > HIT_FLASH_LIFE) {
        EndEffect(w);
        return;
    }
    if (w.nCount % 3 == 0) {
        w.nImage = (w.nImage + 1) % 4;
        SetEffectImage(w.pSprite, kHitFlashImages[w.nImage]);
        w.pSprite->rec.world.matrix = EffectWorld(HIT_FLASH_STEP_SCALE, {w.x, w.y, w.z});
    }
}

// The image follows nCount % 4, so counts 1 to 10 show images 1, 2, 3, 0, 1, 2, 3, 0, 1, 2.
void ShotBurstFrame(Handle, ShotBurstWork& w) {
    if (++w.nCount > SHOT_BURST_LIFE) {
        EndEffect(w);
        return;
    }
    SetEffectImage(w.pSprite, kShotBurstImages[w.nCount % 4]);
    w.x += w.vDrift.x;
    w.y += w.vDrift.y;
    w.z += w.vDrift.z;
    w.pSprite->rec.world.matrix = EffectWorld(w.fScale, {w.x, w.y, w.z});
}

// The lift is (1 - h / 64) * scale. At height 32 and scale 2, y rises by 1.0, and the lift shrinks
// to 0 as srcHeight grows to 64.
Matrix4 RainSplashWorld(const RainSplashWork& w) {
    const float height = static_cast<float>(w.pSprite->rec.srcHeight);
    return EffectWorld(w.fScale, {w.x, w.y + (1.0f - height / 64.0f) * w.fScale, w.z});
}

void RainSplashFrame(Handle, RainSplashWork& w) {
    if (++w.nCount > RAIN_SPLASH_LIFE) {
        EndEffect(w);
        return;
    }
    w.pSprite->rec.srcHeight = static_cast<std::uint16_t>(w.pSprite->rec.srcHeight + RAIN_SPLASH_GROWTH);
    w.pSprite->rec.alpha = static_cast<std::uint8_t>(w.pSprite->rec.alpha - RAIN_SPLASH_FADE);
    w.pSprite->rec.world.matrix = RainSplashWorld(w);
}

// Has no end condition of its own; the angle only grows by fTurnSpeed each frame.
void WhirlpoolFrame(Handle, WhirlpoolWork& w) {
    w.fAngle += w.fTurnSpeed;
    w.pSprite->rec.world.matrix = FlatEffectWorld(w.fScale, w.fAngle, {w.x, w.y, w.z});
}

}  // namespace

// ---- flat ring ----

Handle CreateFlatRingEffect(float x, float y, float z, float size, int frames, int loop) {
    // A looping ring starts at fTime 1 and hidden, so FlatRingProc accepts its first
    // MsgSetPosition. A one-shot ring starts at 0 and grows at once.
    Handle h;
    FlatRingWork& w = CreateEffect<FlatRingWork>(&FlatRingProc, &h);
    w.x = x, w.y = y, w.z = z;
    w.fSize = size;
    w.fTime = loop ? 1.0f : 0.0f;
    // Frames below 1 count as 1, so the step never divides by zero; 30 frames gives 1/30 per
    // frame.
    w.fStep = 1.0f / static_cast<float>(std::max(frames, 1));
    w.bLoop = loop;
    w.pSprite = NewEffectBillboard({kRingImage, 0xFFFFFFFF, RING_ALPHA, RING_ATTRIBUTE, 0}, RingWorld(w));
    if (loop) w.pSprite->rec.attribute |= ATR_HIDE;
    return h;
}

Handle SpawnFlatRingAt(const Vector3& p, float size, int frames, int loop) {
    return CreateFlatRingEffect(p.x, p.y, p.z, size, frames, loop);
}

Param FlatRingProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    // A new position is ignored while a growth is under way (fTime < 1), or when the work or
    // position is missing.
    if (message.GetType() == MsgSetPosition.GetId()) {
        FlatRingWork* w = EffectWorkOf<FlatRingWork>(self);
        const Vector3* p = MsgSetPosition.FromParam(message);
        if (w == nullptr || p == nullptr || w->fTime < 1.0f) return 0;
        w->x = p->x, w->y = p->y, w->z = p->z;
        w->fTime = 0.0f;
        w->pSprite->rec.world.matrix = RingWorld(*w);  // nothing of the last growth shows
        w->pSprite->rec.attribute &= ~ATR_HIDE;
        return 0;
    }
    // All other messages, frames included, go through the shared effect answer.
    return AnswerEffect<FlatRingWork>(self, message, &FlatRingFrame);
}

// ---- puff ----

void CreatePuffEffect(float x, float y, float z, float driftX, float driftZ) {
    PuffWork& w = CreateEffect<PuffWork>(&PuffProc);
    w.pSprite = NewEffectBillboard({kPuffImage, 0x00FFFFFF, 180, ATR_ADDALPHA}, EffectWorld(PUFF_SCALE, {x, y, z}));
    w.bounce.Start(PUFF_BOUNCE_SPEED);
    w.x = x, w.y = y, w.z = z;
    w.fDriftX = driftX, w.fDriftZ = driftZ;
}

void SpawnPuffAt(const Vector3& p, float driftX, float driftZ) { CreatePuffEffect(p.x, p.y, p.z, driftX, driftZ); }

Param PuffProc(Handle self) { return AnswerEffect<PuffWork>(self, &PuffFrame); }

// ---- dust ----

void CreateDustEffect(float x, float y, float z, float scale, int row, std::uint32_t colour, std::uint8_t alpha) {
    DustWork& w = CreateEffect<DustWork>(&DustProc);
    // Only row 1 selects the second row of images; any other value uses the first.
    w.pImages = kDustImages[row == 1 ? 1 : 0];
    w.pSprite = NewEffectBillboard({w.pImages[0], colour, alpha, DUST_ATTRIBUTE}, EffectWorld(scale, {x, y, z}));
    w.fFrame = 0.0f;
    w.x = x, w.y = y, w.z = z;
    w.fScale = scale;
}

void SpawnDustAt(const Vector3& p, float scale, int row, std::uint32_t colour, std::uint8_t alpha) {
    CreateDustEffect(p.x, p.y, p.z, scale, row, colour, alpha);
}

Param DustProc(Handle self) { return AnswerEffect<DustWork>(self, &DustFrame); }

// ---- leaf ----

void CreateLeafEffect(float x, float y, float z) {
    // When RoomForDecoration refuses, no task is made and nothing is reported.
    if (!RoomForDecoration()) return;
    LeafWork& w = CreateEffect<LeafWork>(&LeafFallProc);
    w.pSprite = NewEffectBillboard({LeafImage(0), 0xFFFFFFFF, 255, LEAF_ATTRIBUTE, 7}, EffectWorld(LEAF_SCALE, {x, y, z}));
    w.x = x, w.y = y, w.z = z;
    // The first drift is random; LeafFallFrame replaces it every 60 frames.
    w.vDrift = RandomDirection8() * LEAF_DRIFT;
}

Param LeafFallProc(Handle self) { return AnswerEffect<LeafWork>(self, &LeafFallFrame); }

Param LeafLandedProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    if (message.GetType() == TASKMSG_CREATE) {
        if (LeafWork* w = EffectWorkOf<LeafWork>(self)) w->fTimer = 0.0f;
        return 0;
    }
    return AnswerEffect<LeafWork>(self, message, &LeafLandedFrame);
}

// ---- hit flash ----

void CreateHitFlashEffect(float x, float y, float z) {
    HitFlashWork& w = CreateEffect<HitFlashWork>(&HitFlashProc);
    w.pSprite = NewEffectBillboard({kHitFlashImages[0], 0xFFFFFFFF, 255, FLASH_ATTRIBUTE}, EffectWorld(HIT_FLASH_SCALE, {x, y, z}));
    w.x = x, w.y = y, w.z = z;
}

Param HitFlashProc(Handle self) { return AnswerEffect<HitFlashWork>(self, &HitFlashFrame); }

// ---- shot burst ----

void CreateShotBurstEffect(float x, float y, float z, float scale) {
    ShotBurstWork& w = CreateEffect<ShotBurstWork>(&ShotBurstProc);
    w.pSprite = NewEffectBillboard({kShotBurstImages[0], 0xFFFFFFFF, 255, FLASH_ATTRIBUTE}, EffectWorld(scale, {x, y, z}));
    w.x = x, w.y = y, w.z = z;
    // Only the z of the random direction is used, scaled by 0.05 and then copied to all three
    // axes.
    const float s = (RandomDirection8() * SHOT_BURST_DRIFT).z;
    w.vDrift = {s, s, s};  // along the (1, 1, 1) diagonal
    w.fScale = scale;
}

Param ShotBurstProc(Handle self) { return AnswerEffect<ShotBurstWork>(self, &ShotBurstFrame); }

// ---- rain splash ----

void CreateRainSplashEffect(float x, float y, float z) {
    RainSplashWork& w = CreateEffect<RainSplashWork>(&RainSplashProc);
    // Gives 0 or 1, choosing one of the two splash images.
    w.nVariant = RandomBelow(2);
    // Scale runs from 1 up to just under 9: a roll of 0 gives 1, and 127 gives about 4.98.
    w.fScale = 1.0f + 8.0f * static_cast<float>(RandomBelow(255)) / 255.0f;
    w.x = x, w.y = y, w.z = z;
    // Created with an identity matrix because RainSplashWorld reads the sprite's own srcHeight, so
    // the real matrix can only be set once the sprite exists.
    w.pSprite = NewEffectBillboard(
        {kRainSplashImages[w.nVariant], 0xFFFFFF, 255, RAIN_SPLASH_ATTRIBUTE, 7, RAIN_SPLASH_SPRITE_PRIORITY}, Matrix4::Identity());
    w.pSprite->rec.world.matrix = RainSplashWorld(w);
}

Param RainSplashProc(Handle self) { return AnswerEffect<RainSplashWork>(self, &RainSplashFrame); }

// ---- whirlpool ----

Handle CreateWhirlpool(float x, float y, float z, float scale, float turnSpeed, float opacity, int flags) {
    Handle h;
    WhirlpoolWork& w = CreateEffect<WhirlpoolWork>(&WhirlpoolProc, &h);
    // Clamps opacity to 0..1 before scaling: 0.5 gives alpha 127, 2 gives 255, and a negative
    // value gives 0.
    const float kept = opacity > 0.0f ? std::min(opacity, 1.0f) : 0.0f;  // NaN too
    const auto alpha = static_cast<std::uint8_t>(kept * 255.0f);
    // Bit 0 adds additive-alpha blending on top of colour; the other bits are ignored.
    const std::uint32_t attribute = ATR_ENABLE_COLOR | ((flags & 1) != 0 ? ATR_ADDALPHA : 0u);
    w.pSprite = NewEffectBillboard({kWhirlpoolImage, 0xFFFFFF, alpha, attribute, 0, WHIRLPOOL_SPRITE_PRIORITY},
                                   FlatEffectWorld(scale, 0.0f, {x, y, z}));
    w.x = x, w.y = y, w.z = z;
    w.fScale = scale;
    w.fTurnSpeed = turnSpeed;
    return h;
}

Param WhirlpoolProc(Handle self) { return AnswerEffect<WhirlpoolWork>(self, &WhirlpoolFrame); }
