// Sprites: everything the program draws. A sprite is a small polymorphic object built in a fixed
// slot of one pool's sprite store and linked into one draw list, chosen by a priority (0 to 34)
// and a sub-layer (0 to 2). Sprites do not draw themselves: a draw pass hands each one a
// `SpriteDrawer`, and the sprite's `accept` calls the one drawer operation of its kind with its
// draw record (sprite_kinds.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "typesafeprocess/p_system/structentrytable.h"

constexpr int SPRITE_PRIORITY_NUM = 35;  // draw lists per sub-layer, priorities 0 to 34
constexpr int SPRITE_SUBLAYER_NUM = 3;   // sub-layers 0, 1 and 2
constexpr std::size_t SPRITE_WORK_SIZE = 256;  // the slot's room for one sprite object

// Attribute-word bits that scripts can name; the drawers test further bits without a name.
constexpr std::uint32_t ATR_HIDE = 0x1;
constexpr std::uint32_t ATR_ADD = 0x2;
constexpr std::uint32_t ATR_ADDALPHA = 0x4;
constexpr std::uint32_t ATR_CULL_NONE = 0x10;
constexpr std::uint32_t ATR_ZWRITE_OFF = 0x40;
constexpr std::uint32_t ATR_ZTEST_OFF = 0x80;
constexpr std::uint32_t ATR_FILL_WIREFRAME = 0x100;
constexpr std::uint32_t ATR_RENDER_TEXTURE = 0x4000;

// Clears (shown) or sets the hide bit of an attribute word.
inline void SetSpriteShown(std::uint32_t& attribute, bool shown) {
    if (shown)
        attribute &= ~ATR_HIDE;
    else
        attribute |= ATR_HIDE;
}
constexpr std::uint32_t ATR_DISABLE_TEXTURE = 0x8000;
constexpr std::uint32_t ATR_ENABLE_VERTEXCOLOR = 0x10000;
constexpr std::uint32_t ATR_ENABLE_COLOR = 0x20000;
constexpr std::uint32_t ATR_ENABLE_TEXTUREALPHA = 0x2000000;

// The draw records of the seven kinds (sprite_kinds.h).
struct ScrollMeshDrawRec;
struct MeshPartDrawRec;
struct MeshDrawRec;
struct BillboardDrawRec;
struct LineDrawRec;
struct Sprite2DDrawRec;
struct TextDrawRec;

// The drawers' interface: one operation per slot, each given a sprite's draw record. Slot 1 is
// used by no kind.
class SpriteDrawer {
public:
    virtual ~SpriteDrawer() = default;
    virtual void DrawScrollMesh(const ScrollMeshDrawRec* rec) = 0;  // slot 0
    virtual void DrawUnused(const void* rec) = 0;                    // slot 1
    virtual void DrawMeshParts(const MeshPartDrawRec* rec) = 0;      // slot 2
    virtual void DrawMesh(const MeshDrawRec* rec) = 0;               // slot 3
    virtual void DrawBillboard(const BillboardDrawRec* rec) = 0;     // slot 4
    virtual void DrawLine(const LineDrawRec* rec) = 0;               // slot 5
    virtual void Draw2D(const Sprite2DDrawRec* rec) = 0;             // slot 6
    virtual void DrawText(const TextDrawRec* rec) = 0;               // slot 7
};

// One slot of a sprite store: the free-list link (null while in use) and the room the sprite
// object is built in.
struct SpriteSlot {
    SpriteSlot* next = nullptr;
    alignas(16) std::byte work[SPRITE_WORK_SIZE];
};

template <int N>
class SpritePool;

// The base of every kind. Its links place it in at most one draw list (both null while it is in
// none). Only the sprite store sets slot, sub-layer and id.
class Sprite : public StructEntry {
public:
    Sprite() = default;
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;
    virtual ~Sprite() = default;

