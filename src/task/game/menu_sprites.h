// The pieces the option and key-assignment screens build their pages from: pictures cut from the
// menu sheet in texture slot 3 and the translucent panel behind a page, all P1 sprites in the
// 256-unit screen space.
#pragma once

#include <cstdint>

#include "system/resource/defresource.h"
#include "typesafeprocess/p_system/sprite.h"

class Sprite2D;

constexpr int MENU_TEXTURE_SLOT = 3;
static_assert(MENU_TEXTURE_SLOT < RESTEXTURE_FIXED, "the menu sheet stays in a fixed slot");
constexpr std::uint32_t MENU_ATTRIBUTE = 0x6000000;         // texture alpha, 256-unit space
constexpr std::uint32_t MENU_PANEL_ATTRIBUTE = 0x4008000;   // no texture, 256-unit space
constexpr std::uint32_t MENU_PANEL_COLOUR = 0xFF3232DC;
constexpr std::uint8_t MENU_PANEL_ALPHA = 200;
constexpr int MENU_PANEL_PRIORITY = 7;
constexpr int MENU_PANEL_MARGIN = 10;

// A picture of the menu sheet: placed at (x, y), rectangle (u, v, width, height), colour
// 0xFFFFFF, alpha 255, linked at the priority. No free P1 sprite stops.
struct MenuPiece {
    int x, y;
    std::int16_t rect[4];
    int priority;
};
Sprite2D* NewMenuSprite(const MenuPiece& piece);
// The panel at (10, 10) of (S - 20) × (S - 20) units, S the render-target size.
Sprite2D* NewMenuPanel();
// Sets the sprite's source rectangle on the menu sheet.
void SetMenuImage(Sprite2D* sprite, int u, int v, int width, int height);
