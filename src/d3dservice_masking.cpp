// The texture-masking maps: the sun map and the intensity maps, and the sun pass that fills them.
#include "common/report.h"
#include "d3dservice.h"
#include "render_effect_handles.h"

// Each intensity map starts disabled, with the whole scene (0 to 1 on both axes) as its region,
// and renders into a 1×1 target; the sun map is SUNMAP_SIZE on a side.
void TextureMaskingMaps::Create(GraphicsDevice& device) {
    cSunMap.Create(device, SUNMAP_SIZE, 1);
    for (IntensityMap& map : aIntensity) {
        map.target.Create(device, 1, 1);
        map.enabled = 0;
        map.left = 0.0f;
        map.top = 0.0f;
        map.right = 1.0f;
        map.bottom = 1.0f;
    }
}

void TextureMaskingMaps::Release() {
    cSunMap.Release();
    for (IntensityMap& map : aIntensity) map.target.Release();
}

// Indices outside 0 to INTENSITYMAP_MAX - 1 are ignored here and in ClearIntensityMap; clearing
// only disables a map and keeps its region.
void TextureMaskingMaps::SetIntensityMap(int n, float left, float top, float right, float bottom) {
    if (n < 0 || n >= INTENSITYMAP_MAX) return;
    IntensityMap& map = aIntensity[n];
    map.enabled = 1;
    map.left = left;
    map.top = top;
    map.right = right;
    map.bottom = bottom;
}

void TextureMaskingMaps::ClearIntensityMap(int n) {
    if (n < 0 || n >= INTENSITYMAP_MAX) return;
    aIntensity[n].enabled = 0;
}

// Unlike the setters, an index out of range stops here rather than being ignored.
TextureId TextureMaskingMaps::getIntensityMap(int no) const {
    VM_VERIFY(no<INTENSITYMAP_MAX);
    VM_VERIFY(no >= 0);
    return aIntensity[no].target.GetTexture(0);
}

// Each enabled map takes two steps: its region of the scene texture is drawn reduced into the
// shared sun map, then the sun map is gathered into the map's single pixel. Disabled maps are
// skipped and keep whatever their target last held.
void TextureMaskingMaps::RenderSunPass(GraphicsDevice& device, GraphicsEffect& effect, TextureId sceneTexture) {
    const RenderEffectHandles& handles = RenderHandles(effect);
    if (!effect.SetTechnique(handles.tech03)) D3D_TRACE("pEffect->SetTechnique( \"tech03\" )");
    for (IntensityMap& map : aIntensity) {
        if (map.enabled == 0) continue;
        // The map's region of the scene, shrunk into the sun map.
        if (!effect.SetTexture(handles.meshTexture, sceneTexture))
            D3D_TRACE("pEffect->SetTexture( \"g_MeshTexture\", pTexture )");
        DrawScreenQuad(&cSunMap, 0.0f, 0.0f, static_cast<float>(SUNMAP_SIZE), static_cast<float>(SUNMAP_SIZE), effect,
                       SUNPASS_REDUCE, map.left, map.top, map.right, map.bottom, 0xffffffffu, device, 1);
        if (!effect.SetTexture(handles.meshTexture, cSunMap.GetTexture(0)))
            D3D_TRACE("pEffect->SetTexture( \"g_MeshTexture\", cSunMap.aRenderTex[0] )");

        // The sun map's 256 texels gathered into the map's one pixel, one point each.
        RenderTargetScope scope;
        scope.BeginRenderToTarget(device, map.target);
        // Cleared first so the gathering starts from the clear colour, not from the previous
        // result.
        device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER, SCREENQUAD_CLEAR_COLOUR, 1.0f);
        device.SetVertexFormat(VertexFormat::Screen);
        int cPasses = 0;
        if (!effect.Begin(&cPasses)) D3D_TRACE("pEffect->Begin(&cPasses, 0)");
        if (!effect.BeginPass(SUNPASS_ACCUMULATE)) D3D_TRACE("pEffect->BeginPass( 11 )");
        for (int i = 0; i < SUNMAP_SIZE; ++i) {
            for (int j = 0; j < SUNMAP_SIZE; ++j) {
                // Every point sits at (0, 0), the target's one pixel, and differs only in its
                // texture coordinate: row i, column j samples u = j / SUNMAP_SIZE, v = i /
                // SUNMAP_SIZE, so each sun-map texel reaches the pixel exactly once.
                const GfxScreenVertex point{0.0f, 0.0f, 0.0f, 1.0f, 0xffffffffu,
                                            static_cast<float>(j) / SUNMAP_SIZE, static_cast<float>(i) / SUNMAP_SIZE};
                device.DrawPrimitive(PrimitiveType::PointList, 1, &point, sizeof point);
            }
        }
        if (!effect.EndPass()) D3D_TRACE("pEffect->EndPass()");
        if (!effect.End()) D3D_TRACE("pEffect->End()");
        scope.EndRenderToTarget(device);
    }
}
