/*
 * Implements the Direct3D service's render-target sets, the render-target scope, the screen quad,
 * the end of a mesh draw and the device callbacks, over the platform's GraphicsDevice. Failed
 * device calls are traced with D3D_TRACE and the work goes on, while misuse of a set or a scope
 * stops. RenderTargetSet's Create and Release pair with the reset and loss callbacks. The scope
 * saves the device's bindings when it begins and puts them back when it ends, and DrawScreenQuad
 * opens its own scope around a quad drawn into a set. The display sizes live in this file's
 * statics, and the window size is handed on to the screen layer whenever it is set.
 */
#include "d3dservice.h"

#include <cstring>
#include <utility>

#include "common/report.h"
#include "platform/debug_output.h"
#include "platform/platform.h"
#include "screen_layer.h"

RenderTargetSet gRenderText;
TextureMaskingMaps cTextureMasking;
RenderTargetScope gRenderTargetScope;
Font gFontA;
Font gFontB;

namespace {

int s_renderTargetSize = DEFAULT_RENDERTARGET_SIZE;
int s_windowSize = DEFAULT_WINDOW_SIZE;

}  // namespace

// Keeps the part after the last "src/", as report.cpp does, but a path without "src/" is printed
// whole and a null file prints an empty name.
void TraceDeviceCall(const char* file, int line, const char* call) {
    const char* name = file;
    for (const char* p = file != nullptr ? std::strstr(file, "src/") : nullptr; p != nullptr;
         p = std::strstr(p + 1, "src/"))
        name = p + 4;
    DebugPrintf("%s(%d): %s failed\n", name != nullptr ? name : "", line, call);
}

// Null both before a platform is installed and while its graphics device is not ready, so every
// caller must check the result before use.
GraphicsDevice* GetD3DDevice() {
    if (!IsPlatformInstalled()) return nullptr;
    GraphicsDevice& device = GetPlatform().GetGraphics();
    return device.IsReady() ? &device : nullptr;
}

int GetRenderTargetSize() { return s_renderTargetSize; }
int GetWindowSize() { return s_windowSize; }

// With the starting window size of 256 the factor is 1; with a window of 512, 100 pixels give 100
// × 256 / 512 = 50 units.
float UnitScale(float x) { return x * (256.0f / static_cast<float>(s_windowSize)); }

void SetDisplaySizes(int windowSize, int renderTargetSize) {
    s_windowSize = windowSize;
    s_renderTargetSize = renderTargetSize;
    SetLayerWindowSize(windowSize);
}

// ---- RenderTargetSet ----

void RenderTargetSet::Create(GraphicsDevice& device, int dwSize, int count) {
    device_ = &device;
    dwSize_ = dwSize;
    viewport = Viewport{0, 0, dwSize, dwSize, 0.0f, 1.0f};
    // A count of zero or less gives empty arrays, so GetCount is 0 and Select stops on any number.
    const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
    aRenderSurf.assign(n, SurfaceId::None);
    aRenderTex.assign(n, TextureId::None);
    for (std::size_t i = 0; i < n; ++i) {
        aRenderTex[i] = device.CreateRenderTargetTexture(dwSize, dwSize);
        // A texture that cannot be made leaves both its entries None and skips asking for its
        // surface; the remaining targets are still made.
        if (aRenderTex[i] == TextureId::None) {
            D3D_TRACE(
                "pd3dDevice->CreateTexture( dwSize, dwSize,1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, "
                "&aRenderTex[i], NULL )");
            continue;
        }
        aRenderSurf[i] = device.GetTextureSurface(aRenderTex[i]);
        if (aRenderSurf[i] == SurfaceId::None) D3D_TRACE("aRenderTex[i]->GetSurfaceLevel(0, &aRenderSurf[i] )");
    }
    pRenderZbuf = device.CreateDepthSurface(dwSize, dwSize);
    if (pRenderZbuf == SurfaceId::None)
        D3D_TRACE(
            "pd3dDevice->CreateDepthStencilSurface( dwSize, dwSize, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, TRUE, "
            "&pRenderZbuf, NULL)");
    nSurfNo_ = 0;
}

