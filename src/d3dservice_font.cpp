// The two text fonts and the measuring helpers.
#include <cmath>

#include "common/report.h"
#include "d3dservice.h"
#include "screen_layer.h"

// Direct3D's test of a result code, kept for the stops that name it.
#define SUCCEEDED(hr) ((hr) >= 0)

namespace {

// Heights as last given to SetFontHeight; the device font itself is made at LayerFontHeight of
// this value, not at this value.
int s_fontAHeight = DEFAULT_FONT_A_HEIGHT;
int s_fontBHeight = DEFAULT_FONT_B_HEIGHT;

// Measures with width -1, so the text is one unclipped line from (0, 0). The back-buffer extent is
// divided by the layer's text scale and rounded. With scale non-zero and a positive window size it
// is then rescaled to 256 units per window size and truncated: 40 pixels at layer scale 2 give 20,
// and in a 512 window 20 × 256 / 512 = 10. Null width or height pointers are skipped.
void MeasureText(Font& font, int* width, int* height, const wchar_t* text, int scale) {
    const TextRect rc = font.Measure(text, 0, 0, -1, 0);
    // The font is made for the back buffer; its sizes are given in the 2D layer's pixels.
    const float layer = GetLayerTextScale();
    int w = static_cast<int>(std::lround(static_cast<float>(rc.right - rc.left) / layer));
    int h = static_cast<int>(std::lround(static_cast<float>(rc.bottom - rc.top) / layer));
    const int windowSize = GetWindowSize();
    if (scale != 0 && windowSize > 0) {
        w = static_cast<int>(static_cast<float>(w) * 256.0f / static_cast<float>(windowSize));
        h = static_cast<int>(static_cast<float>(h) * 256.0f / static_cast<float>(windowSize));
    }
    if (width != nullptr) *width = w;
    if (height != nullptr) *height = h;
}

}  // namespace

int GetFontAHeight() { return s_fontAHeight; }
int GetFontBHeight() { return s_fontBHeight; }

void Font::Create(int height, GraphicsDevice& device) {
    height_ = height;
    device_ = &device;
    pFont_ = device.CreateFont(height);
    // The device signals failure only by FontId::None; that is turned into a result code so
    // VM_VERIFY stops on it.
    const std::int32_t hr = pFont_ != FontId::None ? D3D_OK : D3DERR_FAILED;
    VM_VERIFY(SUCCEEDED(hr));
}

// Clears both the id and the device, so a second Release, or one before any Create, does nothing.
void Font::Release() {
    if (pFont_ != FontId::None && device_ != nullptr) device_->ReleaseFont(pFont_);
    pFont_ = FontId::None;
    device_ = nullptr;
}

// The device's fonts keep nothing that a lost device takes with it.
void Font::OnLostDevice() {}
void Font::OnResetDevice() {}

std::int32_t Font::DrawTextLine(const wchar_t* text, int x, int y, int width, int height, std::uint32_t colour) {
    if (pFont_ == FontId::None) {
        D3D_TRACE("DrawTextLine");
        return D3DERR_INVALIDARG;
    }
    // Width -1 means no box: the text starts at (x, y) and is not clipped; otherwise it is clipped
    // to width by height from there.
    TextRect rc = width == -1 ? TextRect{x, y, 0, 0} : TextRect{x, y, x + width, y + height};
    const std::uint32_t format = width == -1 ? TEXT_NOCLIP : 0;
    if (device_->DrawText(pFont_, text, &rc, format, colour) == 0) {
        D3D_TRACE("DrawText");
        return D3DERR_FAILED;
    }
    return D3D_OK;
}

TextRect Font::Measure(const wchar_t* text, int x, int y, int width, int height) {
    if (pFont_ == FontId::None) VM_STOP("pFont_");
    TextRect rc = width == -1 ? TextRect{x, y, 0, 0} : TextRect{x, y, x + width, y + height};
    // TEXT_CALCRECT makes DrawText write the text's extent into rc instead of drawing, so the
    // colour is unused.
    device_->DrawText(pFont_, text, &rc, TEXT_CALCRECT | (width == -1 ? TEXT_NOCLIP : 0), 0);
    return rc;
}

void MeasureTextFontA(int* width, int* height, const wchar_t* text, int scale) {
    MeasureText(gFontA, width, height, text, scale);
}

void MeasureTextFontB(int* width, int* height, const wchar_t* text, int scale) {
    MeasureText(gFontB, width, height, text, scale);
}

// The stored height changes even without a device; the font is rebuilt only when GetD3DDevice
// gives one, and stays released otherwise.
void SetFontHeight(bool fontA, int height) {
    (fontA ? s_fontAHeight : s_fontBHeight) = height;
    Font& font = fontA ? gFontA : gFontB;
    font.Release();
    if (GraphicsDevice* device = GetD3DDevice()) font.Create(LayerFontHeight(height), *device);
}
