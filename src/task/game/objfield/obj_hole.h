// Holes: an opening in the ground whose sphere is a pass-through trigger (category 6). While the
// hero's body touches it a mark of type 1 blinks above it on every 30th frame of the hole's own
// counter (counted from its creation); the action control there runs "*" + name.
//
//   CreateHole(x, y, z, yaw, "DOWN", "Root", 0);
#pragma once

#include <cstdint>

#include "spacesystem/spaceentry.h"
#include "task/game/objfield/field_object.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

constexpr int HOLE_MESH_ITEM = 27;
constexpr int HOLE_MODEL_PRIORITY = 9;
constexpr int HOLE_CATEGORY = 6;
constexpr int HOLE_IDLE_PRIORITY = 8;
constexpr float HOLE_RADIUS = 1.0f;
constexpr int HOLE_MARK_PERIOD = 30;
constexpr int HOLE_MARK_TYPE = 1;
constexpr int HOLE_LABEL_SZ = 50;

struct HoleWork {
    GameObjectEntry entry;
    SpaceEntry sphere;
    char name[FIELD_NAME_SZ] = {};
    char label[HOLE_LABEL_SZ] = {};
    float yaw = 0.0f;
    MeshSprite* pModel = nullptr;
    Handle hIdle;
    std::int32_t counter = 0;

    void ReleaseParts();
};

Handle CreateHole(float x, float y, float z, float yaw, const char* name, const char* parent, std::uint32_t flags);

Param HoleMainProc(Handle self);
Param HoleIdleState(Handle self);
