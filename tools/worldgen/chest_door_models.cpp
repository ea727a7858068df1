/*
 * Builds the treasure chest's and door B's meshes as Shape lists of coloured boxes and frustums,
 * each placed around the point the game turns it about. StoreChestAndDoorModels stores the five
 * items into the shared object mesh file in a fixed order. Its && chain stops at the first
 * failure, leaving the later items unfilled.
 */
#include "chest_door_models.h"

#include "field_shape.h"

namespace {

constexpr std::uint32_t kWood = 0xFF8B5A2B;
constexpr std::uint32_t kLidWood = 0xFF9A4E24;
constexpr std::uint32_t kGold = 0xFFE0B040;
constexpr std::uint32_t kPlanks = 0xFF8A5A30;
constexpr std::uint32_t kIron = 0xFF3C3C40;
constexpr std::uint32_t kStone = 0xFF8C8C84;

// The chest's body runs from z 0 at the hinge to z 0.363 at its front.
constexpr float kDepth = 0.363f;  // the chest, front to back
constexpr float kHeight = 0.532f;

Shape ChestBody() {
    Shape s;
    const float zc = kDepth / 2;
    // The box is centred at -0.276 with height 0.512, so it spans y -0.532 to -0.02. That puts its
    // foot on the ground and leaves a 0.02 gap under the lid's hinge.
    s.Box({0, -kHeight / 2 - 0.01f, zc}, {0.8f, kHeight - 0.02f, kDepth}, kWood);
    // The gold bands are 0.02 deeper than the wood so they show on the front and back faces.
    for (float x : {-0.26f, 0.26f}) s.Box({x, -kHeight / 2 - 0.01f, zc}, {0.07f, kHeight - 0.02f, kDepth + 0.02f}, kGold);
    s.Box({0, -kHeight + 0.03f, zc}, {0.82f, 0.06f, kDepth + 0.02f}, kGold);  // the foot
    s.Box({0, -0.1f, kDepth + 0.015f}, {0.14f, 0.16f, 0.03f}, kGold);          // the lock plate
    s.Box({0, -0.12f, kDepth + 0.032f}, {0.04f, 0.06f, 0.01f}, kIron);         // its keyhole
    return s;
}

Shape ChestLid() {
    Shape s;
    const float zc = kDepth / 2;
    // The lid spans y 0 to 0.12 and is slightly wider and deeper than the body, so it overhangs
    // once closed.
    s.Box({0, 0.06f, zc}, {0.82f, 0.12f, kDepth + 0.01f}, kLidWood);
    s.Box({0, 0.15f, zc}, {0.8f, 0.06f, kDepth - 0.1f}, kLidWood);  // the rounded top
    for (float x : {-0.26f, 0.26f}) {
        s.Box({x, 0.06f, zc}, {0.07f, 0.125f, kDepth + 0.03f}, kGold);
        s.Box({x, 0.15f, zc}, {0.07f, 0.065f, kDepth - 0.08f}, kGold);
    }
    s.Box({0, 0.02f, kDepth + 0.02f}, {0.08f, 0.1f, 0.03f}, kGold);  // the hasp over the lock
    return s;
}

// A leaf from its hinge at x = hinge to the doorway's middle at x = 0.
Shape Leaf(float hinge) {
    Shape s;
    // The box is centred halfway between the hinge and x = 0. At 0.58 wide against a 0.6 span, it
    // leaves a small gap at the doorway's middle.
    const float xc = hinge / 2;
    s.Box({xc, 0.9f, 0}, {0.58f, 1.8f, 0.08f}, kPlanks);
    for (float y : {0.35f, 1.45f}) s.Box({xc, y, 0}, {0.6f, 0.09f, 0.1f}, kIron);
    // For hinge -0.6 the handle sits at x = -0.09, near the inner edge, with one on each face at z
    // ±0.06.
    for (float z : {-0.06f, 0.06f}) s.Frustum({hinge * 0.15f, 0.9f, z}, 0.05f, 0.02f, 0.05f, 8, kIron, kIron);
    return s;
}

Shape Frame() {
    Shape s;
    // The posts span |x| 0.61 to 0.83, just outside the hinges at ±0.6, and rise 2.1. The lintel's
    // underside at 2.09 overlaps them slightly, leaving no seam.
    for (float x : {-0.72f, 0.72f}) s.Box({x, 1.05f, 0}, {0.22f, 2.1f, 0.3f}, kStone);
    s.Box({0, 2.2f, 0}, {1.9f, 0.22f, 0.34f}, kStone);
    return s;
}

}  // namespace

bool StoreChestAndDoorModels(MeshFile& objects, MCB& mcb) {
    return ChestBody().Store(*objects.Get(CHEST_BODY_MESH_ITEM), mcb) &&
           ChestLid().Store(*objects.Get(CHEST_LID_MESH_ITEM), mcb) &&
           Leaf(-0.6f).Store(*objects.Get(DOORB_LEAF_A_MESH_ITEM), mcb) &&
           Leaf(0.6f).Store(*objects.Get(DOORB_LEAF_B_MESH_ITEM), mcb) && Frame().Store(*objects.Get(DOORB_FRAME_MESH_ITEM), mcb);
}
