#include "ground_map.h"

#include <cstddef>
#include <cstdio>
#include <string>

#include "fieldsystem/map_converter.h"
#include "ground_build.h"
#include "ground_heights.h"
#include "ground_patches.h"
#include "sky_world.h"
#include "typesafeprocess/p_system/mcb.h"

namespace {

alignas(MCB_UNIT_SIZE) std::byte g_groundMemory[8u << 20];

struct Area {
    float x0, z0, x1, z1;
    bool Holds(float x, float z) const { return x0 <= x && x < x1 && z0 <= z && z < z1; }
};

constexpr Area kTerraces{120, 80, 200, 120};  // beside the wall, east of it
constexpr Area kHill{150, 20, 235, 60};  // ramp 150-190, plateau 190-230, bank 230-235
constexpr Area kPool{180, 170, 230, 220};
constexpr Area kWall{110, 100, 115, 160};
// South of the pool, a trench that steps down into the water: shallow, then wading depth.
constexpr Area kShallows{180, 160, 230, 170};
// Three grass patches whose surface letters CA, CB and CC choose the camera's follow presets.
constexpr Area kCameraPatches[3] = {{20, 200, 30, 210}, {30, 200, 40, 210}, {40, 200, 50, 210}};
constexpr const char* kCameraPatchSurfaces[3] = {"SF_GCA", "SF_GCB", "SF_GCC"};
constexpr Area kDamagePatch{GROUND_DAMAGE_PATCH.x0, GROUND_DAMAGE_PATCH.z0, GROUND_DAMAGE_PATCH.x1, GROUND_DAMAGE_PATCH.z1};
constexpr Area kPuddle{GROUND_PUDDLE.x0, GROUND_PUDDLE.z0, GROUND_PUDDLE.x1, GROUND_PUDDLE.z1};
constexpr Area kHeights{GROUND_HEIGHTS_AREA.x0, GROUND_HEIGHTS_AREA.z0, GROUND_HEIGHTS_AREA.x1, GROUND_HEIGHTS_AREA.z1};
constexpr Area kLampL0{SKY_GROUND_L0.x0, SKY_GROUND_L0.z0, SKY_GROUND_L0.x1, SKY_GROUND_L0.z1};
constexpr Area kLampL1{SKY_GROUND_L1.x0, SKY_GROUND_L1.z0, SKY_GROUND_L1.x1, SKY_GROUND_L1.z1};
constexpr Area kFeatures[] = {kTerraces,         kHill,             kPool,        kWall,   kShallows, kCameraPatches[0],
                              kCameraPatches[1], kCameraPatches[2], kDamagePatch, kPuddle, kHeights, kLampL0, kLampL1};
constexpr float kTile = 5.0f;
constexpr int kTiles = 50;  // 250 / 5

// The faces of a box over the area from y0 to y1, facing out.
void AddBoxSides(GroundBuilder& ground, const Area& a, float y0, float y1) {
    ground.AddWall(a.x0, a.z0, a.x1, a.z0, y0, y1);
    ground.AddWall(a.x1, a.z0, a.x1, a.z1, y0, y1);
    ground.AddWall(a.x1, a.z1, a.x0, a.z1, y0, y1);
    ground.AddWall(a.x0, a.z1, a.x0, a.z0, y0, y1);
}

// The grass floor: every 5 × 5 tile outside the features, merged along x into runs of at most
// ten tiles.
void AddGrass(GroundBuilder& ground) {
    ground.BeginPart("grass", "SF_G", 0xFF4C9A3A);
    for (int row = 0; row < kTiles; ++row) {
        const float z = row * kTile;
        int column = 0;
        while (column < kTiles) {
            auto free = [&](int c) {
                const float x = c * kTile + kTile / 2, zc = z + kTile / 2;
                for (const Area& a : kFeatures)
                    if (a.Holds(x, zc)) return false;
                return true;
            };
            if (!free(column)) {
                ++column;
                continue;
            }
            int end = column;
            while (end < kTiles && end - column < 10 && free(end)) ++end;
            ground.AddFloor(column * kTile, z, end * kTile, z + kTile, 0.0f);
            column = end;
        }
    }
}

// The camera patches: flat grass at 0, each its own part.
void AddCameraPatches(GroundBuilder& ground) {
    const char* names[3] = {"grass_ca", "grass_cb", "grass_cc"};
    for (int i = 0; i < 3; ++i) {
        const Area& a = kCameraPatches[i];
        ground.BeginPart(names[i], kCameraPatchSurfaces[i], 0xFF54A242);
        ground.AddFloor(a.x0, a.z0, a.x1, a.z1, 0.0f);
    }
}

// Four steps rising along x, each 20 wide, with their risers and sides.
void AddTerraces(GroundBuilder& ground) {
    ground.BeginPart("terraces", "SF_", 0xFF9A9488);
    float below = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const float h = GROUND_TERRACE_HEIGHTS[i];
        const Area step{kTerraces.x0 + 20.0f * i, kTerraces.z0, kTerraces.x0 + 20.0f * (i + 1), kTerraces.z1};
        ground.AddFloor(step.x0, step.z0, step.x1, step.z1, h);
        ground.AddWall(step.x0, step.z0, step.x1, step.z0, 0.0f, h);  // front side
        ground.AddWall(step.x1, step.z1, step.x0, step.z1, 0.0f, h);  // back side
        ground.AddWall(step.x0, step.z1, step.x0, step.z0, below, h);  // the riser from the step below
        below = h;
    }
    ground.AddWall(kTerraces.x1, kTerraces.z0, kTerraces.x1, kTerraces.z1, 0.0f, below);  // the drop at the end
}

