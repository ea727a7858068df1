/*
 * Walks the draw lists of all five drawn pools for one render pass, priority by priority.
 */
#include "typesafeprocess/p_system/sprite_drawlists.h"

#include "typesafeprocess/p_system/pools.h"

void DrawSpritePriorities(int firstPriority, int lastPriority, SpriteDrawer& drawer, bool gameDrawEnable) {
    // Counts down, so higher priority numbers draw first; when firstPriority is below
    // lastPriority, nothing is drawn.
    for (int priority = firstPriority; priority >= lastPriority; --priority) {
        for (int subLayer = 0; subLayer < SPRITE_SUBLAYER_NUM; ++subLayer) {
            PSys::DrawSprites(priority, drawer, subLayer);
            P0::DrawSprites(priority, drawer, subLayer);
            P1::DrawSprites(priority, drawer, subLayer);
            // Skips only P2 and PG for this sub-layer; the system pool, P0 and P1 still draw.
            if (!gameDrawEnable) continue;
            P2::DrawSprites(priority, drawer, subLayer);
            PG::DrawSprites(priority, drawer, subLayer);
        }
    }
}
