// World matrices and the small matrix helpers of the mesh library.
//
// Row-vector matrices (Direct3D convention, left-handed): a point is a row vector multiplied on
// the left, the translation is the fourth row, and A × B applies A first. World and key-frame
// matrices are built as scale, then rotation about Z, X and Y, then translation.
#pragma once

#include "common/math3d.h"

// A world matrix and the scratch matrix its operations build their factor in.
struct TransformMatrix {
    Matrix4 m = Matrix4::Identity();
    Matrix4 scratch = Matrix4::Identity();

    void SetIdentity();
    // M = M × T(x, y, z)
    void Translate(float x, float y, float z);
    // M = M × Rz(z) × Rx(x) × Ry(y), angles in radians
    void RotateZXY(float x, float y, float z);
    // M = S(x, y, z) × M: the scale applies before everything already in M
    void Scale(float x, float y, float z);
    // M = M × other
    void Multiply(const Matrix4& other);
};

Matrix4 IdentityMatrix();
Matrix4 RotationXMatrix(float angle);
Matrix4 RotationYMatrix(float angle);
Matrix4 RotationZMatrix(float angle);
Matrix4 ScalingMatrix(float x, float y, float z);
Matrix4 TranslationMatrix(float x, float y, float z);
// Sixteen values in row order.
Matrix4 MatrixFromValues(const float values[16]);
// The full 4×4 product a × b.
Matrix4 MultiplyMatrix(const Matrix4& a, const Matrix4& b);
// B × A over the upper 3×3 parts only, with a zero translation and 1 in the corner.
Matrix4 RotationProduct(const Matrix4& a, const Matrix4& b);
// B × A for affine matrices (their last column taken as 0, 0, 0, 1).
Matrix4 AffineProduct(const Matrix4& a, const Matrix4& b);
// The inverse of a rotation-plus-translation matrix: the transposed 3×3 part, and -(t · row j)
// in column j of the translation row.
Matrix4 RigidInverse(const Matrix4& m);
// (p, 1) × m for an affine matrix (no division).
Vector3 TransformPointAffine(Vector3 p, const Matrix4& m);
