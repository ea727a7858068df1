// Vector, direction and matrix helpers of the geometry library, and the play-time splitter.
//
// All values are 32-bit floats. 2D vectors are {x, y} pairs of whatever plane the caller works in.
#pragma once

#include <cstdint>

#include "common/math3d.h"

// Float square root (the field items use it too).
float Sqrt(float value);

float LengthSquared2D(Vector2 v);
float Length2D(Vector2 v);
// v / |v|; a zero vector stays zero (as the platform's vector normalisation does).
Vector2 Normalize2D(Vector2 v);
float Dot2D(Vector2 a, Vector2 b);
// a.x·b.y − a.y·b.x
float Cross2D(Vector2 a, Vector2 b);

float Dot3(Vector3 a, Vector3 b);
float LengthSquared(Vector3 v);
Vector3 Cross3(Vector3 a, Vector3 b);
float Length3(Vector3 v);
// Normalises in place; a zero vector stays zero.
void Normalize3(Vector3& v);
// The unit vector of v; a zero vector gives zero.
Vector3 Normalized(Vector3 v);
// Exact componentwise equality.
bool VectorEquals(Vector3 a, Vector3 b);

// (0, 0, 1) turned about Y by yaw: (sin yaw, 0, cos yaw).
Vector3 DirectionFromYaw(float yaw);
// (cos angle, 0, sin angle).
Vector3 DirectionFromAngle(float angle);
// Normalized (x, 0, z).
Vector3 DirectionFromXZ(float x, float z);

// Which of four quarters around the heading h the point p lies in (0..3):
// d1 = (h.x, 0, h.z)·p, d2 = (h.z, 0, −h.x)·p; d2 < 0: 3 when d1 < 0 else 1; otherwise 0 when
// d1 < 0 else 2. Crawling insects pick their picture row from it.
int QuadrantOf(Vector3 heading, Vector3 point);

// Axis flag values of ExtractMatrixAxes.
constexpr unsigned EXTRACT_AXIS_FIRST = 2;   // first row := first column of the 3×3 part
constexpr unsigned EXTRACT_AXIS_SECOND = 1;  // second row := second column
constexpr unsigned EXTRACT_AXIS_THIRD = 4;   // third row := third column

// The identity with its first three rows replaced by the matrix's columns for the given flags;
// with a view matrix this is the inverse rotation a camera-facing quad needs.
Matrix4 ExtractMatrixAxes(const Matrix4& matrix, unsigned axisFlags);

struct PlayTimeParts {
    std::uint32_t hours = 0;
    std::uint32_t minutes = 0;  // 0..59
    std::uint32_t seconds = 0;  // 0..59
};

// Splits a play time in milliseconds into hours, minutes and seconds.
PlayTimeParts SplitPlayTime(std::uint32_t milliseconds);
