// Pick-ups lying on the map: a heart, gold, magic, a bomb and a heart container. Each is a game
// object of PG (priority 1, before the hero collects in the same frame) with a category-8 sphere
// of radius 1 fixed at its spawn point and a billboard of texture slot 2. It drifts down or
// bounces to the ground, rests 60 frames, blinks 60 and is gone (the container stays); when the
// hero's collection pass reaches it, it sends him `MsgPickUp` with its code and deletes itself.
//
//   CreateFieldItemGold(x, y, z, 0.02f, 0.0f);   // gold hops off along +x
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "spacesystem/spaceentry.h"
#include "system/tools/bounce.h"
#include "task/game/objfield/field_object.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"
#include "typesafeprocess/p_system/sprite_kinds.h"

constexpr int FIELDITEM_TASK_PRIORITY = 1;
constexpr int FIELDITEM_CATEGORY = 8;
constexpr float FIELDITEM_RADIUS = 1.0f;
constexpr std::uint8_t FIELDITEM_TEXTURE_SLOT = 2;
constexpr std::uint32_t FIELDITEM_ATTRIBUTE = 0x20;
constexpr int FIELDITEM_REST_FRAMES = 60;
constexpr int FIELDITEM_BLINK_FRAMES = 60;
constexpr int FIELDITEM_BLINK_STEP = 3;
constexpr float FIELDITEM_HEART_DRIFT = 0.04f;
constexpr float FIELDITEM_HEART_FALL = 0.02f;
constexpr int FIELDITEM_HEART_TURN_FRAMES = 6;
constexpr int FIELDITEM_CONTAINER_LANDINGS = 3;
constexpr int FIELDITEM_WALL_CLASS = 3;  // a step of this class or more is a wall

enum FieldItemKind : std::int32_t { ITEM_HEART, ITEM_GOLD, ITEM_MAGIC, ITEM_BOM, ITEM_HEARTCONTAINER, ITEM_KIND_NUM };

// A kind's picture and launch.
struct FieldItemLook {
    int code;  // of `MsgPickUp`
    SpriteImageRec image;
    float scale;
    float lift;
    std::uint32_t colour;
    std::uint8_t alpha;
    float launch;
    float gravity;
};
extern const FieldItemLook kFieldItemLooks[ITEM_KIND_NUM];

struct FieldItemWork {
    GameObjectEntry entry;
    SpaceEntry sphere;  // the spawn point
    Vector3 position;   // the picture's ground contact point
    BillboardSprite* pSprite = nullptr;
    std::int32_t kind = ITEM_HEART;
    std::int32_t counter = 0;  // the container: its landings
    Vector3 drift;             // the heart's drift
    Bounce bounce;
    float vx = 0.0f, vz = 0.0f;
    char name[FIELD_NAME_SZ] = {};

    void ReleaseParts();
};

Handle CreateFieldItemHeart(float x, float y, float z);
Handle CreateFieldItemGold(float x, float y, float z, float vx, float vz);
Handle CreateFieldItemMagic(float x, float y, float z, float vx, float vz);
Handle CreateFieldItemBom(float x, float y, float z, float vx, float vz);
Handle CreateFieldItemHeartContainer(const char* name, float x, float y, float z);

// The states (tests drive them through the task system).
Param FieldItemHeartFallProc(Handle self);
Param FieldItemGoldBounceProc(Handle self);
Param FieldItemMagicBounceProc(Handle self);
Param FieldItemBomBounceProc(Handle self);
Param FieldItemRestProc(Handle self);
Param FieldItemBlinkProc(Handle self);
Param FieldItemHeartContainerTaskProc(Handle self);
