// The water surface: the map's water plane drawn at the run's water level, a 25 × 25 grid of 5-unit
// cells over (0..120, 0..120) with a texture that steps through 32 cells of texture slot 5. By the
// run's water animation number the plane bobs (1) or waves run over its grid (2). It has no sphere;
// its name is "WATERSURFACE", and 666 with code 0 (1) raises (lowers) the water level by 0.01 a
// frame for 99 frames.
//
//   @FIELD WATERSURFACE HEIGHT -0.1
//   @FIELD WATERSURFACE ANIMATION 2
//   @FIELD WATERSURFACE PUT
//   @SENDMSG WATERSURFACE 666 0        raises the water by 0.99
#pragma once

#include <cstdint>

#include "task/game/sub_game.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/mcb.h"
#include "typesafeprocess/p_system/param.h"
#include "typesafeprocess/p_system/sprite_kinds.h"
#include "xgy/mesh.h"
#include "xgy/xgy_resources.h"

constexpr const char* WATER_NAME = "WATERSURFACE";
constexpr int WATER_PRIORITY = 8;
constexpr int WATER_SPRITE_PRIORITY = 20;
constexpr std::uint8_t WATER_TEXTURE_SLOT = 5;
constexpr float WATER_EXTRA = 0.3f;
constexpr int WATER_GRID_SIDE = 25;
constexpr int WATER_GRID_VERTICES = WATER_GRID_SIDE * WATER_GRID_SIDE;
constexpr int WATER_GRID_FACES = (WATER_GRID_SIDE - 1) * (WATER_GRID_SIDE - 1) * 2;
constexpr float WATER_CELL = 5.0f;
constexpr float WATER_TEXTURE_REPEAT = 48.0f;
constexpr std::uint32_t WATER_VERTEX_COLOUR = 0x64009BFF;
constexpr float WATER_TIME_STEP = 0.1f;
constexpr float WATER_LEVEL_TIME = 10.0f;  // a level change ends when its time exceeds this
constexpr float WATER_LEVEL_STEP = 0.01f;
constexpr float WATER_TEXTURE_SPEED = 0.4f;
constexpr int WATER_TEXTURE_CELLS = 32;
constexpr float WATER_TEXTURE_CELL = 0.125f;
constexpr float WATER_BOB = 0.2f;
constexpr float WATER_WAVE_STEP = 0.00697778f;
constexpr float WATER_WAVE_SPACING = 1.57f;
constexpr int WATER_ANIMATION_BOB = 1;
constexpr int WATER_ANIMATION_WAVES = 2;
static_assert(WATER_GRID_VERTICES <= 65536, "the grid's indices are 16 bits");

struct WaterSurfaceWork {
    GameObjectEntry entry;
    ScrollMeshSprite* pSprite = nullptr;
    Handle hTask;
    float time = 0.0f;
    MeshFileServicePG::ResourceHandle hMesh;
    float textureSpeed = WATER_TEXTURE_SPEED;
    float texturePhase = 0.0f;
    float rate = 0.0f;

    // The sprite unlinked and freed, the grid's resource released.
    void ReleaseParts();
};

// The grid into the item (625 vertices, 1152 triangles in the memory given); 0 when it ran out.
int BuildWaterGrid(MeshItem& item, MCB& mcb);
// The texture's next cell: phase + speed, start U and V of cell (phase mod 32).
void AnimateWaterTexture(WaterSurfaceWork& w);
// The bob offset: sin(time) × 0.2 + 0.2.
void BobWaterSurface(WaterSurfaceWork& w);
// The shared wave clock + 0.00697778, then every vertex (i, j) at height
// sin(clock + 1.57 (i + 1) + 1.57 (j + 1)).
void WaveWaterGrid(MeshItem& grid);
// The wave clock shared by every water surface of the program (never reset by the game).
float& WaterWaveClock();

Handle CreateWaterSurface();

Param WaterIdleState(Handle self);
Param WaterLevelState(Handle self);
