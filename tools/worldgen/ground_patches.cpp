/*
 * Adds two parts of their own: the damaging patch as a flat floor at grass level, and the puddle
 * as a floor sunk to GROUND_PUDDLE_BOTTOM, ringed by four walls that rise from it to 0.
 */
#include "ground_patches.h"

#include "ground_build.h"

void AddGroundPatches(GroundBuilder& ground) {
    const GroundPatch& d = GROUND_DAMAGE_PATCH;
    ground.BeginPart("thorns", "SF_D", 0xFF7A3A5A);
    ground.AddFloor(d.x0, d.z0, d.x1, d.z1, 0.0f);

    const GroundPatch& p = GROUND_PUDDLE;
    const float y = GROUND_PUDDLE_BOTTOM;
    ground.BeginPart("puddle", "SF_", 0xFF6A5A40);
    ground.AddFloor(p.x0, p.z0, p.x1, p.z1, y);
    ground.AddWall(p.x0, p.z0, p.x0, p.z1, y, 0.0f);  // the sides facing in
    ground.AddWall(p.x0, p.z1, p.x1, p.z1, y, 0.0f);
    ground.AddWall(p.x1, p.z1, p.x1, p.z0, y, 0.0f);
    ground.AddWall(p.x1, p.z0, p.x0, p.z0, y, 0.0f);
}
