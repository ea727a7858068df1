// The stone: a liftable that bounces on landing and breaks when its bounces are used up; a thrown
// one that meets something flies back at half its strength. On the ground the hero's blows only
// make it spark; a blast breaks it. Its variants (the hero's magic item makes them) have their own
// look, bounce, break sound and reward; flag bit 0 lets three bugs out at every lift.
//
//   @FIELD ITEM STONE S0 150 0 140 0 Root BIT(0)   // CreateStone("S0", {150, 0, 140}, 0, 0, "Root", 1)
#pragma once

#include <cstdint>

#include "system/tools/bounce.h"
#include "task/game/objfield/obj_liftable.h"

constexpr int STONE_MESH_ITEM = 2;
constexpr int STONE_VARIANT_MESH_ITEM = 12;
constexpr std::uint8_t STONE_VARIANT_TEXTURE_SLOT = 10;  // the 4 × 4 atlas
constexpr std::uint32_t STONE_VARIANT_ATTRIBUTE = 0x100000;
constexpr int STONE_BOUNCES = 2;
constexpr int STONE_STRUCK_SOUND = 26;
constexpr int STONE_BUG_NUM = 3;
constexpr int STONE_GOLD_NUM = 6;
constexpr float STONE_BOUNCE_KEPT = 0.7f;  // the strength kept by a bounce
constexpr float STONE_REBOUND_STRENGTH = -0.5f;
constexpr std::uint32_t STONE_FLAG_BUGS = 0x1;

// The look, bounce, break sound and reward of a variant.
struct StoneVariant {
    int meshItem;
    std::uint8_t textureSlot;
    bool atlas;          // the attribute word becomes 0x100000 (a sphere-mapped cell); else vertex colours added
    int cell;            // -1: a random cell of 16
    std::uint32_t colour;
    float launch, gravity, rebound;
    int bounces;
    bool restart;        // the bounce started again with this launch
    int breakSound;      // -1: none
    int gold;            // gold pick-ups left on breaking
};
// Variants 0 to 4; 5, 6 and any other value are variant 0 without its break sound.
const StoneVariant& GetStoneVariant(int variant);
int StoneBreakSound(int variant);

struct StoneWork {
    using Holder = FieldCcb<StoneWork>;
    static constexpr float PROBE_RADIUS = LIFT_PROBE_RADIUS;
    static constexpr int LIFT_FLAGS = 0;

    GameObjectEntry entry;
    SpaceEntry sphere;
    char name[FIELD_NAME_SZ] = {};
    MeshSprite* pModel = nullptr;
    float angle = 0.0f;
    Vector3 previous;
    Vector3 direction;
    float strength = 0.0f;
    Bounce bounce;
    std::int32_t variant = 0;
    std::uint32_t flags = 0;
    std::int32_t inWater = 0;
    std::int32_t softLanding = 0;

    SpaceEntry& Body() { return sphere; }
    const char* Name() const { return name; }
    void ReleaseParts();
};

Handle CreateStone(const char* name, const Vector3& position, float angle, int variant, const char* parent, std::uint32_t flags);
// Dust, three debris pieces and the variant's sound and gold, or in water the splash; then the
// stone is gone.
void BreakStone(StoneWork& w);

Param StoneGroundState(Handle self);
Param StoneLiftedState(Handle self);
Param StoneCarriedState(Handle self);
Param StoneFlyingState(Handle self);
Param StoneBreakingState(Handle self);
