/*
 * Each of these three entry points only writes its own name and its arguments as one debug line.
 * None of them creates anything, and the caller gets no result back.
 */
#include "task/game/objfield/crater_shots.h"

#include "platform/debug_output.h"

void SpawnShotRingA(Vector3 p, float radius, int count) {
    DebugPrintf("SpawnShotRingA (%g, %g, %g) %g %d\n", p.x, p.y, p.z, radius, count);
}

void SpawnShotRingB(int variant, Vector3 p, float radius, int count) {
    DebugPrintf("SpawnShotRingB %d (%g, %g, %g) %g %d\n", variant, p.x, p.y, p.z, radius, count);
}

void CreateMtShotC(int variant, Vector3 p, float radius) {
    DebugPrintf("CreateMtShotC %d (%g, %g, %g) %g\n", variant, p.x, p.y, p.z, radius);
}
