// Directions and facing tests on the ground plane, shared by monsters, objects, effects and the
// player. The 2D vectors here are (x, z) pairs of the ground plane: Vector2::x is x, Vector2::y is z.
#pragma once

#include "common/math3d.h"

// One of eight horizontal unit directions: k = RandomBelow(8), angle = k·π/4 as a float,
// (cos angle, 0, sin angle). Draws from the replay-safe table.
Vector3 RandomDirection8();
// (x, z) of the vector, normalised (a vector with no horizontal part gives (0, 0)).
Vector2 NormalizeXZ(Vector3 v);
// NormalizeXZ(to − from).
Vector2 DirectionXZ(Vector3 from, Vector3 to);
// The yaw of a unit direction: acos(d·(0, 1)), negated when d·(1, 0) < 0. 0 points along +z,
// positive angles turn towards +x; −π..π.
float YawOfDirection(Vector2 d);

// Facing classes of ClassifyFacing.
constexpr int FACING_ELSEWHERE = 0;
constexpr int FACING_FRONT = 1;          // a·b > 0.9
constexpr int FACING_ROUGHLY_FRONT = 2;  // a·b > 0.5

// 1 when a·b > 0.9, 2 when a·b > 0.5, else 0 (a and b unit vectors).
int ClassifyFacing(Vector2 a, Vector2 b);
// −1 when a·b < −0.2, 1 when a·b > 0.2, else 0.
int SideOfDirection(Vector2 a, Vector2 b);
// The same three classes for a turned by a right angle: (a.z, −a.x)·b.
int SideOfPerpendicular(Vector2 a, Vector2 b);
