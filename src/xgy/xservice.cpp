/*
 * Small vector and matrix helpers: an angle from a clamped dot product, scaling, a general 4×4
 * inverse, and the projection of a point through world, view and projection into normalised screen
 * units and then pixels. ProjectToScreen builds on ProjectToScreenUV, which builds on ProjectPoint
 * and TransformCoord, so the division by w happens once along that path. ColourToByte turns one
 * colour channel into a byte.
 */
#include "xgy/xservice.h"

#include <cmath>

#include "xgy/motion_matrix.h"

float AngleBetween(Vector3 a, Vector3 b) {
    float d = Dot3(a, b);
    // Rounding can carry the dot of two unit vectors just past ±1, where acos gives NaN.
    if (d > 1.0f) d = 1.0f;
    if (d < -1.0f) d = -1.0f;
    return std::acos(d);
}

Vector3 ScaleVector(float s, Vector3 v) { return v * s; }

Matrix4 InverseMatrix(const Matrix4& m) {
    // Cofactor expansion of the 4×4 matrix, as for any general inverse.
    const float* a = &m.m[0][0];
    float inv[16];
    // a[i] is m[i / 4][i % 4], and inv gathers the adjugate in the same row-major order.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // The determinant expands along the first row, using the cofactors already held in inv[0],
    // inv[4], inv[8] and inv[12].
    const float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // Only an exact zero is caught; a nearly singular matrix still divides by its small
    // determinant.
    if (det == 0.0f) return Matrix4::Identity();
    Matrix4 r;
    // The inverse is the adjugate divided by the determinant, written back row by row.
    for (int i = 0; i < 16; ++i) r.m[i / 4][i % 4] = inv[i] / det;
    return r;
}

namespace {

// (v, 1) × m, all four components.
void TransformRow(Vector3 v, const Matrix4& m, float out[4]) {
    // The point's implicit fourth component is 1, so row 3 of the matrix is added as it stands.
    for (int j = 0; j < 4; ++j) out[j] = v.x * m.m[0][j] + v.y * m.m[1][j] + v.z * m.m[2][j] + m.m[3][j];
}

}  // namespace

Vector3 TransformCoord(Vector3 v, const Matrix4& m) {
    float r[4];
    TransformRow(v, m, r);
    // Dividing by the fourth component is the perspective divide that turns clip space into
    // normalised coordinates.
    return {r[0] / r[3], r[1] / r[3], r[2] / r[3]};
}

Vector3 ProjectPoint(Vector3 point, const Matrix4& world, const Matrix4& view, const Matrix4& projection) {
    // Row vectors multiply on the left, so world × view comes first and projection last.
    return TransformCoord(point, MultiplyMatrix(MultiplyMatrix(world, view), projection));
}

Vector2 ProjectToScreenUV(Vector3 point, const Matrix4& world, const Matrix4& view, const Matrix4& projection) {
    const Vector3 p = ProjectPoint(point, world, view, projection);
    // x / w of -1 gives u = 0 and of 1 gives u = 1; y / w of 1 gives v = 0, so the top of the
    // screen is v = 0.
    return {(p.x + 1.0f) / 2.0f, (1.0f - p.y) / 2.0f};
}

Vector2 ProjectToScreen(Vector3 point, const Matrix4& world, const Matrix4& view, const Matrix4& projection,
                        const ScreenViewport& viewport) {
    const Vector2 uv = ProjectToScreenUV(point, world, view, projection);
    // A UV of (0.5, 0.25) on a 640 × 480 viewport gives (320, 120).
    return {uv.x * static_cast<float>(viewport.width), uv.y * static_cast<float>(viewport.height)};
}

std::uint8_t ColourToByte(float c) {
    // 0.5 gives 127.5, truncated to 127; 1.2 gives 306, kept to 50; -0.1 gives -25, kept to 231.
    const float scaled = c * 255.0f;
    // A float outside the int range (or not a number) has no integer to truncate to.
    if (!(scaled > -2147483648.0f && scaled < 2147483648.0f)) return 0;
    return static_cast<std::uint8_t>(static_cast<int>(scaled) & 0xFF);
}
