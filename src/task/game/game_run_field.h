// The field part of a game run: the area name, the water level with its depth classes, the
// water-surface animation number, and the run's space system. The game run itself builds on it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/math3d.h"
#include "spacesystem/spacesystem.h"

constexpr std::size_t AREA_NAME_SZ = 50;

// Water depth classes of a height against the water level.
constexpr int WATER_ABOVE = 0;    // above the level
constexpr int WATER_SURFACE = 1;  // at or just below it
constexpr int WATER_WADE = 2;     // at least 0.3 below
constexpr int WATER_DEEP = 3;     // at least 0.5 below

class GameRunField {
public:
    GameRunField() = default;
    GameRunField(const GameRunField&) = delete;
    GameRunField& operator=(const GameRunField&) = delete;

    // Clears the area name and the water-surface animation number and creates the ten
    // height-field slots anew; the water level keeps its value. Called when play begins, right
    // after the space system is reset.
    void ResetField();
    // Loads the file into height-field slot n (0 to 9); 0 for any other n.
    int LoadHeightField(int n, const char* path);
    // The downhill direction on the ground of slot n; zero when there is none.
    Vector3 GetSlopeDirection(int n, float x, float z) const;

    float GetWaterLevel() const { return fWaterLevel; }
    void SetWaterLevel(float level) { fWaterLevel = level; }
    void SetWaterAnimation(int n) { nWaterAnimation = n; }
    int GetWaterAnimation() const { return nWaterAnimation; }
    // 0 when y > level; 3 when y ≤ level - 0.5; 2 when y ≤ level - 0.3; else 1.
    int GetWaterDepthClass(float y) const;
    // level - 0.5 for class 3, level - 0.3 for class 2, the level itself for any other class.
    float GetWaterSurfaceLevel(int depthClass) const;

    SpaceSystem& GetSpaceSystem() { return spaceSystem; }
    // The area name: the text cut to 49 bytes at a UTF-8 character boundary, terminated.
    void SetAreaName(const char* name);

    char szAreaName[AREA_NAME_SZ] = {};
    float fWaterLevel = 0.0f;
    std::int32_t nWaterAnimation = 0;
    SpaceSystem spaceSystem;
};
