// The coloured light and the special effects (sparkles).
//
// The light is a slowly turning, stretched glow column (item 19 of the resident mesh file 11) that
// stands at a spot and now and then throws off a sparkle that spirals upward:
//
//   Handle h = CreateColorLight(x, y, z, 0xFF00FF00, -1);  // endless green, until message 666
//   CreateSpecialEffect(0, x, y, z, 0.32f);                // one sparkle of type 0
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "task/game/effect_common.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"
#include "typesafeprocess/p_system/sprite_kinds.h"

constexpr int COLOR_LIGHT_MESH_FILE = 11;
constexpr int COLOR_LIGHT_MESH_ITEM = 19;
constexpr std::uint8_t COLOR_LIGHT_TEXTURE_SLOT = 9;
constexpr std::uint32_t COLOR_LIGHT_ATTRIBUTE = ATR_ADDALPHA | ATR_CULL_NONE | ATR_ZWRITE_OFF;  // 0x54
constexpr std::uint8_t COLOR_LIGHT_ALPHA = 64;
constexpr float COLOR_LIGHT_STRETCH = 2.0f;  // the column is scaled (1, 2, 1)
constexpr float COLOR_LIGHT_TURN = 0.1f;     // radians a frame
constexpr int COLOR_LIGHT_ROLL_FRAMES = 8;   // a sparkle roll every 8th frame
constexpr std::int32_t COLOR_LIGHT_ENDLESS = -1;

constexpr int SPECIALEFFECTS_TYPE_NUM = 3;
constexpr int SPECIAL_EFFECT_PRIORITY = 11;
constexpr std::uint32_t SPECIAL_EFFECT_ATTRIBUTE = ATR_ADDALPHA | ATR_ZWRITE_OFF;  // 0x44
constexpr float SPECIAL_EFFECT_TIME_STEP = 0.05f;
constexpr float SPECIAL_EFFECT_TIME_END = 10.0f;  // 200 frames
constexpr float SPECIAL_EFFECT_RISE = 0.01f;
constexpr float SPECIAL_EFFECT_SPIRAL = 0.25f;  // radius of the spiral
constexpr SpriteImageRec kSpecialEffectImages[SPECIALEFFECTS_TYPE_NUM] = {
    {7, 0, 0, 48, 48}, {7, 144, 48, 32, 32}, {7, 176, 48, 32, 32}};
// The sparkle sizes of the light's rolls 1, 2 and 3 (a roll of 0 throws none).
constexpr float kColorLightSparkleSizes[3] = {0.32f, 0.48f, 0.16f};

struct ColorLightWork {
    GameObjectEntry entry;
    MeshSprite* pSprite = nullptr;
    Vector3 vPos;
    float fAngle = 0.0f;
    std::int32_t nCount = 0;
    std::int32_t nLife = COLOR_LIGHT_ENDLESS;
};

struct SpecialEffectWork {
    GameObjectEntry entry;
    BillboardSprite* pSprite = nullptr;
    float fTime = 0.0f;
    Vector3 vPos;  // y rises as the sparkle climbs
    float fSize = 0.0f;
};

// A light column at the point in the ARGB colour for `life` frames (-1: until message 666, its
// `MsgDelete` or the end of PG); its task.
Handle CreateColorLight(float x, float y, float z, std::uint32_t colour, std::int32_t life);
Handle SpawnColorLightAt(Vector3 position, std::uint32_t colour, std::int32_t life);
// The light's frame: counter + 1, the end after its life, a turn of 0.1, and every 8th frame a roll
// of RandomBelow(4) that throws a sparkle of type 0 (sizes above) unless it comes out 0. Also
// answers message 666 by ending.
Param ColorLightTaskProc(Handle self);

// A sparkle of type 0..2 at the point, `size` across; a type of 3 or more stops on
// "type<SPECIALEFFECTS_TYPE_NUM". A decoration: left out when PG is short of room
// (RoomForDecoration).
void CreateSpecialEffect(int type, float x, float y, float z, float size);
Param SpecialEffectTaskProc(Handle self);
