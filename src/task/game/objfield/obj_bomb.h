// The bomb: a liftable with a fuse of 150 frames (300 for the long fuse) counted in every state.
// Its last 90 frames it pulses red, every tenth frame its fuse sputters, and when the fuse is out
// it explodes where it is (a blast 0.5 above it, size 2.0): on the ground, in flight, or in its
// carrier's hands, who is told with `MsgHeldLost` first. Below the water level it goes out with a
// splash instead. A thrown bomb does not break: it lies where it lands.
//
//   CreateBomb("BOM", hands, {0, 0, 1}, 0, "Root", 0);             // the hero's bomb item lifts it
//   CreateBomb("BOM", muzzle, facing, 0, "Root", BOMB_FIRE_AT_ONCE); // fired: flying at once
#pragma once

#include <cstdint>

#include "system/tools/bounce.h"
#include "task/game/objfield/obj_liftable.h"

constexpr int BOMB_MESH_FILE = 15;
constexpr int BOMB_MESH_ITEM = 0;
constexpr int BOMB_LONG_MESH_ITEM = 1;
constexpr std::uint8_t BOMB_TEXTURE_SLOT = 14;
constexpr std::uint32_t BOMB_COLOUR = 0xFFFF00;
constexpr int BOMB_FUSE = 150;
constexpr int BOMB_LONG_FUSE = 300;
constexpr int BOMB_FUSE_KIND_LONG = 1;
constexpr std::uint32_t BOMB_FIRE_AT_ONCE = 0x1;  // flags bit 0
constexpr float BOMB_FIRE_LAUNCH = LIFT_THROW_LAUNCH * 1.5f;  // 0.675
constexpr float BOMB_FIRE_STRENGTH = 0.25f;
constexpr int BOMB_FLYING_CATEGORY = 4;  // among the solid bodies
constexpr int BOMB_PULSE_FUSE = 90;      // pulses red below this
constexpr float BOMB_BLINK_STEP = 0.1f;
constexpr std::uint32_t BOMB_PULSE_RED = 0x640000;
constexpr int BOMB_SPUTTER_FRAMES = 10;
constexpr float BOMB_SPUTTER_SCALE = 0.2f;
constexpr float BOMB_BLAST_SIZE = 2.0f;
constexpr float BOMB_BLAST_RISE = 0.5f;
constexpr float BOMB_REBOUND_STRENGTH = -0.5f;

struct BombWork {
    using Holder = FieldCcb<BombWork>;
    static constexpr float PROBE_RADIUS = LIFT_PROBE_RADIUS;
    static constexpr int LIFT_FLAGS = 0;

    GameObjectEntry entry;
    SpaceEntry sphere;  // its centre is the bomb's position
    Vector3 previous;
    Vector3 direction;
    float strength = 1.0f;
    Bounce bounce;
    std::int32_t fuse = BOMB_FUSE;  // frames left, -1 a frame in every state
    char name[FIELD_NAME_SZ] = {};
    MeshSprite* pModel = nullptr;
    float blink = 0.0f;  // radians, advancing while the fuse is short
    Handle hCarrier;     // the sender of MsgLift

    SpaceEntry& Body() { return sphere; }
    const char* Name() const { return name; }
    void ReleaseParts();
};

Handle CreateBomb(const char* name, const Vector3& position, const Vector3& direction, int fuseKind, const char* parent,
                  std::uint32_t flags);
// The blast at (x, y + 0.5, z), or in water the splash at the water level; then the bomb is gone.
void ExplodeBomb(BombWork& w, int inWater);
// The fuse's look after the countdown: the red pulse below 90, the sputter on multiples of 10.
void UpdateFuse(BombWork& w);

Param BombGroundState(Handle self);
Param BombLiftedState(Handle self);
Param BombCarriedState(Handle self);
Param BombFlyingState(Handle self);
