// The frame render, in the profiler section "Render": every pool's sprites by priority through
// the three drawers, into render target 0 (32 to 17, the sun and intensity pass, 16 to 14), render target 1 (13 to 5, colour
// cleared, depth kept), the back buffer in the fixed screen view (4 to 2) and text (1).
#pragma once

#include <cstdint>

#include "drawer.h"
#include "platform/graphics.h"

// The pictures sprites show, by pass: the texture bank's slot, none with ATR_DISABLE_TEXTURE, or
// a render target where the pass allows it (elsewhere a stop on "FALSE").
TextureId ResolveSceneDrawTexture(const std::uint8_t* slot, const std::uint32_t* attribute);  // 32..14
TextureId ResolveDrawTexture(const std::uint8_t* slot, const std::uint32_t* attribute);       // 13..5
TextureId ResolveDrawTexture2(const std::uint8_t* slot, const std::uint32_t* attribute);      // 4..2

extern WorldDrawer gWorldDrawer;
extern ScreenDrawer gScreenDrawer;
extern TextDrawer gTextDrawer;

constexpr std::uint32_t RENDER_CLEAR_COLOUR = 0xff000000;
constexpr std::uint32_t RENDER_DEBUG_CLEAR_COLOUR = 0xffff0000;  // while the debug display shows
constexpr int RENDER_MASK_SLOT = 11;                             // texture-bank slot of g_MaskTexture

// One frame into the bound back buffer; `debugShown` clears it red.
void Render(GraphicsDevice& device, GraphicsEffect& effect, bool debugShown);

// The last frame's 2D quads and mesh triangles.
int GetQuadCount();
int GetTriangleCount();
// Puts the frame's effect time and the last counts back to 0 and forgets the sphere-map records.
void ResetRenderState();
