// The billboard effects, the marks and the lock-on marker: short-lived PG tasks that only draw
// (effect_common.h). Any part of the game makes one with a single call; it animates itself and
// deletes itself when it is done, except the looping ring (which waits for the next position),
// the whirlpool (never) and the lock-on marker (message 666).
//
//   SpawnFlatRingAt(feet, 0.96f, 30, 0);        // a ring spreading on the ground for 30 frames
//   CreateMarkEffect(0, x, y + 1.0f, z);         // the lock-on search's pulsing sign
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "system/tools/bounce.h"
#include "task/game/effect_common.h"
#include "typesafeprocess/p_system/handle.h"

constexpr int MARK_TYP_MAX = 7;
constexpr int RAIN_SPLASH_SPRITE_PRIORITY = 31;
constexpr int WHIRLPOOL_SPRITE_PRIORITY = 11;
constexpr int LOCKON_MARKER_SPRITE_PRIORITY = 16;
constexpr int LOCKON_MARKER_CORNERS = 4;
constexpr float LOCKON_MARKER_RADIUS = 16.0f;  // pixels
constexpr int LEAF_LANDED_FRAMES = 30;

// The work records, each in a control block of PG that is the task's user pointer.
struct FlatRingWork {
    GameObjectEntry entry;
    BillboardSprite* pSprite;
    float x, y, z;
    float fSize;
    float fTime;  // growth 0 .. 1
    float fStep;  // 1 / frames
    std::int32_t bLoop;
};
struct PuffWork {
    GameObjectEntry entry;
    BillboardSprite* pSprite;
    BounceOffset bounce;
    float x, y, z;
    float fDriftX, fDriftZ;
};
struct DustWork {
    GameObjectEntry entry;
    BillboardSprite* pSprite;
    const SpriteImageRec* pImages;  // the row's four records
    float fFrame;
    float x, y, z;
    float fScale;
};
struct LeafWork {
    GameObjectEntry entry;
    BillboardSprite* pSprite;
    float fTimer;
    float x, y, z;
    Vector3 vDrift;
    std::int32_t nCount;
    std::int32_t nImage;
};
struct HitFlashWork {
    GameObjectEntry entry;
    BillboardSprite* pSprite;
    std::int32_t nCount;
    std::int32_t nImage;
    float x, y, z;
};
struct ShotBurstWork {
    GameObjectEntry entry;
    BillboardSprite* pSprite;
    float x, y, z;
    Vector3 vDrift;
    float fScale;
    std::int32_t nCount;
};
struct RainSplashWork {
    GameObjectEntry entry;
    BillboardSprite* pSprite;
    float x, y, z;
    float fScale;
    std::int32_t nCount;
    std::int32_t nVariant;
};
struct WhirlpoolWork {
    GameObjectEntry entry;
    BillboardSprite* pSprite;
    float x, y, z;
    float fScale;
    float fTurnSpeed;
    float fAngle;
};
struct MarkWork {
    GameObjectEntry entry;
    BillboardSprite* pSprite;
    std::int32_t nType;
    std::int32_t nCount;
    std::int32_t nImage;
    Vector3 vPos;
};
struct LockOnMarkerWork {
    GameObjectEntry entry;
    Sprite2D* pCorner[LOCKON_MARKER_CORNERS];
    Handle hTarget;
    std::int32_t nCount;
    std::int32_t nImage;
    float fAngle;   // radians
    float fRadius;  // pixels
    void ReleaseParts();
};

// A flat ring spreading on the ground over `frames` frames; with `loop` set it starts hidden and
// grows again at each `MsgSetPosition` that comes once the last growth is over.
Handle CreateFlatRingEffect(float x, float y, float z, float size, int frames, int loop);
Handle SpawnFlatRingAt(const Vector3& p, float size, int frames, int loop);
// A puff that hops once while drifting.
void CreatePuffEffect(float x, float y, float z, float driftX, float driftZ);
void SpawnPuffAt(const Vector3& p, float driftX, float driftZ);
// Rising dust of four images over 40 frames; row 1 is the lower row of pictures.
void CreateDustEffect(float x, float y, float z, float scale, int row, std::uint32_t colour, std::uint8_t alpha);
void SpawnDustAt(const Vector3& p, float scale, int row, std::uint32_t colour, std::uint8_t alpha);
// A leaf that drifts down to the ground and lies there for 30 frames; a decoration, left out when
// PG is short of room (RoomForDecoration).
void CreateLeafEffect(float x, float y, float z);
// A short white flash at the point.
void CreateHitFlashEffect(float x, float y, float z);
// The small burst that ends a shot.
void CreateShotBurstEffect(float x, float y, float z, float scale);
// One rain drop's splash.
void CreateRainSplashEffect(float x, float y, float z);
// A turning whirlpool lying on the water; it never ends by itself. Bit 0 of the flags: additive.
Handle CreateWhirlpool(float x, float y, float z, float scale, float turnSpeed, float opacity, int flags);
// A mark of type 0 to 6 at the point; any other type stops on "type<MARK_TYP_MAX".
Handle CreateMarkEffect(int type, float x, float y, float z);
// The four corners closing in on the locked task; the camera ends it with message 666.
Handle CreateLockOnMarker(Handle hTarget);

// The processes (the tests drive them through the task system).
Param FlatRingProc(Handle self);
Param PuffProc(Handle self);
Param DustProc(Handle self);
Param LeafFallProc(Handle self);
Param LeafLandedProc(Handle self);
Param HitFlashProc(Handle self);
Param ShotBurstProc(Handle self);
Param RainSplashProc(Handle self);
Param WhirlpoolProc(Handle self);
Param MarkTaskProc(Handle self);
Param MarkRiseProc(Handle self);
Param MarkStillProc(Handle self);
Param LockOnMarkerOpenProc(Handle self);
Param LockOnMarkerSpinProc(Handle self);
Param LockOnMarkerLostProc(Handle self);
