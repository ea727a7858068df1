// Fire: twenty glowing particles that rise from a point, fade in and out and are reborn at
// random, forever; no sphere, nothing burns. All its randomness comes from RandomMasked(0xFF).
#pragma once

#include <cstdint>

#include "task/game/objfield/field_object.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

constexpr int FIRE_FLAME_NUM = 20;
constexpr float FIRE_SPAWN_RADIUS = 0.32f;
constexpr float FIRE_FLAME_SCALE = 0.32f;
constexpr std::uint32_t FIRE_ATTRIBUTE = ATR_ADD | ATR_ZWRITE_OFF;  // 0x42
constexpr int FIRE_SPRITE_PRIORITY = 8;
constexpr SpriteImageRec kFireImage = {7, 144, 0, 48, 48};

struct FlameParticle {
    Vector3 offset;
    Vector3 velocity;
    float spawnRadius = FIRE_SPAWN_RADIUS;
    float colour[3] = {};
    float base[3] = {0.3f, 0.1f, 0.1f};
    std::int32_t age = 0;
    std::int32_t lifetime = 0;

    // A new offset, speed, colour and lifetime (10 to 25 frames).
    void Rebirth();
};

struct FireWork {
    GameObjectEntry entry;
    Handle hTask;
    Vector3 position;
    BillboardSprite* pFlames[FIRE_FLAME_NUM] = {};
    FlameParticle particles[FIRE_FLAME_NUM];

    FireWork();
    void ReleaseParts();
};

Handle CreateFieldFire2(float x, float y, float z, int number);
// The fire's record (in pool memory), null when the task has none.
FireWork* FireWorkOf(Handle self);
// The flame's alpha: sin((lifetime − age) × π / lifetime) × 255, cut to a byte.
std::uint8_t FlameAlpha(const FlameParticle& p);

Param FireState(Handle self);
