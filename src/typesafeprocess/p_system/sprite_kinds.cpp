/*
 * Copies a texture slot and source rectangle into the draw record of a 2D sprite or a billboard.
 */
#include "typesafeprocess/p_system/sprite_kinds.h"

#include <cstdint>

void SetSpriteImageRec(Sprite2D* sprite, const SpriteImageRec& image) {
    // Packs the rectangle in the order SetSpriteImage reads it: x, y, width, height.
    const std::int16_t rect[4] = {image.x, image.y, image.width, image.height};
    SetSpriteImage(sprite, image.textureSlot, rect);
}

void SetSpriteImage(Sprite2D* sprite, std::uint8_t textureSlot, const std::int16_t* rect) {
    Sprite2DDrawRec& rec = sprite->rec;
    rec.textureSlot = textureSlot;
    // Signed texel values are cast to unsigned 16 bits, so -1 is stored as 65535.
    rec.srcX = static_cast<std::uint16_t>(rect[0]);
    rec.srcY = static_cast<std::uint16_t>(rect[1]);
    rec.srcWidth = static_cast<std::uint16_t>(rect[2]);
    rec.srcHeight = static_cast<std::uint16_t>(rect[3]);
}

void SetSprite3DImageRec(BillboardSprite* sprite, const SpriteImageRec& image) {
    BillboardDrawRec& rec = sprite->rec;
    rec.textureSlot = image.textureSlot;
    // Same casts as the 2D setter, read straight from the record.
    rec.srcX = static_cast<std::uint16_t>(image.x);
    rec.srcY = static_cast<std::uint16_t>(image.y);
    rec.srcWidth = static_cast<std::uint16_t>(image.width);
    rec.srcHeight = static_cast<std::uint16_t>(image.height);
}
