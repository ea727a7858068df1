// Grass: a tuft that sways with the stage's wind, bends away when the hero walks into it (10
// frames, sound 4) and is cut by his attacks: four leaves, three bugs when its flag bit 0 is set,
// a heart one time in twenty, and it is gone.
//
//   CreateGrass("G1", x, y, z, yaw, "Root", 1);   // a tuft that releases bugs when cut
//   CreateGrassMorph();                            // the wind, once per stage
#pragma once

#include <cstdint>

#include "spacesystem/spaceentry.h"
#include "task/game/objfield/field_object.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

constexpr int GRASS_MESH_ITEM = 6;
constexpr int GRASS_WIND_ITEM_A = 7;
constexpr int GRASS_WIND_ITEM_B = 8;
constexpr int GRASS_CATEGORY = 5;
constexpr float GRASS_RADIUS = 0.5f;
constexpr int GRASS_SOUND = 4;
constexpr float GRASS_TILT_STEP = 0.1f;
constexpr std::uint32_t GRASS_BUGS_BIT = 0x1;

struct GrassWork {
    GameObjectEntry entry;
    SpaceEntry sphere;
    char name[FIELD_NAME_SZ] = {};
    MeshSprite* pModel = nullptr;
    float tilt = 0.0f;
    float angle = 0.0f;
    float dirX = 0.0f, dirZ = 0.0f;
    std::uint32_t flags = 0;

    void ReleaseParts();
};

Handle CreateGrass(const char* name, float x, float y, float z, float angle, const char* parent, std::uint32_t flags);
Handle CreateGrassMorph();
// One falling leaf, one heart at the point (the tree and others drop them too).
void SpawnLeafAt(float x, float y, float z);
void SpawnHeartAt(float x, float y, float z);

// The bend directions of a shake, chosen by RandomBelow(8); the tree's are these × 0.4.
extern const float kShakeDirections[8][2];

Param GrassStandingState(Handle self);
Param GrassShakingState(Handle self);
Param GrassCutState(Handle self);
Param GrassWindState(Handle self);
