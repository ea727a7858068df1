/*
 * Builds the row-vector matrices of the header and combines them. TransformMatrix keeps a world
 * matrix and builds each new factor in scratch before folding it in. Translate, RotateZXY and
 * Multiply multiply on the right, so their factor applies after what the matrix already holds.
 * Scale multiplies on the left, so it applies before.
 */
#include "xgy/motion_matrix.h"

#include <cmath>

void TransformMatrix::SetIdentity() { m = Matrix4::Identity(); }

void TransformMatrix::Translate(float x, float y, float z) {
    scratch = TranslationMatrix(x, y, z);
    m = MultiplyMatrix(m, scratch);
}

void TransformMatrix::RotateZXY(float x, float y, float z) {
    // Z applies first, then X, then Y.
    scratch = MultiplyMatrix(MultiplyMatrix(RotationZMatrix(z), RotationXMatrix(x)), RotationYMatrix(y));
    m = MultiplyMatrix(m, scratch);
}

void TransformMatrix::Scale(float x, float y, float z) {
    scratch = ScalingMatrix(x, y, z);
    m = MultiplyMatrix(scratch, m);
}

void TransformMatrix::Multiply(const Matrix4& other) { m = MultiplyMatrix(m, other); }

Matrix4 IdentityMatrix() { return Matrix4::Identity(); }

Matrix4 RotationXMatrix(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    Matrix4 r = Matrix4::Identity();
    // Example: the row vector (0, 1, 0) maps to (0, c, s), so a positive angle turns +Y towards
    // +Z.
    r.m[1][1] = c;
    r.m[1][2] = s;
    r.m[2][1] = -s;
    r.m[2][2] = c;
    return r;
}

Matrix4 RotationYMatrix(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    Matrix4 r = Matrix4::Identity();
    r.m[0][0] = c;
    r.m[0][2] = -s;
    r.m[2][0] = s;
    r.m[2][2] = c;
    return r;
}

Matrix4 RotationZMatrix(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    Matrix4 r = Matrix4::Identity();
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    return r;
}

Matrix4 ScalingMatrix(float x, float y, float z) {
    Matrix4 r = Matrix4::Identity();
    r.m[0][0] = x;
    r.m[1][1] = y;
    r.m[2][2] = z;
    return r;
}

Matrix4 TranslationMatrix(float x, float y, float z) {
    Matrix4 r = Matrix4::Identity();
    r.m[3][0] = x;
    r.m[3][1] = y;
    r.m[3][2] = z;
    return r;
}

Matrix4 MatrixFromValues(const float values[16]) {
    Matrix4 r;
    // Example: values 12, 13 and 14 land in the fourth row, the translation.
    for (int i = 0; i < 16; ++i) r.m[i / 4][i % 4] = values[i];
    return r;
}

Matrix4 MultiplyMatrix(const Matrix4& a, const Matrix4& b) {
    // The product is built in a separate matrix, so a caller may pass its own matrix as a and
    // assign the result back to it.
    Matrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    return r;
}

Matrix4 RotationProduct(const Matrix4& a, const Matrix4& b) {
    Matrix4 r = Matrix4::Identity();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = b.m[i][0] * a.m[0][j] + b.m[i][1] * a.m[1][j] + b.m[i][2] * a.m[2][j];
    return r;
}

Matrix4 AffineProduct(const Matrix4& a, const Matrix4& b) {
    Matrix4 r = RotationProduct(a, b);
    for (int j = 0; j < 3; ++j)
        r.m[3][j] = b.m[3][0] * a.m[0][j] + b.m[3][1] * a.m[1][j] + b.m[3][2] * a.m[2][j] + a.m[3][j];
    return r;
}

Matrix4 RigidInverse(const Matrix4& m) {
    Matrix4 r = Matrix4::Identity();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.m[i][j] = m.m[j][i];
    // Example: a pure translation by (1, 2, 3) inverts to one by (-1, -2, -3).
    for (int j = 0; j < 3; ++j) r.m[3][j] = -(m.m[3][0] * m.m[j][0] + m.m[3][1] * m.m[j][1] + m.m[3][2] * m.m[j][2]);
    return r;
}

Vector3 TransformPointAffine(Vector3 p, const Matrix4& m) {
    return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
            p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
            p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}