void RenderTargetSet::Release() {
    nSurfNo_ = 0;
    // Without a device (never created, or already released) only the current target is reset,
    // which is why a second Release does nothing.
    if (device_ == nullptr) return;
    if (pRenderZbuf != SurfaceId::None) device_->ReleaseSurface(pRenderZbuf);
    pRenderZbuf = SurfaceId::None;
    for (std::size_t i = 0; i < aRenderTex.size(); ++i) {
        // Surfaces are only cleared here; just the textures and the depth surface are handed back
        // to the device.
        aRenderSurf[i] = SurfaceId::None;
        if (aRenderTex[i] != TextureId::None) device_->ReleaseTexture(aRenderTex[i]);
        aRenderTex[i] = TextureId::None;
    }
    // Nothing is held on the device any more; it may go before the next Create.
    device_ = nullptr;
}

void RenderTargetSet::Select(int nSurfNo) {
    // A number beyond the set stops before a negative one is checked; either stop leaves the
    // current target unchanged.
    VM_VERIFY(nSurfNo < (int)aRenderTex.size());
    VM_VERIFY(nSurfNo >= 0);
    nSurfNo_ = nSurfNo;
}

TextureId RenderTargetSet::GetTexture(int n) const {
    // Out-of-range numbers are reported and give None instead of reading outside the array.
    const bool inSet = n >= 0 && n < GetCount();
    VM_ASSERT(inSet);
    return inSet ? aRenderTex[static_cast<std::size_t>(n)] : TextureId::None;
}

SurfaceId RenderTargetSet::GetSurface() const {
    // Checked against the surface array, which is empty after a Create with count 0, so None comes
    // back rather than a stop.
    if (nSurfNo_ < 0 || nSurfNo_ >= static_cast<int>(aRenderSurf.size())) return SurfaceId::None;
    return aRenderSurf[static_cast<std::size_t>(nSurfNo_)];
}

// ---- RenderTargetScope ----

void RenderTargetScope::BeginRenderToTarget(GraphicsDevice& device, const RenderTargetSet& set) {
    // A scope still holding a saved back buffer is open; beginning again would overwrite the
    // bindings it must put back, so it stops instead.
    if (pOldBackBuffer != SurfaceId::None) VM_STOP("NULL==pOldBackBuffer");
    if (pOldZBuffer != SurfaceId::None) VM_STOP("NULL==pOldZBuffer");
    // The device's own target, depth surface and viewport are saved before the set's are bound, so
    // the end of the scope can restore them.
    pOldBackBuffer = device.GetRenderTarget();
    pOldZBuffer = device.GetDepthSurface();
    oldViewport = device.GetViewport();
    device.SetRenderTarget(set.GetSurface());
    device.SetDepthSurface(set.GetDepthSurface());
    device.SetViewport(set.GetViewport());
}

void RenderTargetScope::EndRenderToTarget(GraphicsDevice& device) {
    if (pOldBackBuffer == SurfaceId::None) VM_STOP("pOldBackBuffer");
    if (pOldZBuffer == SurfaceId::None) VM_STOP("pOldZBuffer");
    device.SetRenderTarget(pOldBackBuffer);
    device.SetDepthSurface(pOldZBuffer);
    device.SetViewport(oldViewport);
    // Both saved surfaces go back to None, which marks the scope closed so it can be begun again.
    pOldBackBuffer = SurfaceId::None;
    pOldZBuffer = SurfaceId::None;
}

// ---- DrawScreenQuad ----

