// The sky, weather and spotlight assets of the sample world:
//   on the telescope's picture of texture slot 6 ("common/telescope.bmp"): the sun's glare disc
//     (0, 0) 128 × 128, a white disc with rays, beside the telescope's mask at (128, 0);
//   on the effect sheet of texture slot 7 ("common/effect2.bmp"): the sun's glow (0, 48) 144 ×
//     144, the moon (144, 96) 96 × 96, its halo (192, 0) 48 × 48 and four lens flares (192, 192),
//     (224, 192), (224, 224), (192, 224) 32 × 32;
//   "common/sky.mgy" (mesh-file slot 12): the sky dome round the map, a sphere of radius 600 about
//     the origin seen from inside, item 0 by day, item 1 by night, over "common/sky.bmp" (texture
//     slot 1): a day column (u below 0.5) and a starry night column, sky above the middle row,
//     dark ground below;
//   the ground letters L0 and L1 (attribute bits 20 and 21, which soften the spotlight's darkness)
//     on two patches of the east field: SKY_GROUND_L0 and SKY_GROUND_L1.
// Pure green (0x00FF00) marks the transparent parts.
#pragma once

#include <filesystem>

#include "ground_patches.h"

class GroundBuilder;
struct Picture;

constexpr const char* SKY_MESH_FILE = "common/sky.mgy";
constexpr const char* SKY_PICTURE = "common/sky.bmp";
constexpr float SKY_DOME_RADIUS = 600.0f;
constexpr GroundPatch SKY_GROUND_L0 = {235, 130, 245, 140};
constexpr GroundPatch SKY_GROUND_L1 = {235, 140, 245, 150};

// The glare disc into the telescope's picture (256 × 128).
void DrawSkySlot6Pictures(Picture& picture);
// The sun, moon, halo and flares into the slot-7 sheet (256 × 256).
void DrawSkySlot7Pictures(Picture& sheet);
// The two lettered patches as ground parts of their own (the grass leaves their tiles out).
void AddSkyGroundPatches(GroundBuilder& ground);
// The dome's mesh file and picture; false (after a message) when one cannot be written.
bool WriteSkyWorld(const std::filesystem::path& folder);
