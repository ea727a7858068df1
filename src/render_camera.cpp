/*
 * Holds the single global camera. SetViewParams builds the view from the eye and the look-at
 * point. SetFieldOfView maps a zoom to the projection and records the kept zoom. The fog pair is
 * stored here so the frame render can upload it each frame.
 */
#include "render_camera.h"

#include <cmath>

#include "common/report.h"
#include "d3dservice.h"
#include "system/tools/geometry_vector.h"

RenderCamera gRenderCamera;

namespace {
constexpr float PI = 3.14159265358979f;
float gZoom = 1.0f;
float gFog[2] = {1.0f, 0.0f};
}  // namespace

void RenderCamera::SetViewParams(Vector3 eye, Vector3 lookAt) {
    eye_ = eye;
    lookAt_ = lookAt;
    const Vector3 z = Normalized(lookAt - eye);
    const Vector3 x = Normalized(Cross3({0.0f, 1.0f, 0.0f}, z));
    const Vector3 y = Cross3(z, x);
    view_ = Matrix4::Identity();
    const Vector3 axes[3] = {x, y, z};
    // The columns hold the camera axes and the last row holds the negated dot products. Example:
    // eye (0, 0, −15.5) toward the origin gives x (1, 0, 0), y (0, 1, 0), z (0, 0, 1) and a last
    // row of (0, 0, 15.5).
    for (int c = 0; c < 3; ++c) {
        view_.m[0][c] = axes[c].x;
        view_.m[1][c] = axes[c].y;
        view_.m[2][c] = axes[c].z;
        view_.m[3][c] = -Dot3(axes[c], eye);
    }
}

void RenderCamera::SetProjParams(float fovY, float aspect, float nearPlane, float farPlane) {
    projection_ = PerspectiveFovMatrix(fovY, aspect, nearPlane, farPlane);
}

Matrix4 PerspectiveFovMatrix(float fovY, float aspect, float nearPlane, float farPlane) {
    // Example: with fovY = π/2, tan(π/4) = 1, so yScale is 1.
    const float yScale = 1.0f / std::tan(fovY / 2.0f);
    Matrix4 p;
    p.m[0][0] = yScale / aspect;
    p.m[1][1] = yScale;
    // Example: with near 0.1 and far 1000, this is about 1.0001 and m[3][2] is about −0.10001.
    p.m[2][2] = farPlane / (farPlane - nearPlane);
    p.m[2][3] = 1.0f;
    p.m[3][2] = -nearPlane * farPlane / (farPlane - nearPlane);
    return p;
}

float SetFieldOfView(float zoom) {
    if (zoom > 1.0f) zoom = 1.0f;
    if (zoom < 0.0f) zoom = 0.0f;
    // Zoom 1 gives π/2, zoom 0 gives π/8, and zoom 0.5 gives 5π/16.
    const float fov = zoom * (PI / 2.0f) + (1.0f - zoom) * (PI / 8.0f);
    gRenderCamera.SetProjParams(fov, 1.0f, FIELDOFVIEW_NEAR, FIELDOFVIEW_FAR);
    gZoom = zoom;
    return zoom;
}

float ResetFieldOfView() { return SetFieldOfView(1.0f); }
float GetFieldOfView() { return gZoom; }

void SetFogParameters(unsigned colour, float start, float end) {
    GraphicsDevice* pd3dDevice = GetD3DDevice();
    VM_VERIFY(pd3dDevice);
    pd3dDevice->SetFogColour(colour);
    // The pair makes a + b·d fall from 1 at depth start to 0 at depth end. Example: start 10 and
    // end 110 give 1.1 and −0.01.
    gFog[0] = end / (end - start);
    gFog[1] = -1.0f / (end - start);
}

void GetFogValues(float* values) {
    values[0] = gFog[0];
    values[1] = gFog[1];
}

void ResetFogValues() {
    gFog[0] = 1.0f;
    gFog[1] = 0.0f;
}
