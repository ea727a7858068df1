// The smoke emitter: an invisible point that puffs a small dust cloud every interval + 1 frames.
#pragma once

#include <cstdint>

#include "task/game/objfield/field_object.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

struct SmokeEmitterWork {
    GameObjectEntry entry;
    Vector3 position;
    std::int32_t counter = 0;
    std::int32_t interval = 0;

    void ReleaseParts() {}
};

Handle CreateFieldSmoke(float x, float y, float z, int interval);

Param SmokeEmitterState(Handle self);
