/*
 * Draws one frame in a fixed order. It clears, uploads the per-frame effect values, then draws
 * sprite priorities in falling bands: through the world drawer into render targets 0 and 1,
 * through the screen drawer, through the text drawer, and finally the HUD. Each band hands its
 * drawer a resolver that decides where a sprite's texture comes from in that band. The draw
 * counters are zeroed at the start and copied at the end, so the getters report the last complete
 * frame.
 */
#include "render_frame.h"

#include <cmath>

#include "common/report.h"
#include "d3dservice.h"
#include "quillmesh_hud.h"
#include "render_camera.h"
#include "render_effect_handles.h"
#include "render_sphere_map.h"
#include "runflags.h"
#include "system/resource/resource.h"
#include "system/tools/profile.h"
#include "typesafeprocess/p_system/sprite_drawlists.h"

WorldDrawer gWorldDrawer;
ScreenDrawer gScreenDrawer;
TextDrawer gTextDrawer;

namespace {
float gEffectTime = 0.0f;
int gLastQuads = 0;
int gLastTriangles = 0;

TextureId BankTexture(const std::uint8_t* slot, const std::uint32_t* attribute) {
    // The disable flag wins over the slot, whatever the slot holds.
    if (*attribute & ATR_DISABLE_TEXTURE) return TextureId::None;
    return cResTexture.GetResource(*slot);
}

void DrawPriorities(int first, int last, SpriteDrawer& drawer) {
    // The bands are given high to low, for example 32 down to 17.
    DrawSpritePriorities(first, last, drawer, IsGameDrawEnabled() != 0);
}
}  // namespace

TextureId ResolveSceneDrawTexture(const std::uint8_t* slot, const std::uint32_t* attribute) {
    // No render target may be sampled in the scene bands; either flag stops.
    if (*attribute & (ATR_RENDER_TEXTURE | ATR_RENDER_TEXTURE1)) {
        VM_STOP("FALSE");
    }
    return BankTexture(slot, attribute);
}

TextureId ResolveDrawTexture(const std::uint8_t* slot, const std::uint32_t* attribute) {
    // Only target 0 may be sampled while target 1 is being drawn.
    if (*attribute & ATR_RENDER_TEXTURE) return gRenderText.GetTexture(0);
    if (*attribute & ATR_RENDER_TEXTURE1) {
        VM_STOP("FALSE");
    }
    return BankTexture(slot, attribute);
}

TextureId ResolveDrawTexture2(const std::uint8_t* slot, const std::uint32_t* attribute) {
    if (*attribute & ATR_RENDER_TEXTURE) return gRenderText.GetTexture(0);
    // By the screen band both targets are finished, so either may be sampled.
    if (*attribute & ATR_RENDER_TEXTURE1) return gRenderText.GetTexture(1);
    return BankTexture(slot, attribute);
}

void Render(GraphicsDevice& device, GraphicsEffect& effect, bool debugShown) {
    ProfileBegin("Render");
    device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER, debugShown ? RENDER_DEBUG_CLEAR_COLOUR : RENDER_CLEAR_COLOUR, 1.0f);
    // The drawers add into these counters, so zeroing them makes the counts cover only this frame.
    gDrawCounters = {};
    const RenderEffectHandles& handles = RenderHandles(effect);
    if (!effect.SetTexture(handles.renderTexture, gRenderText.GetTexture(0)))
        D3D_TRACE("g_pEffect->SetTexture( \"g_RenderTexture\", gRenderText.aRenderTex[0] )");
    if (!effect.SetTexture(handles.maskTexture, cResTexture.GetResource(RENDER_MASK_SLOT)))
        D3D_TRACE("g_pEffect->SetTexture( \"g_MaskTexture\", cResTexture.GetResource(11) )");
    float fog[2];
    GetFogValues(fog);
    if (!effect.SetFloatArray(handles.fog, fog, 2)) D3D_TRACE("g_pEffect->SetValue( \"g_Fog\", fFog, 8 )");
    // The effect time advances 0.01 per frame, so g_Count = (sin t + 1)/2 stays in 0 to 1.
    // Example: after 157 frames t ≈ 1.57 and g_Count ≈ 1.
    gEffectTime += 0.01f;
    if (!effect.SetFloat(handles.count, (std::sin(gEffectTime) + 1.0f) / 2.0f))
        D3D_TRACE("g_pEffect->SetFloat( \"g_Count\", fCount )");
    device.SetVertexFormat(VertexFormat::Mesh);

    // The scene into target 0: its first half, the sun pass over it, then its second half.
    gRenderText.Select(0);
    gRenderTargetScope.BeginRenderToTarget(device, gRenderText);
    device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER, RENDER_CLEAR_COLOUR, 1.0f);
    gWorldDrawer.Begin(&device, &effect, ResolveSceneDrawTexture, gRenderCamera.GetView(),
                       gRenderCamera.GetProjection());
    DrawPriorities(32, 17, gWorldDrawer);
    gWorldDrawer.End();
    gRenderTargetScope.EndRenderToTarget(device);

    // The sun pass runs between the scene's two halves and reads target 0 as drawn so far.
    cTextureMasking.RenderSunPass(device, effect, gRenderText.GetTexture(0));

    gRenderTargetScope.BeginRenderToTarget(device, gRenderText);
    gWorldDrawer.Begin(&device, &effect, ResolveSceneDrawTexture, gRenderCamera.GetView(),
                       gRenderCamera.GetProjection());
    DrawPriorities(16, 14, gWorldDrawer);
    gWorldDrawer.End();
    gRenderTargetScope.EndRenderToTarget(device);

    // The second picture into target 1, over the scene's depth.
    gRenderText.Select(1);
    gRenderTargetScope.BeginRenderToTarget(device, gRenderText);
    // Only colour is cleared, so the depth left by the scene bands still hides what lies behind
    // it.
    device.Clear(CLEAR_TARGET, RENDER_CLEAR_COLOUR, 1.0f);
    gWorldDrawer.Begin(&device, &effect, ResolveDrawTexture, gRenderCamera.GetView(), gRenderCamera.GetProjection());
    DrawPriorities(13, 5, gWorldDrawer);
    gWorldDrawer.End();
    gRenderTargetScope.EndRenderToTarget(device);
    // Target 0 is left selected after the frame.
    gRenderText.Select(0);

    // The back buffer in the fixed screen view, then the text.
    gScreenDrawer.BeginFixedView(&device, &effect, ResolveDrawTexture2);
    DrawPriorities(4, 2, gScreenDrawer);
    gScreenDrawer.EndFixedView();

    gTextDrawer.Begin(&device);
    DrawPriorities(1, 1, gTextDrawer);
    gTextDrawer.End();

    // The counts are copied before the HUD is drawn, so its buttons are not part of the reported
    // counts.
    gLastQuads = gDrawCounters.quads;
    gLastTriangles = gDrawCounters.triangles;
    if (debugShown) RenderHud(device, effect);
    ProfileEnd("Render");
}

int GetQuadCount() { return gLastQuads; }
int GetTriangleCount() { return gLastTriangles; }

void ResetRenderState() {
    // The sphere-map records are forgotten too, so the next mapping recomputes every texture
    // coordinate.
    ResetSphereMapRecords();
    gEffectTime = 0.0f;
    gLastQuads = 0;
    gLastTriangles = 0;
}
