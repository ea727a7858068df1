// The spark burst: a fan of coloured line streaks that fly out of a point and fade, the visible
// part of every hit.
//
//   CreateSparkBurst(x, y, z, 4, 0.7f, 10, 255, 0, 0, 0, 0);  // a red burst of 4 lines, 10 frames
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "task/game/effect_common.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"
#include "typesafeprocess/p_system/sprite_kinds.h"

constexpr int SPARK_LINE_MAX = 36;  // a larger count draws 36 lines
constexpr int SPARK_LINE_PRIORITY = 12;
constexpr float SPARK_RADIUS_STEP = 0.1f;   // the lines fly out 0.1 a frame
constexpr float SPARK_INNER_SHARE = 0.2f;   // a line runs from 0.2 of its reach to all of it
constexpr int SPARK_FLASH_CHANCE = 40;      // with the flash flag: 1 in 40 lines a frame flashes

struct SparkBurstWork {
    GameObjectEntry entry;
    LineSprite* pLines[SPARK_LINE_MAX] = {};
    Vector3 vCentre;
    float fRadius = 0.0f;
    std::int32_t nLines = 0;
    std::int32_t nLife = 0;
    std::uint8_t red = 0, green = 0, blue = 0;
    std::int32_t bSpin = 0;
    std::int32_t bFlash = 0;
    std::int32_t nCount = 0;

    // MsgDelete: every line goes back to PG.
    void ReleaseParts();
};

// `count` lines (at most 36; none below 1) from the point, starting `radius` out, for `life`
// frames; the spin flag turns the fan by 255 / life radians a frame, the flash flag lets a line's
// outer end flash now and then.
void CreateSparkBurst(float x, float y, float z, int count, float radius, int life, std::uint8_t red,
                      std::uint8_t green, std::uint8_t blue, int spin, int flash);
Param SparkBurstTaskProc(Handle self);
// The alpha of the lines in frame `count` of a burst of `life` frames: 255 - count × 255 / life,
// cut to a byte.
std::uint8_t SparkAlpha(int count, int life);
// The reach of line i at its angle: (0, 0, radius) tilted up by π/8, then turned by `angle` about
// y; odd lines are mirrored and point down.
Vector3 SparkLineReach(float radius, float angle, int i);
