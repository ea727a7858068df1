// The blast and the debris: the two effects of a breaking or exploding thing.
//
// The blast is an explosion picture with a collision sphere that hurts what stands within 2.0 of
// it for its 11 frames (category 11, the heaviest damage grade 0x200); then it bangs, leaves dust
// and a red spark burst. Debris are pieces of mesh that hop away and settle; a large piece splits
// into three small ones when its hops end.
//
//   SpawnBlastAt(bombPosition, 1.0f);
//   CreateDebrisEffect(x, y, z, 0.025f, -0.025f, DEBRIS_KIND_LARGE);
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "spacesystem/spaceentry.h"
#include "system/tools/bounce.h"
#include "task/game/effect_common.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"
#include "typesafeprocess/p_system/sprite_kinds.h"

constexpr int BLAST_CATEGORY = 11;
constexpr float BLAST_RADIUS = 2.0f;
constexpr std::uint32_t BLAST_HIT_FLAGS = 0x200;  // read as a blast: the heaviest damage grade
constexpr int BLAST_FRAMES = 10;                   // it ends in the frame after its 10th step
constexpr float BLAST_PICTURE_SCALE = 0.32f;
constexpr std::uint32_t BLAST_ATTRIBUTE = ATR_ADD | ATR_ZWRITE_OFF;  // 0x42
constexpr SpriteImageRec kBlastImages[4] = {{9, 128, 0, 32, 32}, {9, 160, 0, 32, 32}, {9, 192, 0, 32, 32},
                                            {9, 224, 0, 32, 32}};
constexpr int BLAST_SOUND = 27;
constexpr std::uint32_t BLAST_DUST_COLOUR = 0xFF000000;
constexpr std::uint8_t BLAST_DUST_ALPHA = 200;

constexpr int DEBRIS_MESH_FILE = 11;
constexpr int DEBRIS_LARGE_ITEM = 2;
constexpr int DEBRIS_SMALL_ITEM = 10;
constexpr std::uint8_t DEBRIS_TEXTURE_SLOT = 2;
constexpr std::uint32_t DEBRIS_COLOUR = 0x640000;
constexpr int DEBRIS_PRIORITY = 12;
constexpr int DEBRIS_KIND_SMALL = 0;
constexpr int DEBRIS_KIND_LARGE = 1;  // bit 0
constexpr float DEBRIS_LARGE_HOP = 0.1f;
constexpr float DEBRIS_SMALL_HOP = 0.07f;
constexpr int DEBRIS_SPLIT_NUM = 3;
// The drifts of the three small pieces a large one leaves.
constexpr float kDebrisSplitDrifts[DEBRIS_SPLIT_NUM][2] = {{0.02f, 0.02f}, {-0.02f, 0.02f}, {0.02f, -0.02f}};

struct BlastWork {
    GameObjectEntry entry;
    SpaceEntry cSphere;
    BillboardSprite* pSprite = nullptr;
    std::int32_t nCount = 0;
    Vector3 vPos;
    float fScale = 0.0f;

    // MsgDelete: the sphere leaves the space tree, the picture goes back to PG.
    void ReleaseParts();
};

struct DebrisWork {
    GameObjectEntry entry;
    MeshSprite* pSprite = nullptr;
    BounceOffset cBounce;
    Vector3 vPos;  // the base position; the hop is added when drawn
    float fDriftX = 0.0f;
    float fDriftZ = 0.0f;
    std::int32_t nKind = DEBRIS_KIND_SMALL;
};

// A blast at the point; its sphere joins the root space of the current map (a run without a map
// space only shows the picture).
void CreateBlastEffect(float x, float y, float z, float scale);
void SpawnBlastAt(Vector3 position, float scale);
Param BlastTaskProc(Handle self);

// A piece of item 2 (kind bit 0 set: large) or 10 (small) of the resident mesh file 11 that hops
// away with the drift each frame until its hops end.
void CreateDebrisEffect(float x, float y, float z, float driftX, float driftZ, int kind);
Param DebrisTaskProc(Handle self);
