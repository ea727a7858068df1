// The meadow's south-west corner of heights to jump, fall and climb on: a tower whose top stands
// 16 above its foot with a steep ramp up to it, a raised runway ending at a gap with a block beyond
// whose top a running jump catches, and a wall whose south face the stage makes a ladder. Level
// grass at 0 fills the rest of the corner.
#pragma once

class GroundBuilder;

struct GroundRect {
    float x0, z0, x1, z1;
};

// The corner the features lie in (the meadow's grass leaves it out).
constexpr GroundRect GROUND_HEIGHTS_AREA = {5, 5, 75, 40};

// The tower's top; its ramp rises westward from 0 at x 36 to the top at x 20 (one up for one
// across), z 10-14.
constexpr GroundRect GROUND_TOWER = {10, 10, 20, 20};
constexpr float GROUND_TOWER_HEIGHT = 16.0f;
constexpr GroundRect GROUND_TOWER_RAMP = {20, 10, 36, 14};
// The runway: a ramp rising northward from 0 at z 10 to the runway's height at z 20, the runway to
// z 30, a gap of 2 at the grass, and the block whose top lies 0.8 above the runway.
constexpr GroundRect GROUND_RUNWAY_RAMP = {45, 10, 49, 20};
constexpr GroundRect GROUND_RUNWAY = {45, 20, 49, 30};
constexpr float GROUND_RUNWAY_HEIGHT = 2.0f;
constexpr GroundRect GROUND_LEDGE_BLOCK = {43, 32, 51, 36};
constexpr float GROUND_LEDGE_HEIGHT = 2.8f;
// The wall with the ladder on its south face (the stage's sector "LADDER": x 63-67, z 29.8-30.5,
// up to 4.3).
constexpr GroundRect GROUND_LADDER_WALL = {60, 30, 70, 34};
constexpr float GROUND_LADDER_WALL_HEIGHT = 4.0f;

// The corner as parts of its own: the features, their sides and the grass between them.
void AddGroundHeights(GroundBuilder& ground);