    // Hands the sprite's draw record to the drawer operation of its kind. A kind without its own
    // `accept` is reported here and draws nothing.
    virtual void accept(SpriteDrawer& drawer);

    SpriteSlot* GetSlot() const { return slot_; }  // null once the sprite is freed
    int GetSubLayer() const { return subLayer_; }  // of the last link
    int GetId() const { return id_; }              // 1 for the first sprite after the pool's reset
    bool IsLinked() const { return pNext != nullptr; }

private:
    template <int N>
    friend class SpritePool;

    SpriteSlot* slot_ = nullptr;
    std::int32_t subLayer_ = 0;
    std::int32_t id_ = 0;
};

// A script's priority name and its number.
struct SprPrioName {
    const char* name;
    int priority;
};

// Priorities with a script name.
constexpr int SPRPRIO_P02_00 = 5;
constexpr int SPRPRIO_P02_01 = 6;
constexpr int SPRPRIO_P02_02 = 7;
constexpr int SPRPRIO_P02_BG00 = 9;
constexpr int SPRPRIO_P02_BG01 = 10;
constexpr int SPRPRIO_MASK = 17;
constexpr int SPRPRIO_CURSOR = 18;
constexpr int SPRPRIO_P00_BG00 = 19;
constexpr int SPRPRIO_P00_00 = 21;
constexpr int SPRPRIO_P00_01 = 22;
constexpr int SPRPRIO_P00_02 = 23;
constexpr int SPRPRIO_P00_03 = 24;
constexpr int SPRPRIO_P00_04 = 25;
constexpr int SPRPRIO_P00_BG10 = 26;
constexpr int SPRPRIO_P00_10 = 27;
constexpr int SPRPRIO_P00_11 = 28;
constexpr int SPRPRIO_P00_12 = 29;
constexpr int SPRPRIO_P00_13 = 30;
constexpr int SPRPRIO_P00_14 = 31;
constexpr int SPRPRIO_P00_BG20 = 32;
constexpr int SPRPRIO_P00_20 = 33;  // a list that no render pass draws

// The script vocabulary of priorities, in the order the 3D-map commands search it.
inline constexpr SprPrioName cStrToSprPrio[] = {
    {"SPRPRIO_P02_BG00", SPRPRIO_P02_BG00}, {"SPRPRIO_P02_BG01", SPRPRIO_P02_BG01},
    {"SPRPRIO_P02_00", SPRPRIO_P02_00},     {"SPRPRIO_P02_01", SPRPRIO_P02_01},
    {"SPRPRIO_P02_02", SPRPRIO_P02_02},     {"SPRPRIO_MASK", SPRPRIO_MASK},
    {"SPRPRIO_CURSOR", SPRPRIO_CURSOR},     {"SPRPRIO_P00_00", SPRPRIO_P00_00},
    {"SPRPRIO_P00_01", SPRPRIO_P00_01},     {"SPRPRIO_P00_02", SPRPRIO_P00_02},
    {"SPRPRIO_P00_03", SPRPRIO_P00_03},     {"SPRPRIO_P00_04", SPRPRIO_P00_04},
    {"SPRPRIO_P00_BG00", SPRPRIO_P00_BG00}, {"SPRPRIO_P00_10", SPRPRIO_P00_10},
    {"SPRPRIO_P00_11", SPRPRIO_P00_11},     {"SPRPRIO_P00_12", SPRPRIO_P00_12},
    {"SPRPRIO_P00_13", SPRPRIO_P00_13},     {"SPRPRIO_P00_14", SPRPRIO_P00_14},
    {"SPRPRIO_P00_BG10", SPRPRIO_P00_BG10}, {"SPRPRIO_P00_20", SPRPRIO_P00_20},
    {"SPRPRIO_P00_BG20", SPRPRIO_P00_BG20},
};
static_assert(sizeof(cStrToSprPrio) / sizeof(cStrToSprPrio[0]) == 21, "21 named priorities");
