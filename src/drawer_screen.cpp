// The fixed screen view's drawer and the text drawer.
#include "d3dservice.h"
#include "drawer.h"
#include "render_camera.h"

namespace {
float gTextOffsetX = 0.0f;
float gTextOffsetY = 0.0f;

// The fixed view: eye (0, 0, -0.5) looking at the origin along +z, y up (left-handed), with the
// widest field of view (π/2): a unit quad at the origin fills the back buffer.
constexpr Vector3 FIXEDVIEW_EYE{0.0f, 0.0f, -0.5f};
constexpr Vector3 FIXEDVIEW_LOOKAT{0.0f, 0.0f, 0.0f};

// Window scaling of a 256-unit coordinate.
float ToWindow(int v) {
    const float rt = static_cast<float>(GetRenderTargetSize());
    return static_cast<float>(v) * (rt / 256.0f) * (static_cast<float>(GetWindowSize()) / rt);
}
}  // namespace

void SetTextOffset(float x, float y) {
    gTextOffsetX = x;
    gTextOffsetY = y;
}

Vector2 GetTextOffset() { return {gTextOffsetX, gTextOffsetY}; }

void ScreenDrawer::BeginFixedView(GraphicsDevice* device, GraphicsEffect* effect, TextureResolver resolver) {
    savedCamera_ = gRenderCamera;
    savedZoom_ = GetFieldOfView();
    gRenderCamera.SetViewParams(FIXEDVIEW_EYE, FIXEDVIEW_LOOKAT);
    ResetFieldOfView();
    BeginPass(device, effect, resolver, gRenderCamera.GetView(), gRenderCamera.GetProjection());
    layer_ = GetLayerScale();
}

void ScreenDrawer::EndFixedView() {
    // The whole camera comes back, so a view that was never set from an eye stays as it was.
    gRenderCamera = savedCamera_;
    SetFieldOfView(savedZoom_);
    EndPassCommon();
}

void TextDrawer::DrawText(const TextDrawRec* rec) {
    if (rec->attribute & ATR_HIDE) return;
    Font& font = (rec->attribute & ATR_SPHERE_MAP) ? gFontB : gFontA;
    int x = rec->x;
    int y = rec->y;
    const bool scaled = (rec->attribute & ATR_PASS5) != 0;
    if (scaled) {
        x = static_cast<int>(static_cast<float>(static_cast<int>(ToWindow(x))) + gTextOffsetX);
        y = static_cast<int>(static_cast<float>(static_cast<int>(ToWindow(y))) + gTextOffsetY);
    }
    // From the layer's window onto the back buffer.
    const int left = LayerToBackBufferX(x);
    const int top = LayerToBackBufferY(y);
    if (rec->attribute & ATR_SCREEN_UV) {
        int width = rec->clipWidth;
        int height = rec->clipHeight;
        if (scaled) {
            width = static_cast<int>(ToWindow(width));
            height = static_cast<int>(ToWindow(height));
        }
        font.DrawTextLine(rec->text, left, top, LayerToBackBufferX(x + width) - left,
                          LayerToBackBufferY(y + height) - top, rec->colour);
    } else {
        font.DrawTextLine(rec->text, left, top, -1, 0, rec->colour);
    }
}
