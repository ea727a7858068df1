/*
 * Wraps one mesh sprite of PG that draws the common sphere: `Create` takes and links the sprite,
 * each setter edits its draw record in place, and `Destroy` hands it back. The centre and radius
 * are kept in the struct, so the world matrix can be rebuilt whenever either of them changes.
 */
#include "task/game/common_model.h"

#include "common/report.h"
#include "system/resource/model_slots.h"
#include "typesafeprocess/p_system/pools.h"
#include "typesafeprocess/p_system/sprite_kinds.h"

void CommonModel::Create(float x, float y, float z, float scale) {
    pSprite = PG::NewSprite<MeshSprite>();
    if (pSprite == nullptr) VM_STOP("スプライトプールが空！");
    MeshDrawRec& rec = pSprite->rec;
    rec.hMesh = GetCommonMeshFile();
    rec.meshIndex = 0;
    rec.textureSlot = 0;
    rec.world.matrix = Matrix4::Identity();
    rec.colour = COMMONMODEL_COLOR;
    rec.alpha = COMMONMODEL_ALPHA;
    rec.attribute = COMMONMODEL_ATTRIBUTE;
    PG::LinkSprite(pSprite, COMMONMODEL_PRIORITY, 0);
    fScale = scale;
    SetTransform(Vector3{x, y, z});
}

void CommonModel::SetTransform(Vector3 position) {
    vPos = position;
    // The centre is stored even when there is no sprite; only the matrix write needs one.
    if (pSprite == nullptr) return;
    // S(2r) first, then T(centre): the unit-diameter sphere becomes one of radius r there.
    const float s = 2.0f * fScale;
    Matrix4 world = Matrix4::Identity();
    // For a radius of 0.8 the scale is 1.6, so the unit-diameter mesh ends 1.6 across; the
    // translation sits in the fourth row.
    world.m[0][0] = world.m[1][1] = world.m[2][2] = s;
    world.m[3][0] = vPos.x;
    world.m[3][1] = vPos.y;
    world.m[3][2] = vPos.z;
    pSprite->rec.world.matrix = world;
}

void CommonModel::SetScale(float s) {
    fScale = s;
    SetTransform(vPos);
}

void CommonModel::SetMode(int m) {
    if (pSprite == nullptr) return;
    std::uint32_t& attribute = pSprite->rec.attribute;
    attribute &= ~(COMMONMODEL_MODE1_BIT | COMMONMODEL_MODE2_BIT);
    // The two bits never stay set together: for example, mode 1 leaves 0x10 alone, and mode 0 or 2
    // leaves 0x400 alone.
    attribute |= m == 1 ? COMMONMODEL_MODE1_BIT : COMMONMODEL_MODE2_BIT;
}

void CommonModel::SetVisible(bool visible) {
    if (pSprite != nullptr) SetSpriteShown(pSprite->rec.attribute, visible);
}

void CommonModel::SetColor(std::uint32_t argb) {
    if (pSprite != nullptr) pSprite->rec.colour = argb;
}

void CommonModel::Destroy() {
    if (pSprite == nullptr) return;
    PG::UnlinkSprite(pSprite);
    PG::FreeSprite(pSprite);
    // Clearing the pointer makes a second `Destroy`, and any setter called afterwards, do nothing.
    pSprite = nullptr;
}
