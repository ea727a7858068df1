// What hangs over a map: the sun (two camera-facing quads, and while the camera looks toward it
// above the horizon a glare disc, a white veil and four lens flares on the 2D layer; it moves
// intensity map 10 onto itself every frame), the moon (a camera-facing quad with a pulsing halo)
// and the sky dome (mesh-file slot 12 at the farthest priority, slowly turning). "@SKY" lines make
// them (sub_sky.h); each is a game object of PG at priority 8 until the pool ends.
//
//   @SENDMSG SKYDOOM 666 0   the dome stops or starts turning; 1: turns 0.1 faster; 2: its other
//                            mesh item (0 and 1)
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "task/game/sub_game.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"
#include "typesafeprocess/p_system/sprite_kinds.h"

class MeshSprite;

constexpr int SKY_TASK_PRIORITY = 8;
constexpr Vector3 SKY_MAP_CENTRE{125.0f, 0.0f, 125.0f};
constexpr Vector3 SKY_START_POSITION{400.0f, 600.0f, 400.0f};
constexpr float SKY_QUAD_SCALE = 10.0f;
constexpr float SUN_GLOW_SCALE = 2.0f;
constexpr float SUN_CORE_SCALE = 0.05f;
constexpr float MOON_HALO_SCALE = 1.5f;
constexpr float SUN_GLARE_ANGLE = 0.34906587f;  // 20 degrees
constexpr float SUN_VEIL_ANGLE = 0.7853982f;    // 45 degrees
constexpr float SUN_INTENSITY_HALF = 0.25f;     // the intensity map's rectangle round the sun
constexpr int SUN_INTENSITY_MAP = 10;
constexpr int SUN_FLARE_NUM = 4;
constexpr float SUN_FLARE_FACTORS[SUN_FLARE_NUM] = {0.3f, 0.4f, 0.6f, 0.7f};
constexpr int SUN_GLARE_HALF = 64;  // half the glare disc's picture

// The sprites' pictures: texture slot, source x, y, width, height.
constexpr SpriteImageRec SUN_GLOW_IMAGE{7, 0, 48, 144, 144};
constexpr SpriteImageRec SUN_CORE_IMAGE{0, 0, 0, 33, 33};
constexpr SpriteImageRec SUN_GLARE_IMAGE{6, 0, 0, 128, 128};
constexpr SpriteImageRec SUN_FLARE_IMAGES[SUN_FLARE_NUM] = {
        {7, 192, 192, 32, 32}, {7, 224, 192, 32, 32}, {7, 224, 224, 32, 32}, {7, 192, 224, 32, 32}};
constexpr SpriteImageRec MOON_IMAGE{7, 144, 96, 96, 96};
constexpr SpriteImageRec MOON_HALO_IMAGE{7, 192, 0, 48, 48};

// The dome.
constexpr unsigned SKYDOME_MESH_FILE = 12;
constexpr int SKYDOME_SPRITE_PRIORITY = 32;
constexpr float SKYDOME_SPEED = 0.1f;
constexpr float SKYDOME_TURN = 0.004f;  // radians per unit of its angle

// A size on the 256-unit 2D screen in pixels of the 2D screen (its size, 512 at start, / 256).
int SizeScale(int v);
// (x, y, z) turned about the world x axis by the angle.
Vector3 SkyPosition(Vector3 xyz, float angle);
// The world matrix of a quad of the given size facing the camera of the view, at p.
Matrix4 CameraFacingMatrix(const Matrix4& view, Vector3 p);

// What the sun shows on the 2D layer for a view angle (radians between the camera's line of sight
// and the sun) and the sun's height.
struct SunGlareState {
    bool glare = false;
    bool veil = false;  // the flares show with the veil
    std::uint8_t veilAlpha = 0;
};
SunGlareState SunGlareFor(float viewAngle, float sunHeight);
// Flare i's top-left corner for the sun's screen position (2D screen pixels) and the 2D screen's
// middle m: c = sun − m, at c − 2c × factor(i) + m, truncated to 16 bits.
Vector2 SunFlarePosition(int i, Vector2 sun, float middle);

struct SunWork {
    GameObjectEntry entry;
    BillboardSprite* pCore = nullptr;
    BillboardSprite* pGlow = nullptr;
    float angle = 0.0f;
    Vector3 direction;
    Vector3 position;
    float viewAngle = 0.0f;
    Vector3 xyz;
    Sprite2D* pGlare = nullptr;
    Sprite2D* pVeil = nullptr;
    Sprite2D* pFlares[SUN_FLARE_NUM] = {};

    void ReleaseParts();
};

struct MoonWork {
    GameObjectEntry entry;
    float angle = 0.0f;
    float pulse = 0.0f;
    Vector3 position;
    Vector3 xyz;
    BillboardSprite* pMoon = nullptr;
    BillboardSprite* pHalo = nullptr;

    void ReleaseParts();
};

struct SkyDomeWork {
    GameObjectEntry entry;
    MeshSprite* pMesh = nullptr;
    Handle hTask;
    std::int32_t turning = 1;
    float angle = 0.0f;
    float speed = SKYDOME_SPEED;

    void ReleaseParts();
};

// The halo's alpha at a pulse clock: (sin + 1) / 2 × 68 + 60, truncated (60 to 128).
std::uint8_t MoonHaloAlpha(float pulse);

// A control block of PG ("pCcb"), the task at priority 8, registered, the sprites; the record.
SunWork* CreateSun(float x, float y, float z, float s);
MoonWork* CreateMoon(float x, float y, float z, float s);
Handle CreateSkyDome();
// 1, 2: nothing; 3: the frame; `MsgDelete`: freed; `MsgIsName`: "SUN" / "MOON" / "SKYDOOM";
// `MsgGetPosition` (sun and moon): their position; 666 (dome): 0 turning toggled, 1 speed + 0.1,
// 2 the other mesh item, reply 1 (other values: the report "0", reply 0); anything else
// "Invalid State", -1.
Param SunTaskProc(Handle self);
Param MoonTaskProc(Handle self);
Param SkyDomeTaskProc(Handle self);
