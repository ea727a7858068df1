// What the hero's item use calls in the field objects' modules that come later, held at their quiet
// answers: the bomb, the stone and the rock creators answer a null handle (nothing made) and say so
// on the debug output. Each keeps the signature its module will have.
#pragma once

#include "common/math3d.h"
#include "platform/debug_output.h"
#include "task/game/objpchar/pchar_view.h"
#include "typesafeprocess/p_system/handle.h"

inline Handle CreateBomb(const char* name, const Vector3& position, const Vector3& direction, int kind,
                         const char* parent, int flags) {
    DebugPrintf("CreateBomb: no bomb yet (%s)\n", name);
    return Handle();
}
inline Handle CreateStone(const char* name, float x, float y, float z, float yaw, int variant, const char* parent,
                          int bits) {
    DebugPrintf("CreateStone: no stone yet (%s)\n", name);
    return Handle();
}
inline Handle CreateRock(const char* name, float x, float y, float z, float yaw, int variant, const char* parent) {
    DebugPrintf("CreateRock: no rock yet (%s)\n", name);
    return Handle();
}
