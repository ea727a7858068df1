// The effect creators the hero's equipment and states call, held at quiet answers until the
// effect tasks are built: each has the signature its effect module will have, makes nothing and
// returns a null handle where it returns one. The effect tasks replace this header.
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "typesafeprocess/p_system/handle.h"

// Sparks flying out from the point.
inline void CreateSparkBurst(float x, float y, float z, int count, float startRadius, int life, int red, int green,
                             int blue, int spin, int flash) {}

// A rising dust cloud; row 1 takes the lower image row.
inline void CreateDustEffect(float x, float y, float z, float scale, int row, std::uint32_t colour,
                             std::uint8_t alpha) {}
inline void SpawnDustAt(const Vector3& p, float scale, int row, std::uint32_t colour, std::uint8_t alpha) {
    CreateDustEffect(p.x, p.y, p.z, scale, row, colour, alpha);
}

// A small bouncing water puff drifting along the ground.
inline void CreatePuffEffect(float x, float y, float z, float driftX, float driftZ) {}
inline void SpawnPuffAt(const Vector3& p, float driftX, float driftZ) { CreatePuffEffect(p.x, p.y, p.z, driftX, driftZ); }
