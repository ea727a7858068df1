// The rock: the heavy liftable. It stands among the solid obstacles with a second sphere, rumbles
// while it is lifted, can only be thrown (never put down), tumbles through the air, bounces twice
// with dust and a thud and crumbles on its third landing. On the ground blasts wear the plain rock
// down (mesh 9, 13, 14, then it crumbles); the variant models only spark, but variant 2 crumbles
// under the third sword's blade. Message 666 crumbles a rock on the ground.
//
//   @FIELD ITEM ROCK R0 160 0 150 0 2         // CreateRock("R0", {160, 0, 150}, 0, 2, "Root")
#pragma once

#include <cstdint>

#include "system/tools/bounce.h"
#include "task/game/objfield/obj_liftable.h"
#include "typesafeprocess/p_system/pcbclass.h"

constexpr int ROCK_PRIORITY = 8;
constexpr int ROCK_BLOCK_CATEGORY = 3;
constexpr float ROCK_RADIUS = 1.4f;
constexpr float ROCK_PROBE_RADIUS = 1.5f;
constexpr float ROCK_CENTRE_RISE = 0.7f;      // the spheres' centre above the base at creation
constexpr std::uint32_t ROCK_BODY_ATTRIBUTE = 3;
constexpr std::uint32_t ROCK_FLIGHT_MASK = 0x109A;  // categories 1, 3, 4, 7 and 12
constexpr std::uint32_t ROCK_THIRD_BLADE = 0x800;
constexpr int ROCK_MESH_ITEM = 9;
constexpr int ROCK_WORN_MESH_ITEM = 13;
constexpr int ROCK_WORN_MORE_MESH_ITEM = 14;
constexpr int ROCK_VARIANT_MESH_ITEM = 11;
constexpr std::uint8_t ROCK_VARIANT_TEXTURE_SLOT = 10;
constexpr float ROCK_LAUNCH = 0.4f;
constexpr float ROCK_GRAVITY = 0.04f;
constexpr float ROCK_REBOUND = 0.8f;
constexpr float ROCK_BOUNCE_KEPT = 0.8f;  // the direction kept by a bounce
constexpr float ROCK_REBOUND_STRENGTH = -0.5f;
constexpr int ROCK_THUD_SOUND = 6;
constexpr int ROCK_LIFT_SOUND = 7;
constexpr int ROCK_CRUMBLE_SOUND = 8;
constexpr int ROCK_STRUCK_SOUND = 26;
constexpr int ROCK_VIBRATION_FORCE = 3000;
constexpr int ROCK_THUD_FRAMES = 6;
constexpr int ROCK_LIFT_DUST_FRAMES = 20;
constexpr int ROCK_FLAGS = 1;  // the heavy lift

// The look of a variant: model, slot, attribute word (replacing the model's) and cell, colour,
// sprite priority, and whether blasts wear it down.
struct RockVariant {
    int meshItem;
    std::uint8_t textureSlot;
    bool atlas;
    std::uint32_t attribute;
    int cell;
    std::uint32_t colour;
    int priority;
    bool wears;
};
// Variants 1 to 5; 0, 6 and any other value the plain rock.
const RockVariant& GetRockVariant(int variant);

struct RockWork {
    using Holder = PcbClass<RockWork, PG>;
    static constexpr float PROBE_RADIUS = ROCK_PROBE_RADIUS;
    static constexpr int LIFT_FLAGS = ROCK_FLAGS;

    GameObjectEntry entry;
    SpaceEntry body;   // category 2: the liftable; its centre is the rock's position
    SpaceEntry block;  // category 3: the solid obstacle
    char name[FIELD_NAME_SZ] = {};
    MeshSprite* pModel = nullptr;
    float angle = 0.0f;  // the yaw on the ground, the tumble in flight
    Vector3 direction;   // × 0.8 at each bounce
    Vector3 previous;
    float strength = 0.0f;
    Bounce bounce;
    std::int32_t variant = 0;
    std::int32_t counter = 0;  // frames since the lift began

    SpaceEntry& Body() { return body; }
    const char* Name() const { return name; }
    void ReleaseParts();
};

Handle CreateRock(const char* name, const Vector3& position, float angle, int variant, const char* parent);

Param RockGroundState(Handle self);
Param RockLiftedState(Handle self);
Param RockCarriedState(Handle self);
Param RockFlyingState(Handle self);
Param RockCrumblingState(Handle self);
