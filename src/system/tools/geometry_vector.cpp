/*
 * Float vector, direction and matrix helpers, plus a play-time splitter. They are free functions
 * with no shared state, and the 3D ones build on Dot3 and Length3.
 */
#include "system/tools/geometry_vector.h"

#include <cmath>

float Sqrt(float value) { return std::sqrt(value); }

float LengthSquared2D(Vector2 v) { return v.x * v.x + v.y * v.y; }
float Length2D(Vector2 v) { return std::sqrt(LengthSquared2D(v)); }

Vector2 Normalize2D(Vector2 v) {
    float length = Length2D(v);
    if (length == 0.0f) return {};
    return {v.x / length, v.y / length};
}

float Dot2D(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
float Cross2D(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

float Dot3(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float LengthSquared(Vector3 v) { return Dot3(v, v); }

Vector3 Cross3(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Length3(Vector3 v) { return std::sqrt(LengthSquared(v)); }

void Normalize3(Vector3& v) { v = Normalized(v); }

Vector3 Normalized(Vector3 v) {
    float length = Length3(v);
    if (length == 0.0f) return {};
    return {v.x / length, v.y / length, v.z / length};
}

bool VectorEquals(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

Vector3 DirectionFromYaw(float yaw) { return {std::sin(yaw), 0.0f, std::cos(yaw)}; }
Vector3 DirectionFromAngle(float angle) { return {std::cos(angle), 0.0f, std::sin(angle)}; }
Vector3 DirectionFromXZ(float x, float z) { return Normalized({x, 0.0f, z}); }

int QuadrantOf(Vector3 heading, Vector3 point) {
    float d1 = Dot3({heading.x, 0.0f, heading.z}, point);
    float d2 = Dot3({heading.z, 0.0f, -heading.x}, point);
    // Example: heading (0,0,1) and point (1,0,0) give d1 = 0 and d2 = 1, so 2. Point (−1,0,0)
    // gives d2 = −1 and d1 = 0, so 1.
    if (d2 < 0.0f) return d1 < 0.0f ? 3 : 1;
    return d1 < 0.0f ? 0 : 2;
}

Matrix4 ExtractMatrixAxes(const Matrix4& matrix, unsigned axisFlags) {
    Matrix4 r = Matrix4::Identity();
    static constexpr unsigned kFlagOfRow[3] = {EXTRACT_AXIS_FIRST, EXTRACT_AXIS_SECOND, EXTRACT_AXIS_THIRD};
    for (int row = 0; row < 3; ++row) {
        if ((axisFlags & kFlagOfRow[row]) == 0) continue;
        // Each row takes a column. With EXTRACT_AXIS_FIRST | EXTRACT_AXIS_THIRD (6), rows 0 and 2
        // become columns 0 and 2, and row 1 keeps the identity's 0, 1, 0, 0.
        for (int col = 0; col < 3; ++col) r.m[row][col] = matrix.m[col][row];
    }
    return r;
}

PlayTimeParts SplitPlayTime(std::uint32_t milliseconds) {
    PlayTimeParts parts;
    parts.hours = milliseconds / 3600000u;
    parts.minutes = (milliseconds / 60000u) % 60u;
    // Seconds within the hour minus the whole minutes. Example: 3,725,000 ms gives hours 1,
    // minutes 62 % 60 = 2, and seconds 3725 % 3600 − 120 = 5.
    parts.seconds = (milliseconds / 1000u) % 3600u - parts.minutes * 60u;
    return parts;
}
