// The effect's techniques and parameters the render passes and drawers use, resolved into
// handles once per effect: when the device callbacks make the effect, and again only when a
// different effect is handed to the passes (a test's own, a new device's). A draw then names
// nothing and looks nothing up.
#pragma once

#include <cstdint>

#include "platform/graphics.h"

struct RenderEffectHandles {
    std::uint64_t serial = 0;  // of the effect resolved; 0 for none
    EffectTechniqueHandle tech01 = EffectTechniqueHandle::None;  // meshes
    EffectTechniqueHandle tech03 = EffectTechniqueHandle::None;  // screen quads, the sun pass, the HUD
    EffectParamHandle worldViewProjection = EffectParamHandle::None;
    EffectParamHandle world = EffectParamHandle::None;
    EffectParamHandle alpha = EffectParamHandle::None;
    EffectParamHandle colour = EffectParamHandle::None;
    EffectParamHandle scale = EffectParamHandle::None;
    EffectParamHandle startU = EffectParamHandle::None;
    EffectParamHandle startV = EffectParamHandle::None;
    EffectParamHandle meshTexture = EffectParamHandle::None;
    EffectParamHandle sunTexture = EffectParamHandle::None;
    EffectParamHandle renderTexture = EffectParamHandle::None;
    EffectParamHandle maskTexture = EffectParamHandle::None;
    EffectParamHandle fog = EffectParamHandle::None;
    EffectParamHandle count = EffectParamHandle::None;
};

// The handles of `effect`, resolved when it is not the effect resolved last.
const RenderEffectHandles& RenderHandles(const GraphicsEffect& effect);