// A gentle ramp up to the plateau and a steep bank down from it.
void AddHill(GroundBuilder& ground) {
    ground.BeginPart("hill", "SF_S", 0xFF8A6A40);
    const float h = GROUND_PLATEAU_HEIGHT, z0 = kHill.z0, z1 = kHill.z1;
    ground.AddQuad({150, 0, z0}, {150, 0, z1}, {190, h, z0}, {190, h, z1});  // ramp, normal y 0.98
    ground.AddFloor(190, z0, 230, z1, h);
    ground.AddQuad({230, h, z0}, {230, h, z1}, {235, 0, z0}, {235, 0, z1});  // bank, normal y 0.53
    for (float z : {z0, z1}) {
        // The sides under the ramp, the plateau and the bank, facing out.
        const bool front = z == z0;
        auto side = [&](Vector3 a, Vector3 b, Vector3 c) {
            if (front)
                ground.AddTriangle(a, b, c);
            else
                ground.AddTriangle(a, c, b);
        };
        side({150, 0, z}, {190, h, z}, {190, 0, z});
        side({190, 0, z}, {190, h, z}, {230, 0, z});
        side({230, 0, z}, {190, h, z}, {230, h, z});
        side({230, 0, z}, {230, h, z}, {235, 0, z});
    }
}

// The pool: a sunken floor with walls facing in; the water over it is the stage's water level.
// Its rim, the grass at 0, must stay a bank a swimmer can catch: from 0.2 below the water level to
// under 1.0 above it.
static_assert(0.0f - GROUND_WATER_LEVEL >= -0.2f && 0.0f - GROUND_WATER_LEVEL < 1.0f, "the pool's rim is a bank");
void AddPool(GroundBuilder& ground) {
    ground.BeginPart("pool", "SF_W", 0xFF2E5E8E, 0xFF56707E);
    ground.AddFloor(kPool.x0, kPool.z0, kPool.x1, kPool.z1, GROUND_POOL_BOTTOM);
    ground.AddWall(kPool.x0, kPool.z0, kPool.x0, kPool.z1, GROUND_POOL_BOTTOM, 0.0f);
    ground.AddWall(kPool.x0, kPool.z1, kPool.x1, kPool.z1, GROUND_POOL_BOTTOM, 0.0f);
    ground.AddWall(kPool.x1, kPool.z1, kPool.x1, kPool.z0, GROUND_POOL_BOTTOM, 0.0f);
    ground.AddWall(kPool.x1, kPool.z0, kPool.x0, kPool.z0, GROUND_POOL_BOTTOM, GROUND_WADE_FLOOR);  // below the shallows
}

