// The pot: the plain liftable. Lifted, carried and thrown it breaks wherever its flight ends
// (a touch, higher ground, the landing) into dust, debris and five magic pick-ups, or with a
// splash and no magic below the water level; put down over ground at most 0.2 lower it stands
// there, over ground 0.2 to 1 lower it drops and lands intact, over deeper ground it breaks.
//
//   @FIELD ITEM POT P0 150 0 130 0.5          // CreatePot("P0", 150, 0, 130, 0.5, "Root")
#pragma once

#include <cstdint>

#include "system/tools/bounce.h"
#include "task/game/objfield/obj_liftable.h"

constexpr int POT_MESH_ITEM = 5;
constexpr int POT_BREAK_SOUND = 8;
constexpr int POT_MAGIC_NUM = 5;
constexpr int POT_DEBRIS_NUM = 5;
constexpr float kPotDebrisDrifts[POT_DEBRIS_NUM][2] = {
    {0.025f, 0.025f}, {-0.025f, 0.025f}, {0.025f, -0.025f}, {-0.025f, -0.025f}, {0.015f, 0.015f}};

struct PotWork {
    using Holder = FieldCcb<PotWork>;
    static constexpr float PROBE_RADIUS = LIFT_PROBE_RADIUS;
    static constexpr int LIFT_FLAGS = 0;

    GameObjectEntry entry;
    SpaceEntry sphere;  // its centre is the pot's position
    char name[FIELD_NAME_SZ] = {};
    MeshSprite* pModel = nullptr;
    float angle = 0.0f;       // +0.1 per flying frame, drawn once the rotation is built again
    Vector3 direction;        // of the throw; zero after MsgDrop
    float strength = 0.0f;    // of the throw; 0 after a put-down that falls
    Vector3 previous;         // the position before the last flight step
    Bounce bounce;
    std::int32_t inWater = 0;      // broke below the water level: the splash
    std::int32_t softLanding = 0;  // put down over slightly lower ground: lands intact

    SpaceEntry& Body() { return sphere; }
    const char* Name() const { return name; }
    void ReleaseParts();
};

Handle CreatePot(const char* name, float x, float y, float z, float angle, const char* parent);
// Dust, five debris pieces, five magic pick-ups and sound 8 at 0.5 above the pot, or in water the
// splash at the water level; then the pot is gone.
void BreakPot(PotWork& w, int inWater);

Param PotGroundState(Handle self);
Param PotLiftedState(Handle self);
Param PotCarriedState(Handle self);
Param PotFlyingState(Handle self);
Param PotBreakingState(Handle self);
