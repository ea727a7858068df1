// The item shot: a small glowing billboard that sword 4 fires straight ahead. It flies for at most
// 40 frames, grows, and bursts when it touches something solid, a category-12 entry, or dives
// below the ground. Its category-9 entry is how the objects it meets notice it; it never damages
// by itself.
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "spacesystem/spaceentry.h"
#include "task/game/common_model.h"
#include "task/game/sub_game.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"
#include "typesafeprocess/p_system/sprite_kinds.h"

constexpr int ITEMSHOT_TASK_PRIORITY = 1;
constexpr int ITEMSHOT_CATEGORY = 9;
constexpr float ITEMSHOT_RADIUS = 0.5f;
constexpr float ITEMSHOT_SCALE_START = 0.1f, ITEMSHOT_SCALE_STEP = 0.1f, ITEMSHOT_SCALE_MAX = 0.64f;
constexpr int ITEMSHOT_FRAMES = 40;
constexpr std::uint32_t ITEMSHOT_SOLID_MASK = 0x96;     // categories 1, 2, 4, 7
constexpr std::uint32_t ITEMSHOT_SWITCH_MASK = 0x1000;  // category 12
constexpr std::uint32_t ITEMSHOT_MODEL_COLOUR = 0xC8FA0000;
constexpr int ITEMSHOT_SWITCH_SOUND = 26;

// The image tables: kind 1, kind 2, any other kind; four frames each.
extern const SpriteImageRec kItemShotImages[3][4];

struct ItemShotWork {
    GameObjectEntry entry;
    SpaceEntry cEntry;
    BillboardSprite* pSpr = nullptr;
    std::int32_t nKind = 0;
    Vector3 vPos;
    Vector3 vVel;
    float fScale = 0.0f;
    std::int32_t nFrame = 0;
    CommonModel cModel;

    // MsgDelete: the model, the sprite and the entry go.
    void ReleaseParts();
};

// A shot of the kind at (x, y, z) moving (vx, vy, vz) a frame; an empty control-block pool stops
// on "pCcb".
void CreateItemShot(int kind, float x, float y, float z, float vx, float vy, float vz);
// Flying, and the one frame of ending (the shot deletes itself).
Param ItemShotTask(Handle self);
Param ItemShotEnd(Handle self);