// The shallows: a ramp down from the grass, a strip at GROUND_SHALLOW_FLOOR, a ramp, a strip at
// GROUND_WADE_FLOOR along the pool; walls on both sides face in.
void AddShallows(GroundBuilder& ground) {
    ground.BeginPart("shallows", "SF_W", 0xFF3E7E9E, 0xFF6A8290);
    const float x0 = kShallows.x0, x1 = kShallows.x1, s = GROUND_SHALLOW_FLOOR, w = GROUND_WADE_FLOOR;
    ground.AddQuad({x0, 0, 160}, {x0, s, 162}, {x1, 0, 160}, {x1, s, 162});
    ground.AddFloor(x0, 162, x1, 165, s);
    ground.AddQuad({x0, s, 165}, {x0, w, 166}, {x1, s, 165}, {x1, w, 166});
    ground.AddFloor(x0, 166, x1, kShallows.z1, w);
    ground.AddWall(x0, kShallows.z0, x0, kShallows.z1, w, 0.0f);
    ground.AddWall(x1, kShallows.z1, x1, kShallows.z0, w, 0.0f);
}

// A thick wall: its top is ground too high to step onto.
void AddWallBlock(GroundBuilder& ground) {
    ground.BeginPart("wall", "SF_", 0xFF5A5A60);
    ground.AddFloor(kWall.x0, kWall.z0, kWall.x1, kWall.z1, GROUND_WALL_HEIGHT);
    AddBoxSides(ground, kWall, 0.0f, GROUND_WALL_HEIGHT);
}

}  // namespace

bool WriteGround(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder / GROUND_FOLDER, error);
    GroundBuilder ground;
    AddGrass(ground);
    AddTerraces(ground);
    AddHill(ground);
    AddPool(ground);
    AddShallows(ground);
    AddWallBlock(ground);
    AddCameraPatches(ground);
    AddGroundPatches(ground);
    AddGroundHeights(ground);
    AddSkyGroundPatches(ground);

    MCB mcb;
    mcb.Init(g_groundMemory, g_groundMemory + sizeof g_groundMemory, 6, 6, 6, 6);
    MeshFile mesh;
    MaterialSet materials;
    const std::string meshPath = (folder / GROUND_MESH).string(), materialPath = (folder / GROUND_MATERIALS).string(),
                      cellPath = (folder / GROUND_CELLS).string();
    const bool stored = ground.StoreMesh(mesh, mcb) && ground.StoreMaterials(materials, mcb) &&
                        SaveMeshFile(mesh, meshPath.c_str()) == 1 && SaveMaterialSet(materials, materialPath.c_str()) == 1;
    mesh.Release(mcb);
    materials.Release(mcb);
    if (!stored) {
        std::fprintf(stderr, "vm_worldgen: cannot write the ground \"%s\"\n", meshPath.c_str());
        return false;
    }
    if (ConvertMapFiles(meshPath.c_str(), materialPath.c_str(), cellPath.c_str(), mcb) == 0) {
        std::fprintf(stderr, "vm_worldgen: cannot convert the ground into \"%s\"\n", cellPath.c_str());
        return false;
    }
    // The mesh drawn in the scenes ("@RES MESHFILE LOAD" and a script mesh sprite) carries the
    // shaded colours; the cells above keep the plain ones.
    ground.ShadeVertices();
    MeshFile drawn;
    const bool shaded = ground.StoreMesh(drawn, mcb) && SaveMeshFile(drawn, meshPath.c_str()) == 1;
    drawn.Release(mcb);
    if (!shaded) {
        std::fprintf(stderr, "vm_worldgen: cannot write the ground \"%s\"\n", meshPath.c_str());
        return false;
    }
    return true;
}
