// The common marker model: a coloured sphere in the world (mesh 0 of the common mesh file, a
// sphere of radius 0.5) drawn as a mesh sprite of PG. Its owner embeds it in its work record.
//
//   CommonModel marker;
//   marker.Create(x, y, z, 0.8f);   // radius 0.8 around (x, y, z)
//   marker.SetColor(0x80FF00FF);
//   marker.Destroy();
#pragma once

#include <cstdint>

#include "common/math3d.h"

class MeshSprite;

constexpr std::uint32_t COMMONMODEL_COLOR = 0x80FFFF00;
constexpr std::uint8_t COMMONMODEL_ALPHA = 128;
constexpr std::uint32_t COMMONMODEL_ATTRIBUTE = 0x68000;  // no texture, colour, bit 0x40000
constexpr int COMMONMODEL_PRIORITY = 5;
constexpr std::uint32_t COMMONMODEL_MODE1_BIT = 0x10;   // mode 1: no culling
constexpr std::uint32_t COMMONMODEL_MODE2_BIT = 0x400;  // any other mode

struct CommonModel {
    MeshSprite* pSprite = nullptr;  // null after Destroy
    Vector3 vPos;
    float fScale = 0.0f;  // the radius

    // Takes a sprite of PG (stops when none is left), sets it up, links it at priority 5 and
    // places it.
    void Create(float x, float y, float z, float scale);
    // vPos = the position; world = S(2 × fScale) · T(vPos).
    void SetTransform(Vector3 position);
    // fScale = s, the world matrix rebuilt around the kept centre.
    void SetScale(float s);
    // Clears bits 0x10 and 0x400, then sets 0x10 for mode 1 and 0x400 for any other mode.
    void SetMode(int m);
    void SetVisible(bool visible);
    void SetColor(std::uint32_t argb);
    // Unlinks and frees the sprite; nothing when there is none.
    void Destroy();
};
