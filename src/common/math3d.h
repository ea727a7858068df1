// Small value types for vector and matrix math, shared by the geometry helpers, the random
// directions and the mesh library.
//
// Matrices are row-vector matrices: a point is a row vector multiplied on the left, the
// translation sits in the fourth row, and in a product A × B the transform A applies first.
#pragma once

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;
};

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

inline Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vector2 operator*(Vector2 v, float s) { return {v.x * s, v.y * s}; }
inline Vector2 operator*(float s, Vector2 v) { return {v.x * s, v.y * s}; }

inline Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector3 operator*(Vector3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }
inline Vector3 operator*(float s, Vector3 v) { return {v.x * s, v.y * s, v.z * s}; }

// m[row][column]; rows 0 to 2 are the transformed axes, row 3 the translation.
struct Matrix4 {
    float m[4][4] = {};

    static Matrix4 Identity() {
        Matrix4 r;
        for (int i = 0; i < 4; ++i) r.m[i][i] = 1.0f;
        return r;
    }
};
