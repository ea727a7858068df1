// The walk over the draw lists of every pool that a render pass makes with its drawer.
#pragma once

#include "typesafeprocess/p_system/sprite.h"

// For each priority from `firstPriority` down to `lastPriority`, for each sub-layer 0, 1 and 2:
// the lists of the system pool, P0 and P1, then, while game drawing is on, P2 and PG. So within
// one priority every pool's sub-layer 0 comes before any sub-layer 1. PF is never drawn.
void DrawSpritePriorities(int firstPriority, int lastPriority, SpriteDrawer& drawer, bool gameDrawEnable);
