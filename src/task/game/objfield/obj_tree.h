// Trees: solid obstacles that sway with the stage's wind, flash and spark when struck, and shake
// when pushed or somersaulted into (four leaves, a heart one time in three). A tree with flag bit
// 0 starts its label "*" + name when the hero shakes it while touching it.
//
//   CreateTree("T1", x, y, z, yaw, "Root", 1);   // a tree whose shake runs "*T1"
//   CreateTreeMorph();                            // the wind, once per stage
#pragma once

#include <cstdint>

#include "spacesystem/spaceentry.h"
#include "task/game/objfield/field_object.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

constexpr int TREE_MESH_ITEM = 4;
constexpr int TREE_WIND_ITEM_A = 5;
constexpr int TREE_WIND_ITEM_B = 6;
constexpr int TREE_CATEGORY = 3;
constexpr float TREE_RADIUS = 0.75f;
constexpr float TREE_SPHERE_LIFT = 0.375f;
constexpr std::uint8_t TREE_ALPHA = 64;
constexpr float TREE_SHAKE_STEP = 0.1f;
constexpr float TREE_BEND = 0.4f;
constexpr int TREE_LABEL_DELAY = 15;
constexpr int TREE_STRIKE_SOUND = 2;
constexpr int TREE_SHAKE_SOUND = 4;
constexpr std::uint32_t TREE_LABEL_BIT = 0x1;
constexpr std::uint32_t SOMERSAULT_ATTRIBUTE = 0x1;

struct TreeWork {
    GameObjectEntry entry;
    SpaceEntry sphere;
    char name[FIELD_NAME_SZ] = {};
    MeshSprite* pModel = nullptr;
    Vector3 base;
    float angle = 0.0f;
    float shake = 0.0f;
    float dirX = 0.0f, dirZ = 0.0f;
    std::uint32_t flags = 0;

    void ReleaseParts();
};

Handle CreateTree(const char* name, float x, float y, float z, float angle, const char* parent, std::uint32_t flags);
Handle CreateTreeMorph();

Param TreeStandingState(Handle self);
Param TreeShakingState(Handle self);
Param TreeWindState(Handle self);
