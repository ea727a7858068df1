/*
 * Caches the effect's handles in one static struct keyed by the effect's serial. A call with a new
 * serial resolves every name. Later calls with the same effect return the cached struct untouched.
 * When callers alternate between two effects, the handles are re-resolved at each switch.
 */
#include "render_effect_handles.h"

namespace {
RenderEffectHandles gHandles;
}  // namespace

const RenderEffectHandles& RenderHandles(const GraphicsEffect& effect) {
    // A name the effect lacks is stored as the handle the lookup returns and is not checked here.
    if (gHandles.serial == effect.serial()) return gHandles;
    RenderEffectHandles& h = gHandles;
    h.serial = effect.serial();
    h.tech01 = effect.GetTechnique("tech01");
    h.tech03 = effect.GetTechnique("tech03");
    h.worldViewProjection = effect.GetParameter("g_mWorldViewProjection");
    h.world = effect.GetParameter("g_mWorld");
    h.alpha = effect.GetParameter("g_Alpha");
    h.colour = effect.GetParameter("g_Color");
    h.scale = effect.GetParameter("g_Scale");
    h.startU = effect.GetParameter("g_StartU");
    h.startV = effect.GetParameter("g_StartV");
    h.meshTexture = effect.GetParameter("g_MeshTexture");
    h.sunTexture = effect.GetParameter("g_SunTexture");
    h.renderTexture = effect.GetParameter("g_RenderTexture");
    h.maskTexture = effect.GetParameter("g_MaskTexture");
    h.fog = effect.GetParameter("g_Fog");
    h.count = effect.GetParameter("g_Count");
    return h;
}
