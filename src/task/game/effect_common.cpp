/*
 * Holds the helpers that effect tasks share: the room test for decorations, the linking and
 * freeing of PG sprites, the building of billboards and world matrices, and the clock step that
 * snaps float sums onto whole numbers.
 */
#include "task/game/effect_common.h"

#include <cmath>
#include <numbers>

#include "xgy/motion_matrix.h"

bool RoomForDecoration() {
    // Both pools must have 44 free; if either falls short, the decoration is refused.
    return PG::GetTaskFreeCount() >= DECORATION_FREE_RESERVE && PG::GetCcbFreeCount() >= DECORATION_FREE_RESERVE;
}

void LinkEffectSprite(Sprite* sprite, int priority) { PG::LinkSprite(sprite, priority, 0); }

void FreeEffectSpriteSlot(Sprite* sprite) {
    if (sprite == nullptr) return;
    PG::UnlinkSprite(sprite);
    PG::FreeSprite(sprite);
}

BillboardSprite* NewEffectBillboard(const EffectBillboardDesc& desc, const Matrix4& world) {
    BillboardSprite* sprite = NewEffectSprite<BillboardSprite>();
    sprite->rec.world.matrix = world;
    SetSprite3DImageRec(sprite, desc.image);
    sprite->rec.colour = desc.colour;
    sprite->rec.alpha = desc.alpha;
    sprite->rec.attribute = desc.attribute;
    sprite->rec.axisMask = desc.axisMask;
    LinkEffectSprite(sprite, desc.priority);
    return sprite;
}

Matrix4 EffectWorld(float scale, Vector3 p) {
    TransformMatrix t;
    t.Scale(scale, scale, scale);
    t.Translate(p.x, p.y, p.z);
    return t.m;
}

Matrix4 FlatEffectWorld(float scale, float yaw, Vector3 p) {
    TransformMatrix t;
    t.Scale(scale, scale, scale);
    t.RotateZXY(std::numbers::pi_v<float> / 2.0f, yaw, 0.0f);
    t.Translate(p.x, p.y, p.z);
    return t.m;
}

float AddStep(float value, float step) {
    const float sum = value + step;
    const float whole = std::nearbyint(sum);
    // With 1/30 steps, a sum of 0.99998 lies within 1/10000 of 1 and becomes exactly 1.0, while a
    // sum of 0.5 is far from any whole number and stays as it is.
    return std::fabs(sum - whole) < 1e-4f ? whole : sum;
}

Param AnswerUnknownEffectMessage() {
    VM_ASSERT(!"Invalid State");
    return -1;
}
