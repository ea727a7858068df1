// Dry-ice smoke: a large flat sheet of tinted, tiled texture (slot 13) lying at a point and
// turning slowly, made of its own 25 × 25 grid mesh in PG (released with the smoke).
//
//   CreateDryIceSmoke(x, y, z, 0.01f, 0x80FFFFFF, 5.0f, 48.0f, 48.0f);  // 120 × 120, a turn in 628 frames
#pragma once

#include <cstdint>

#include "task/game/objfield/field_object.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"
#include "xgy/xgy_resources.h"

constexpr int DRYICE_GRID = 25;  // vertices along an edge
constexpr int DRYICE_CELLS = DRYICE_GRID - 1;
constexpr int DRYICE_VERTEX_NUM = DRYICE_GRID * DRYICE_GRID;
constexpr int DRYICE_FACE_NUM = DRYICE_CELLS * DRYICE_CELLS * 2;
constexpr std::uint32_t DRYICE_VERTEX_COLOUR = 0x646464C8;
constexpr std::uint8_t DRYICE_TEXTURE_SLOT = 13;
constexpr std::uint32_t DRYICE_ATTRIBUTE = ATR_ENABLE_COLOR | ATR_CULL_NONE;  // 0x20010
constexpr std::uint8_t DRYICE_ALPHA = 150;

struct DryIceSmokeWork {
    GameObjectEntry entry;
    MeshSprite* pModel = nullptr;
    Handle hTask;
    MeshFileServicePG::ResourceHandle hMesh;
    Vector3 position;
    float angle = 0.0f;
    float spin = 0.0f;

    void ReleaseParts();
};

Handle CreateDryIceSmoke(float x, float y, float z, float spin, std::uint32_t colour, float cell, float uRepeat,
                         float vRepeat);
// Fills the grid: vertex (i, j) at ((j − 12) × cell, 0, (i − 12) × cell), texture (j / 24 × u,
// i / 24 × v); cell (i, j) with n = 25i + j is (n, n + 26, n + 1) and (n, n + 25, n + 26).
void BuildDryIceSheet(MeshItem& item, float cell, float uRepeat, float vRepeat);

Param DryIceSmokeState(Handle self);
