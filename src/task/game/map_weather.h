// The map's atmosphere tasks that "@3DMAP" lines make (task_3dmap.h): rain around a character with
// rings on the ground under its drops, leaves that now and then drift down around a point, and an
// ambient sound played at random moments. They live in PG, registered as game objects, until the
// pool is re-initialised.
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "task/game/sub_game.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

class LineSprite;

// ---- Rain ----

constexpr int RAIN_DROP_NUM = 10;
constexpr int RAIN_PRIORITY = 8;
constexpr int RAIN_SPRITE_PRIORITY = 12;
constexpr std::uint32_t RAIN_NEW_COLOUR = 0xFF646496;  // before the first placing
constexpr std::uint8_t RAIN_ALPHA = 100;
constexpr std::uint32_t RAIN_DROP_COLOUR = 0x32C8C8FA;  // alpha 50, red 200, green 200, blue 250
constexpr float RAIN_SPREAD = 3.0f;                      // drops within ±3 of the point ahead
constexpr float RAIN_RIPPLE_SIZE = 0.32f;
constexpr int RAIN_RIPPLE_FRAMES = 10;
constexpr const char* RAIN_NAME = "FieldEffectRain";

struct FieldEffectRain {
    GameObjectEntry entry;
    Handle hTarget;
    LineSprite* pDrops[RAIN_DROP_NUM] = {};
    Handle hRipples[RAIN_DROP_NUM];

    // Every drop a vertical stroke of length 1 in the 6 × 6 square one unit ahead of the target
    // (three bytes of the run-time generator each), its ring moved onto the ground under its lower
    // end. A target that has ended is asked nothing: the drops are hidden.
    void PlaceDrops();
    // The ten lines freed (the rings are left to the pool).
    void ReleaseParts();
};

// A control block of PG ("pCcb"), the task at priority 8, registered; ten lines of PG at priority
// 12 and ten looping rings of size 0.32 and 10 frames; then the first placing. The bits of the line
// are taken and not used.
Handle CreateFieldEffectRain(Handle hTarget, std::uint32_t bits);
// 1, 2: 0; 3: `PlaceDrops`; `MsgDelete`: freed; `MsgIsName`: "FieldEffectRain"; 666: 0 and
// nothing; anything else "Invalid State", -1.
Param FieldEffectRainTaskProc(Handle self);

// ---- Fallen leaves ----

constexpr int FALLENLEAVES_PRIORITY = 4;
constexpr const char* FALLENLEAVES_NAME = "FieldEffectFallenLeaves";

struct FieldEffectFallenLeaves {
    GameObjectEntry entry;
    Vector3 centre;
    float spread = 0.0f;
    std::int32_t counter = 0;
    std::int32_t interval = 0;
    std::int32_t chance = 0;  // used as a byte

    void ReleaseParts() {}
};

// The offset of a leaf along one axis from a draw of `RandomBelow`(20): (draw − 10) / 10 × spread,
// from −spread to 0.9 × spread.
float LeafOffset(int draw, float spread);
// A control block of PG, the task at priority 4, registered. Every `interval` frames a leaf falls
// when `RandomBelow`(chance) comes out 0 (always for chance 0 or 1).
Handle CreateFieldEffectFallenLeaves(Vector3 centre, float spread, int interval, int chance);
Param FieldEffectFallenLeavesTaskProc(Handle self);

// ---- Map sounds ----

constexpr int SOUNDEFFECT_CREATE_PRIORITY = 14;
constexpr int SOUNDEFFECT_PRIORITY = 4;
constexpr const char* SOUNDEFFECT_NAME = "SoundEffect";

struct SoundEffect {
    GameObjectEntry entry;
    std::int32_t counter = 0;
    std::int32_t slot = 0;
    std::int32_t interval = 0;
    std::int32_t chance = 0;  // used as a byte

    void ReleaseParts() {}
};

// A control block of PG, the task at priority 14 (its move to 4 queued), registered. Every
// `interval` frames the slot plays once when `RandomBelow`(chance) comes out 0.
Handle CreateSoundEffect(int slot, int interval, int chance);
Param SoundEffectTaskProc(Handle self);
