// Signboards: examinable (category 1) boards the hero reads from their front only; the hero's
// check runs the stage label "*" + name. The examine probe (hit-test kind 1) reaches 0.8 from the
// centre, other hit tests 0.3.
//
//   CreateSignboard("SIGN1", x, y, z, yaw, "Root");  // its front faces (0, 0, 1) turned by yaw
#pragma once

#include "spacesystem/spaceentry.h"
#include "task/game/objfield/field_object.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

constexpr int SIGNBOARD_MESH_ITEM = 1;
constexpr int SIGNBOARD_CATEGORY = 1;
constexpr int SIGNBOARD_PRIORITY = 4;
constexpr float SIGNBOARD_RADIUS = 0.3f;
constexpr float SIGNBOARD_PROBE_RADIUS = 0.8f;

struct SignboardWork {
    GameObjectEntry entry;
    SpaceEntry sphere;
    char name[FIELD_NAME_SZ] = {};
    MeshSprite* pModel = nullptr;
    float yaw = 0.0f;

    void ReleaseParts();
};

Handle CreateSignboard(const char* name, float x, float y, float z, float yaw, const char* parent);
Param SignboardState(Handle self);
