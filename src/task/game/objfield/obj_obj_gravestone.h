// Gravestones: solid stones that spark when struck, can be shoved once 0.9 along the direction
// their flags choose by a strong push (mask 3) or by message 666 with 0, and shatter on 666 with 1
// into dust, debris and five magic pick-ups. A stone that can be shoved starts its label "*" +
// name when its slide ends.
//
//   CreateGravestone("G1", x, y, z, yaw, "Root", 0x1);  // shoved away from its front (yaw + π)
//   @SENDMSG G1 666 1                                    // the stage shatters it
#pragma once

#include <cstdint>

#include "spacesystem/spaceentry.h"
#include "task/game/objfield/field_object.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

constexpr int GRAVESTONE_MESH_ITEM = 17;
constexpr int GRAVESTONE_CATEGORY = 3;
constexpr float GRAVESTONE_RADIUS = 0.5f;
constexpr std::uint32_t GRAVESTONE_SLIDE_BITS = 0xF;
constexpr float GRAVESTONE_PUSH_STRENGTH = 2.0f;
constexpr float GRAVESTONE_SLIDE_STEP = 0.03f;
constexpr int GRAVESTONE_SLIDE_FRAMES = 30;
constexpr int GRAVESTONE_DUST_FRAMES = 8;
constexpr int GRAVESTONE_SLIDE_SOUND = 7;
constexpr int GRAVESTONE_STRIKE_SOUND = 26;
constexpr int GRAVESTONE_BREAK_SOUND = 6;
constexpr int GRAVESTONE_MAGIC_NUM = 5;

struct GravestoneWork {
    GameObjectEntry entry;
    SpaceEntry sphere;
    char name[FIELD_NAME_SZ] = {};
    MeshSprite* pModel = nullptr;
    Vector3 previous;
    Vector3 slide;  // unit direction, zero when the flags allow none
    std::uint32_t flags = 0;
    std::int32_t counter = 0;
    float angle = 0.0f;

    void ReleaseParts();
};

// The slide direction of the flags: the first of bits 0 to 3 turns the yaw by π, 3π/2, 0, π/2.
Vector3 GravestoneSlideDirection(float angle, std::uint32_t flags);

Handle CreateGravestone(const char* name, float x, float y, float z, float angle, const char* parent, std::uint32_t flags);
// Dust, five pieces of debris, five magic pick-ups, sound 6, and the stone is gone.
void BreakGravestone(GravestoneWork& w);

Param GravestoneStandingState(Handle self);
Param GravestoneSlidingState(Handle self);
Param GravestoneRestingState(Handle self);
Param GravestoneBreakingState(Handle self);
