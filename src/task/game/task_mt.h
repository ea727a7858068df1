// The enemies' shots: game objects with a category-10 sphere that the hero's damage test reacts to,
// drawn as pulsing billboards of texture slot 9. A shot hurts nothing by itself; it only ends when
// it touches the hero, a category-4 object, a raised shield or the ground, or when its time is up.
//
//   Kind A flies straight: 15 frames pulsing on the spot, then at most 60 frames of flight.
//   Kind B does the same but hops along the ground and ends at its third landing.
//   Kind C is a damage zone that stands 20 frames under a dust cloud.
//
//   CreateMtShotA(0, x, y, z, 0.2f, 0, 0, 1.0f);   // a small orange shot flying along +x
//   SpawnShotRingA(centre, 1.0f, 8);               // eight of them outwards from a ring
//
// The variant picks the image sheet (0 orange, 1 violet, 2 green) and the shield rule: a variant-1
// shot is only stopped by a shield whose sphere carries 0x2000000, the others by any shield.
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "spacesystem/spaceentry.h"
#include "system/tools/bounce.h"
#include "task/game/common_model.h"
#include "task/game/sub_game.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"
#include "typesafeprocess/p_system/sprite_kinds.h"

constexpr int MTSHOT_TASK_PRIORITY = 1;
constexpr int MTSHOT_CATEGORY = 10;
constexpr float MTSHOT_RADIUS = 0.5f;
constexpr int MTSHOT_LAUNCH_FRAMES = 15;  // the 16th frame switches to the flight
constexpr int MTSHOT_FLY_FRAMES = 60;     // the 61st frame of flight ends it
constexpr int MTSHOT_ZONE_FRAMES = 20;    // the 21st frame ends a zone
constexpr float MTSHOT_SCALE_START = 0.1f, MTSHOT_LAUNCH_PULSE = 0.4f, MTSHOT_LAUNCH_SCALE_MAX = 0.96f;
constexpr float MTSHOT_FLY_SCALE_START = 0.01f, MTSHOT_FLY_SCALE_STEP = 0.1f, MTSHOT_FLY_SCALE_MAX = 0.64f;
constexpr float MTSHOT_HOP_SPEED = 0.4f, MTSHOT_HOP_GRAVITY = 0.039f, MTSHOT_HOP_PACE = 0.4f;
// What the sphere gives to what it touches: variant 1 hurts more; a zone poisons.
constexpr std::uint32_t MTSHOT_STRONG_ATTRIBUTE = 0x20;
constexpr std::uint32_t MTSHOT_ZONE_ATTRIBUTE = 0x100;
// What it reacts to: the hero and category-4 objects, the raised shield, the shield that stops
// variant 1 too.
constexpr std::uint32_t MTSHOT_TARGET_MASK = 0x11;
constexpr std::uint32_t MTSHOT_SHIELD_MASK = 0x1000;
constexpr std::uint32_t MTSHOT_STRONG_SHIELD_ATTRIBUTE = 0x2000000;
constexpr int MTSHOT_SHIELD_SOUND = 26;
constexpr int MTSHOT_BURSTS = 4;
constexpr std::uint32_t MTSHOT_MODEL_COLOUR = 0xC8FA0000;
constexpr std::uint32_t MTSHOT_SPRITE_ATTRIBUTE = 0x42;  // added, no depth writes
constexpr std::uint32_t MTSHOT_ZONE_DUST_COLOUR = 0xC8E600E6;
constexpr std::uint8_t MTSHOT_ZONE_DUST_ALPHA = 140;
constexpr float MTSHOT_RING_SPEED = 0.2f, MTSHOT_RING_RISE = 0.5f;

// The image sheets of variants 0 (and any but 1 and 2), 1 and 2; four frames each.
extern const SpriteImageRec kMtShotImages[3][4];
// Frame n (mod 4) of the variant's sheet.
const SpriteImageRec& MtShotImage(int variant, int frame);

struct MtShotWorkA {
    GameObjectEntry entry;
    SpaceEntry cEntry;
    BillboardSprite* pSpr = nullptr;
    std::int32_t nVariant = 0;
    Vector3 vPos;
    Vector3 vVel;
    float fScale = 0.0f;
    std::int32_t nCount = 0;
    CommonModel cModel;

    // MsgDelete: the marker, the sprite and the sphere go.
    void ReleaseParts();
};

struct MtShotWorkB : MtShotWorkA {
    Bounce cBounce;
};

struct MtShotWorkC {
    GameObjectEntry entry;
    SpaceEntry cEntry;
    std::int32_t nVariant = 0;
    float fRadius = 0.0f;
    std::int32_t nCount = 0;
    CommonModel cModel;

    void ReleaseParts();
};

// A straight shot at (x, y, z) moving (vx, vy, vz) a frame once launched; the trailing value has
// no effect (callers pass 1.0). An empty control-block pool stops on "pCcb".
void CreateMtShotA(int variant, float x, float y, float z, float vx, float vy, float vz, float unused);
// A bouncing shot: the same, with only the horizontal velocity used, at 0.4 of it.
void CreateMtShotB(int variant, float x, float y, float z, float vx, float vy, float vz, float unused);
// A damage zone of the radius for 20 frames.
void CreateMtShotC(int variant, float x, float y, float z, float radius);

// `count` straight shots of variant 0 round the centre, `radius` out and 0.5 up, at the angles
// i × 2π / count from +x towards +z, each moving outwards 0.2 a frame; none for a count of 0 or less.
void SpawnShotRingA(const Vector3& centre, float radius, int count);
// The same ring of bouncing shots of the variant.
void SpawnShotRingB(int variant, const Vector3& centre, float radius, int count);

// The states: launching (A and B), flying (A, B), the frame of vanishing, and the zone.
Param MtShotLaunchA(Handle self);
Param MtShotLaunchB(Handle self);
Param MtShotFlyA(Handle self);
Param MtShotFlyB(Handle self);
Param MtShotVanishA(Handle self);
Param MtShotVanishB(Handle self);
Param MtShotZone(Handle self);
