// The see-through tint of objects that stand between the camera and the hero: while the camera's
// innermost view sphere (radius 0.8, attribute bit 0x100000) touches an object's sphere, its model
// is drawn translucent blue.
#pragma once

#include <cstdint>

class MeshSprite;
class MeshPartSprite;
struct SpaceEntry;

constexpr std::uint32_t AREA_TINT_COLOUR = 0x320000FF;
constexpr std::uint8_t AREA_TINT_ALPHA = 128;

// Touched this frame: colour 0x320000FF, alpha 128, colour on, vertex colour off; otherwise
// `ClearAreaTint`. A null model is left alone.
void ApplyAreaTint(const SpaceEntry& owner, MeshSprite* model);
void ApplyAreaTint(const SpaceEntry& owner, MeshPartSprite* model);
// Colour off, vertex colour on (colour and alpha stay as they are).
void ClearAreaTint(MeshSprite* model);
void ClearAreaTint(MeshPartSprite* model);
