// Character options: small tasks of PG bound to an owner task that draw something for it (a blob
// shadow, a silhouette, a planar shadow, a circling glow, sparkles, a gauge over a door). Each asks
// its owner what it needs through the object protocol and ends by itself once the owner is gone.
//
//   CreateShadowOption(hMonster, 0.8f);   // a dark disc under the monster from now on
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "typesafeprocess/p_system/ccbclass.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/pools.h"
#include "xgy/xgy_resources.h"
#include "typesafeprocess/p_system/param.h"
#include "typesafeprocess/p_system/sprite_kinds.h"

constexpr int OPTION_PRIORITY = 8;

constexpr int SHADOW_OPTION_LAYER = 21;
constexpr std::uint32_t SHADOW_OPTION_COLOUR = 0xFA000000;
constexpr std::uint8_t SHADOW_OPTION_ALPHA = 140;
constexpr float SHADOW_OPTION_LIFT = 0.025f;
constexpr int SILHOUETTE_OPTION_LAYER = 25;
constexpr float PLANAR_SHADOW_LIFT = 0.05f;
constexpr int GLOW_OPTION_LAYER = 8;
constexpr float GLOW_OPTION_SCALE = 0.32f;
constexpr int GLOW_FLASH_FRAMES = 8;     // a hit flash on every 8th frame
constexpr int SPARKLE_FLASH_FRAMES = 5;  // and on every 5th
constexpr int DOOR_GAUGE_LAYER = 8;
constexpr int DOOR_GAUGE_WIDTH = 64;
constexpr float DOOR_GAUGE_RAISE = 1.25f;

// The images (texture slot, x, y, width, height in texels).
constexpr SpriteImageRec kShadowImage{9, 0, 176, 32, 32};
constexpr SpriteImageRec kGlowImages[2] = {{9, 64, 240, 32, 16}, {9, 96, 240, 32, 16}};
constexpr SpriteImageRec kDoorGaugeFill{3, 80, 16, 64, 8};
constexpr SpriteImageRec kDoorGaugeFrame{3, 80, 24, 64, 8};

// The work records, each in a control block of PG that is the task's user pointer.
struct ShadowOptionWork {
    BillboardSprite* pSprite = nullptr;
    Handle hOwner;
    float fSize = 0.0f;
    Vector3 vPos;
};
struct SilhouetteOptionWork {
    Handle hSelf;
    MeshSprite* pSprite = nullptr;
    Handle hOwner;
};
struct PlanarShadowOptionWork {
    Handle hSelf;
    MeshSprite* pSprite = nullptr;
    MeshFileServicePG::ResourceHandle hMesh;
    Handle hOwner;
};
struct GlowOptionWork {
    Handle hOwner;
    std::int32_t nCount = 0;
    float fAngle = 0.0f;
    BillboardSprite* pSprite = nullptr;
};
struct SparkleOptionWork {
    Handle hOwner;
    std::int32_t nCount = 0;
};
struct DoorGaugeOptionWork {
    Handle hOwner;
    std::int32_t nUnused = 0;
    float fFill = 1.0f;
    Sprite2D* pFill = nullptr;
    Sprite2D* pFrame = nullptr;
    std::int32_t bVisible = 1;
};

template <class W>
using OptionCcb = CcbClass<W, PG>;
// The record of an option task; null when the task has no block.
template <class W>
W* OptionWorkOf(Handle hTask) {
    return OptionCcb<W>::WorkOf(hTask);
}

Handle CreateShadowOption(Handle hOwner, float size);
Handle CreateSilhouetteOption(Handle hOwner);
Handle CreatePlanarShadowOption(Handle hOwner);
Handle CreateGlowOption(Handle hOwner);
Handle CreateHolderOption(Handle hOwner);
Handle CreateDoorOverlayOption(Handle hOwner);

Param ShadowOptionProc(Handle self);
Param SilhouetteOptionProc(Handle self);
Param PlanarShadowOptionProc(Handle self);
Param GlowOptionProc(Handle self);
Param HolderOptionProc(Handle self);
Param DoorOverlayOptionProc(Handle self);
