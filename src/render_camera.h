// The render camera: the holder of the view matrix (left-handed look-at, up (0, 1, 0)) and the
// projection (left-handed perspective) that the drawers copy at the start of every pass. The
// camera task moves it; the field of view and the fixed screen view set its projection.
#pragma once

#include "common/math3d.h"

class RenderCamera {
public:
    void SetViewParams(Vector3 eye, Vector3 lookAt);
    void SetProjParams(float fovY, float aspect, float nearPlane, float farPlane);
    const Matrix4& GetView() const { return view_; }
    const Matrix4& GetProjection() const { return projection_; }
    Vector3 GetEye() const { return eye_; }
    Vector3 GetLookAt() const { return lookAt_; }

private:
    Vector3 eye_;
    Vector3 lookAt_;
    Matrix4 view_ = Matrix4::Identity();
    Matrix4 projection_ = Matrix4::Identity();
};

extern RenderCamera gRenderCamera;

// A left-handed perspective projection: vertical field of view `fovY`, depth 0 at `nearPlane` to
// 1 at `farPlane`.
Matrix4 PerspectiveFovMatrix(float fovY, float aspect, float nearPlane, float farPlane);

constexpr float FIELDOFVIEW_NEAR = 0.1f;
constexpr float FIELDOFVIEW_FAR = 1000.0f;

// Zoom t kept to 0..1; the projection gets the vertical field of view t × π/2 + (1 − t) × π/8,
// aspect 1.0, planes 0.1 and 1000. Returns the kept zoom.
float SetFieldOfView(float zoom);
float ResetFieldOfView();
float GetFieldOfView();

// The fog colour goes to the device; end/(end−start) and −1/(end−start) are kept for `g_Fog`
// ((1, 0) before the first call).
void SetFogParameters(unsigned colour, float start, float end);
void GetFogValues(float* values);  // two floats
void ResetFogValues();
