// The fixed screen view's drawer and the text drawer.
#include "d3dservice.h"
#include "drawer.h"
#include "render_camera.h"

namespace {
float gTextOffsetX = 0.0f;
float gTextOffsetY = 0.0f;

// The fixed view: eye (0, 0, -0.5) looking at the origin along +z, y up (left-handed).
Matrix4 FixedView() {
    Matrix4 view = Matrix4::Identity();
    view.m[3][2] = 0.5f;
    return view;
}

constexpr float FIXEDVIEW_NEAR = 0.1f;
constexpr float FIXEDVIEW_FAR = 100.0f;
constexpr float HALF_PI = 1.57079632679f;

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

void ScreenDrawer::BeginFixedView(GraphicsDevice* device, GraphicsEffect* effect, TextureResolver resolver) {
    BeginPass(device, effect, resolver, FixedView(), PerspectiveFovMatrix(HALF_PI, 1.0f, FIXEDVIEW_NEAR, FIXEDVIEW_FAR));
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
    if (rec->attribute & ATR_SCREEN_UV) {
        int width = rec->clipWidth;
        int height = rec->clipHeight;
        if (scaled) {
            width = static_cast<int>(ToWindow(width));
            height = static_cast<int>(ToWindow(height));
        }
        font.DrawTextLine(rec->text, x, y, width, height, rec->colour);
    } else {
        font.DrawTextLine(rec->text, x, y, -1, 0, rec->colour);
    }
}
