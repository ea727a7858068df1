// The sample world's walkable ground: one stage area from 0 to 250 in x and z with a gentle ramp
// up to a plateau and a steep bank down from it, terraces of several step heights, a pool with
// shallows stepping down into it, a patch with the letter D and a thick wall, all on a grass floor. Written as the map mesh for drawing with its materials and,
// through the map converter, as the triangle cell set the ground queries load.
#pragma once

#include <filesystem>

// The files under "map/stage0/": "stage0.mgy", "stage0.matgy" and "stage0.tcs".
constexpr const char* GROUND_FOLDER = "map/stage0";
constexpr const char* GROUND_MESH = "map/stage0/stage0.mgy";
constexpr const char* GROUND_MATERIALS = "map/stage0/stage0.matgy";
constexpr const char* GROUND_CELLS = "map/stage0/stage0.tcs";

// The heights the ground is laid out with.
constexpr float GROUND_TERRACE_HEIGHTS[4] = {0.25f, 0.5f, 1.0f, 2.0f};  // x 120-140, 140-160, 160-180, 180-200; z 80-120
constexpr float GROUND_PLATEAU_HEIGHT = 8.0f;  // x 190-230, z 20-60; ramp from x 150, bank to x 235
constexpr float GROUND_POOL_BOTTOM = -1.5f;    // x 180-230, z 170-220
constexpr float GROUND_WALL_HEIGHT = 5.0f;     // x 110-115, z 100-160
// The stage's water level lies below the grass; south of the pool the shallows step down to 0.2
// and 0.4 below it: x 180-230, ramp z 160-162, shallow z 162-165, ramp 165-166, wading 166-170.
constexpr float GROUND_WATER_LEVEL = -0.1f;
constexpr float GROUND_SHALLOW_FLOOR = GROUND_WATER_LEVEL - 0.2f;
constexpr float GROUND_WADE_FLOOR = GROUND_WATER_LEVEL - 0.4f;
// The patch with the surface letter D: x 60-70, z 20-30 (the terraces carry no letter).
// Grass patches with the camera's surface letters CA, CB, CC: x 20-30, 30-40, 40-50; z 200-210.
// A damaging patch and a puddle beside the walk-in: ground_patches.h.

// False (after a message) when a file cannot be written.
bool WriteGround(const std::filesystem::path& folder);
