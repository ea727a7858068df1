// Effect creators the hero's states call before the effect tasks exist, held at their quiet
// answers: each keeps the signature the effect tasks will have, makes nothing and answers the
// null handle where it answers a task. The effect tasks replace this header.
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "typesafeprocess/p_system/handle.h"

// A ring lying flat at the point, growing to `size` over `frames` frames (kept for reuse with the
// loop flag).
inline Handle CreateFlatRingEffect(float x, float y, float z, float size, int frames, int loop) { return Handle(); }
inline Handle SpawnFlatRingAt(Vector3 p, float size, int frames, int loop) {
    return CreateFlatRingEffect(p.x, p.y, p.z, size, frames, loop);
}
// A puff that bounces once while drifting by (dx, dz) a frame.
inline void CreatePuffEffect(float x, float y, float z, float dx, float dz) {}
inline void SpawnPuffAt(Vector3 p, float dx, float dz) { CreatePuffEffect(p.x, p.y, p.z, dx, dz); }
// `count` sparks flying out from `radius` around the point for `life` frames.
inline void CreateSparkBurst(float x, float y, float z, int count, float radius, int life, int red, int green,
                             int blue, int spin, int flash) {}
// A coloured light at the point for `life` frames (-1: until told to end with message 666, 0).
inline Handle CreateColorLight(float x, float y, float z, std::uint32_t colour, int life) { return Handle(); }
