// The wooden box: a liftable that breaks where its flight ends, unless it falls into water: then
// it floats, bobbing at the water level with a ripple every 20 frames, and can be lifted out
// again (or comes to rest on a bottom that lies above it). On the ground the hero's blows only
// flash and spark on it; a blast breaks it.
//
//   @FIELD ITEM WOODENBOX B0 184 0 166 0      // CreateWoodenBox("B0", {184, 0, 166}, 0, "Root")
#pragma once

#include <cstdint>

#include "system/tools/bounce.h"
#include "task/game/objfield/obj_liftable.h"

constexpr int WOODENBOX_MESH_ITEM = 0;
constexpr std::uint32_t WOODENBOX_ATTRIBUTE = 0x10020;  // vertex colours and 0x20
constexpr int WOODENBOX_STRUCK_SOUND = 2;
constexpr int WOODENBOX_BREAK_SOUND = 6;
constexpr float WOODENBOX_BOB_STEP = 0.1f;
constexpr float WOODENBOX_BOB_HEIGHT = 0.2f;
constexpr float WOODENBOX_BOB_SINK = 0.1f;
constexpr int WOODENBOX_RIPPLE_FRAMES = 20;

struct WoodenBoxWork {
    using Holder = FieldCcb<WoodenBoxWork>;
    static constexpr float PROBE_RADIUS = LIFT_PROBE_RADIUS;
    static constexpr int LIFT_FLAGS = 0;

    GameObjectEntry entry;
    SpaceEntry sphere;
    char name[FIELD_NAME_SZ] = {};
    MeshSprite* pModel = nullptr;
    float bob = 0.0f;  // radians
    float angle = 0.0f;
    Vector3 direction;
    float strength = 0.0f;
    Vector3 previous;
    Bounce bounce;
    std::int32_t floatCount = 0;
    std::int32_t softLanding = 0;

    SpaceEntry& Body() { return sphere; }
    const char* Name() const { return name; }
    void ReleaseParts();
};

Handle CreateWoodenBox(const char* name, const Vector3& position, float angle, const char* parent);
// Sound 6 and two dusts; then the box is gone.
void BreakWoodenBox(WoodenBoxWork& w);

Param WoodenBoxGroundState(Handle self);
Param WoodenBoxLiftedState(Handle self);
Param WoodenBoxCarriedState(Handle self);
Param WoodenBoxFlyingState(Handle self);
Param WoodenBoxFloatingState(Handle self);
Param WoodenBoxBreakingState(Handle self);
