// Two patches of the meadow beside the hero's walk-in: a damaging one (surface letter D) north of
// it and a sunken puddle east of it whose floor lies 0.2 under the grass, 0.1 under the meadow's
// water level: shallow water the hero splashes through.
#pragma once

class GroundBuilder;

struct GroundPatch {
    float x0, z0, x1, z1;
};
constexpr GroundPatch GROUND_DAMAGE_PATCH = {120, 50, 130, 55};
constexpr GroundPatch GROUND_PUDDLE = {130, 40, 140, 45};
constexpr float GROUND_PUDDLE_BOTTOM = -0.2f;

// The patches as parts of their own; the grass leaves their tiles out.
void AddGroundPatches(GroundBuilder& ground);