void DrawScreenQuad(const RenderTargetSet* set, float x0, float y0, float x1, float y1, GraphicsEffect& effect,
                    int nPass, float uL, float vT, float uR, float vB, std::uint32_t colour, GraphicsDevice& device,
                    int clear) {
    // A local scope, apart from gRenderTargetScope, opened only when a set is given; without one
    // the quad goes to whatever is already bound.
    RenderTargetScope scope;
    if (set != nullptr) {
        scope.BeginRenderToTarget(device, *set);
        if (clear != 0) device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER, SCREENQUAD_CLEAR_COLOUR, 1.0f);
    }
    // The corners go round the rectangle from (x0, y0), so a fan of two triangles sharing the
    // first vertex covers it.
    const GfxScreenVertex quad[4] = {{x0, y0, 0.0f, 1.0f, colour, uL, vT},
                                     {x1, y0, 0.0f, 1.0f, colour, uR, vT},
                                     {x1, y1, 0.0f, 1.0f, colour, uR, vB},
                                     {x0, y1, 0.0f, 1.0f, colour, uL, vB}};
    device.SetVertexFormat(VertexFormat::Screen);
    int cPasses = 0;
    // Failures of the effect's calls are traced and the quad is still drawn.
    if (!effect.Begin(&cPasses)) D3D_TRACE("pEffect->Begin(&cPasses, 0)");
    if (!effect.BeginPass(nPass)) D3D_TRACE("pEffect->BeginPass( nPass )");
    device.DrawPrimitive(PrimitiveType::TriangleFan, 2, quad, sizeof(GfxScreenVertex));
    if (!effect.EndPass()) D3D_TRACE("pEffect->EndPass()");
    if (!effect.End()) D3D_TRACE("pEffect->End()");
    // Ended only when it was begun, since ending an unopened scope stops.
    if (set != nullptr) scope.EndRenderToTarget(device);
}

// ---- EndMeshEffect ----

void EndMeshEffect(GraphicsEffect& effect, GraphicsDevice& device) {
    if (!effect.EndPass()) D3D_TRACE("g_pEffect->EndPass()");
    if (!effect.End()) D3D_TRACE("g_pEffect->End()");
    device.SetDepthTest(true);
    device.SetDepthWrite(true);
    device.SetCullMode(CullMode::CounterClockwise);
    device.SetFillMode(FillMode::Solid);
}

// ---- The device callbacks' part ----

void D3DServiceOnDeviceCreated(GraphicsDevice& device) {
    gFontA.Create(LayerFontHeight(GetFontAHeight()), device);
    gFontB.Create(LayerFontHeight(GetFontBHeight()), device);
}

void D3DServiceOnDeviceReset(GraphicsDevice& device) {
    // Made again at each reset because the loss callback released it; the edge comes from the
    // current setting, so a size changed through SetDisplaySizes takes effect at the next reset.
    gRenderText.Create(device, GetRenderTargetSize(), RENDERTEXT_COUNT);
    cTextureMasking.Create(device);
    gFontA.OnResetDevice();
    gFontB.OnResetDevice();
    // The fonts made are made again when their size on the back buffer changed (the game's 2D
    // layer follows the back buffer, which a switch to or from full screen resizes).
    for (auto [font, height] : {std::pair{&gFontA, GetFontAHeight()}, std::pair{&gFontB, GetFontBHeight()}}) {
        // Fonts not yet made are left alone, and fonts already at their scaled height are kept;
        // only a font whose LayerFontHeight changed, as when the back buffer is resized, is
        // released and made again.
        if (!font->IsCreated() || font->GetHeight() == LayerFontHeight(height)) continue;
        font->Release();
        font->Create(LayerFontHeight(height), device);
    }
}

void D3DServiceOnDeviceLost() {
    // Release forgets the device, so the set holds nothing on it until the next reset creates it
    // again.
    gRenderText.Release();
    cTextureMasking.Release();
    gFontA.OnLostDevice();
    gFontB.OnLostDevice();
}

void D3DServiceOnDeviceDestroyed() {
    // Fonts are released only here; the loss and reset callbacks just tell them.
    gFontA.Release();
    gFontB.Release();
}
