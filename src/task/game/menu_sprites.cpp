/*
 * Makes menu sprites through NewScreenSprite with the menu sheet's slot and attribute; the panel
 * reuses that path and then overrides the attribute, colour and alpha.
 */
#include "task/game/menu_sprites.h"

#include "common/report.h"
#include "d3dservice.h"
#include "task/screen_task.h"
#include "typesafeprocess/p_system/pools.h"
#include "typesafeprocess/p_system/sprite_kinds.h"

Sprite2D* NewMenuSprite(const MenuPiece& piece) {
    return NewScreenSprite(piece.x, piece.y, MENU_TEXTURE_SLOT, piece.rect, piece.priority, MENU_ATTRIBUTE);
}

Sprite2D* NewMenuPanel() {
    // With a render target of 256 the panel is 236 units square, placed at (10, 10) and reaching
    // 246.
    const int size = GetRenderTargetSize() - 2 * MENU_PANEL_MARGIN;
    const std::int16_t side = static_cast<std::int16_t>(size);
    Sprite2D* sprite = NewMenuSprite({MENU_PANEL_MARGIN, MENU_PANEL_MARGIN, {0, 0, side, side}, MENU_PANEL_PRIORITY});
    sprite->rec.attribute = MENU_PANEL_ATTRIBUTE;
    sprite->rec.colour = MENU_PANEL_COLOUR;
    sprite->rec.alpha = MENU_PANEL_ALPHA;
    return sprite;
}

void SetMenuImage(Sprite2D* sprite, int u, int v, int width, int height) {
    // Each value is cut to 16 bits before it is handed to SetSpriteImage.
    const std::int16_t rect[4] = {static_cast<std::int16_t>(u), static_cast<std::int16_t>(v),
                                  static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)};
    SetSpriteImage(sprite, MENU_TEXTURE_SLOT, rect);
}
