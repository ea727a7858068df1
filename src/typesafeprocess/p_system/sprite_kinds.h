// The seven sprite kinds and their draw records. Each kind keeps its draw record right after the
// base fields and hands it to one drawer operation; the drawers give every field its meaning.
// A pool creates only the kinds its configuration lists (SPRITEKIND_* bits).
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/sprite.h"

enum SpriteKindBits : unsigned {
    SPRITEKIND_SCROLLMESH = 1u << 0,
    SPRITEKIND_MESHPART = 1u << 1,
    SPRITEKIND_MESH = 1u << 2,
    SPRITEKIND_BILLBOARD = 1u << 3,
    SPRITEKIND_LINE = 1u << 4,
    SPRITEKIND_2D = 1u << 5,
    SPRITEKIND_TEXT = 1u << 6,
};

// A world matrix and the scratch matrix its builders work in.
struct SpriteTransform {
    Matrix4 matrix = Matrix4::Identity();
    Matrix4 scratch;
};

// A picture in a texture slot: the slot and the source rectangle in texels.
struct SpriteImageRec {
    std::uint8_t textureSlot = 0;
    std::int16_t x = 0, y = 0, width = 0, height = 0;
};

// Water surfaces: a mesh moved up and down with a scrolling texture.
struct ScrollMeshDrawRec {
    Handle hMesh;
    std::uint8_t meshIndex = 0;
    std::uint8_t textureSlot = 0;
    float baseHeight = -0.5f;
    float heightOffset = 0.0f;
    float startU = 0.0f;
    float startV = 0.0f;
    float extra = 0.2f;                 // not read by the drawers
    std::uint32_t colour = 0xFFFFFFFF;  // not read by the drawers
    std::uint32_t attribute = 0;
};

struct MeshDrawRec {
    Handle hMesh;
    std::uint8_t meshIndex = 0;
    std::uint8_t textureSlot = 0;
    SpriteTransform world;
    std::uint32_t colour = 0xFFFFFF;  // ARGB
    std::uint8_t alpha = 255;
    std::uint32_t attribute = 0;
    std::uint8_t atlasCell = 0;  // a cell of a 4×4 texture atlas, 0 to 15
    std::uint8_t extra[3] = {};
};

// One material's part of a mesh item.
struct MeshPartDrawRec {
    Handle hMesh;
    std::uint8_t meshIndex = 0;
    std::uint8_t textureSlot = 0;
    Handle hMaterialSet;
    std::uint8_t materialIndex = 0;
    SpriteTransform world;
    std::uint32_t colour = 0xFFFFFF;
    std::uint8_t alpha = 255;
    std::uint32_t attribute = 0;
    std::uint8_t atlasCell = 0;
    std::uint8_t extra[3] = {};
};

// A textured quad that turns toward the camera on the axes of its mask.
struct BillboardDrawRec {
    SpriteTransform world;
    std::uint8_t textureSlot = 0;
    std::uint16_t srcX = 0, srcY = 0, srcWidth = 0, srcHeight = 0;
    std::uint32_t colour = 0xFFFFFFFF;
    std::uint8_t alpha = 255;
    std::uint32_t attribute = 0;
    std::uint16_t axisMask = 7;
};

struct LineDrawRec {
    Vector3 pointA;
    Vector3 pointB;
    std::uint32_t colour = 0xFFFFFFFF;
    std::uint8_t alpha = 255;
    std::uint32_t attribute = ATR_DISABLE_TEXTURE | ATR_ENABLE_COLOR;
};

// A screen quad.
struct Sprite2DDrawRec {
    std::int32_t x = 0, y = 0;
    std::uint8_t textureSlot = 0;
    std::uint16_t srcX = 0, srcY = 0, srcWidth = 0, srcHeight = 0;
    std::uint32_t colour = 0xFFFFFF;
    std::uint8_t alpha = 255;
    std::uint32_t attribute = 0;
    std::uint16_t displayWidth = 0, displayHeight = 0;
    std::uint8_t textureMasking = 0;  // intensity-map index
};

// One line of text; the owner sets the text and the place.
struct TextDrawRec {
    const wchar_t* text = nullptr;
    std::int32_t x = 0, y = 0;
    std::uint16_t clipWidth = 0, clipHeight = 0;
    std::uint32_t colour = 0xFFFFFFFF;
    std::uint32_t attribute = 0;
};

class ScrollMeshSprite : public Sprite {
public:
    static constexpr unsigned KIND_BIT = SPRITEKIND_SCROLLMESH;
    void accept(SpriteDrawer& drawer) override { drawer.DrawScrollMesh(&rec); }
    ScrollMeshDrawRec rec;
};

class MeshPartSprite : public Sprite {
public:
    static constexpr unsigned KIND_BIT = SPRITEKIND_MESHPART;
    void accept(SpriteDrawer& drawer) override { drawer.DrawMeshParts(&rec); }
    MeshPartDrawRec rec;
};

class MeshSprite : public Sprite {
public:
    static constexpr unsigned KIND_BIT = SPRITEKIND_MESH;
    void accept(SpriteDrawer& drawer) override { drawer.DrawMesh(&rec); }
    MeshDrawRec rec;
};

class BillboardSprite : public Sprite {
public:
    static constexpr unsigned KIND_BIT = SPRITEKIND_BILLBOARD;
    void accept(SpriteDrawer& drawer) override { drawer.DrawBillboard(&rec); }
    BillboardDrawRec rec;
};

class LineSprite : public Sprite {
public:
    static constexpr unsigned KIND_BIT = SPRITEKIND_LINE;
    void accept(SpriteDrawer& drawer) override { drawer.DrawLine(&rec); }
    LineDrawRec rec;
};

class Sprite2D : public Sprite {
public:
    static constexpr unsigned KIND_BIT = SPRITEKIND_2D;
    void accept(SpriteDrawer& drawer) override { drawer.Draw2D(&rec); }
    Sprite2DDrawRec rec;
};

class TextSprite : public Sprite {
public:
    static constexpr unsigned KIND_BIT = SPRITEKIND_TEXT;
    void accept(SpriteDrawer& drawer) override { drawer.DrawText(&rec); }
    TextDrawRec rec;
};

// Every kind fits the work area of a slot.
static_assert(sizeof(ScrollMeshSprite) < SPRITE_WORK_SIZE && sizeof(MeshPartSprite) < SPRITE_WORK_SIZE &&
                      sizeof(MeshSprite) < SPRITE_WORK_SIZE && sizeof(BillboardSprite) < SPRITE_WORK_SIZE &&
                      sizeof(LineSprite) < SPRITE_WORK_SIZE && sizeof(Sprite2D) < SPRITE_WORK_SIZE &&
                      sizeof(TextSprite) < SPRITE_WORK_SIZE,
              "a sprite fits its slot");

// The image setters: the texture slot and the source rectangle of a 2D sprite or a billboard.
void SetSpriteImageRec(Sprite2D* sprite, const SpriteImageRec& image);
void SetSpriteImage(Sprite2D* sprite, std::uint8_t textureSlot, const std::int16_t* rect);  // x, y, width, height
void SetSprite3DImageRec(BillboardSprite* sprite, const SpriteImageRec& image);
