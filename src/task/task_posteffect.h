// Colour overlays: named 2D quads of P0 that draw render target 0 or 1 (or a rectangle of it)
// over the screen, fade their colour in and out and shake. The global script makes them with
// "@SCREEN"; screens and the game find them by name among the sub-tasks of the P0 service and
// drive them with message 666 and `MsgSetColor` / `MsgSetVisible`.
#pragma once

#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

// Makes the overlay `name` and returns its main task. Source mode 0 draws render target 0 at
// sprite priority 13, mode 1 render target 1 at priority 4; the quad stands at (x, y) and shows
// the source rectangle (u, v, sourceWidth, sourceHeight) of texture slot 0, at width × height
// when both are nonzero, else at the rectangle's size.
Handle CreatePostEffect(const char* name, int sourceMode, int x, int y, int width, int height, int u, int v,
                        int sourceWidth, int sourceHeight);

Param PostEffectTaskProc(Handle self);
Param PostEffectAlphaUpProc(Handle self);
Param PostEffectAlphaDownProc(Handle self);
Param PostEffectShakeProc(Handle self);
