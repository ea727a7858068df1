/*
 * Tints a mesh or mesh-part sprite while its owner's hit attributes carry the flag of the camera's
 * first sphere, and otherwise turns it back to vertex colour. The template helpers work on any
 * record with attribute, colour and alpha; the four public overloads only add the null check.
 */
#include "task/game/area_tint.h"

#include "spacesystem/spaceentry.h"
#include "task/game/camwork/camera_object.h"
#include "typesafeprocess/p_system/sprite_kinds.h"

namespace {

constexpr std::uint32_t NEAR_CAMERA_BIT = kCameraSpheres[0].dwFlag;
static_assert(NEAR_CAMERA_BIT == 0x100000, "the mark of the camera's sphere of radius 0.8");

template <class Rec>
void Clear(Rec& rec) {
    rec.attribute = (rec.attribute & ~ATR_ENABLE_COLOR) | ATR_ENABLE_VERTEXCOLOR;
}

template <class Rec>
void Apply(const SpaceEntry& owner, Rec& rec) {
    // The bit is tested on every call, so the tint lasts only as long as the flag stays set.
    if (owner.hitAttributes.IsOn(NEAR_CAMERA_BIT) == 0) {
        Clear(rec);
        return;
    }
    rec.colour = AREA_TINT_COLOUR;
    rec.alpha = AREA_TINT_ALPHA;
    rec.attribute = (rec.attribute | ATR_ENABLE_COLOR) & ~ATR_ENABLE_VERTEXCOLOR;
}

}  // namespace

void ApplyAreaTint(const SpaceEntry& owner, MeshSprite* model) {
    if (model != nullptr) Apply(owner, model->rec);
}
void ApplyAreaTint(const SpaceEntry& owner, MeshPartSprite* model) {
    if (model != nullptr) Apply(owner, model->rec);
}
void ClearAreaTint(MeshSprite* model) {
    if (model != nullptr) Clear(model->rec);
}
void ClearAreaTint(MeshPartSprite* model) {
    if (model != nullptr) Clear(model->rec);
}
