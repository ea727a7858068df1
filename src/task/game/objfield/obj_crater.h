// Craters: solid mounds that, while the camera's sensor of radius 7 touches them, puff a little
// dust every 30 frames and erupt after 90: eruption 0 sprays seven rings of bouncing shots over 60
// frames, any other value throws up one damage zone 1.0 above. Strikes only make them spark.
//
//   CreateCrater(x, y, z, 0, "Root");   // a spray every 152 frames while in view
#pragma once

#include <cstdint>

#include "spacesystem/spaceentry.h"
#include "task/game/objfield/field_object.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

constexpr int CRATER_MESH_ITEM = 22;
constexpr int CRATER_CATEGORY = 4;
constexpr float CRATER_RADIUS = 0.5f;
constexpr int CRATER_IDLE_FRAMES = 90;   // erupts once the counter exceeds this
constexpr int CRATER_PUFF_FRAMES = 30;
constexpr int CRATER_SPRAY_FRAMES = 60;
constexpr int CRATER_RING_FRAMES = 8;
constexpr int CRATER_STRIKE_SOUND = 26;

struct CraterWork {
    GameObjectEntry entry;
    SpaceEntry sphere;
    MeshSprite* pModel = nullptr;
    std::int32_t eruption = 0;
    std::int32_t counter = 0;

    void ReleaseParts();
};

Handle CreateCrater(float x, float y, float z, int eruption, const char* parent);

Param CraterIdleState(Handle self);
Param CraterSprayState(Handle self);
Param CraterEruptState(Handle self);
