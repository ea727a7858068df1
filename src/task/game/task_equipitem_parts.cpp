/*
 * Provides the builders the equipment tasks share: sprites on the meshes of slot 14, private
 * one-item mesh copies, and the hit sphere. Each builder first checks that the slot holds the
 * requested mesh. A missing resource therefore yields an unlinked sprite or an empty copy instead
 * of a stop.
 */
#include "task/game/task_equipitem_parts.h"

#include "common/report.h"
#include "spacesystem/spaceentry.h"
#include "system/resource/model_slots.h"
#include "task/game/game_run.h"
#include "task/game/sub_pchar.h"
#include "task/game/task_equipitem.h"
#include "typesafeprocess/p_system/pools.h"
#include "typesafeprocess/p_system/sprite_kinds.h"
#include "xgy/xgy_resources.h"

namespace {
// Null when the slot's handle is null or no longer valid.
MeshFile* EquipMeshFile() {
    const MeshFileServiceP0::ResourceHandle h = GetResMeshFile(EQUIP_MESH_SLOT);
    return !h.IsNull() && MeshFileServiceP0::IsValid(h) ? MeshFileServiceP0::GetData(h) : nullptr;
}
}  // namespace

bool HasEquipItem(int item) {
    MeshFile* file = EquipMeshFile();
    // Example: a file of 15 meshes accepts items 0 to 14, while 15 or -1 gives false, as does a
    // missing file.
    return file != nullptr && item >= 0 && item < file->GetNum();
}

MeshSprite* NewItemModel(int kind, int item, int layer) {
    MeshSprite* sprite = PG::NewSprite<MeshSprite>();
    VM_VERIFY(sprite);
    MeshDrawRec& rec = sprite->rec;
    rec.hMesh = GetResMeshFile(EQUIP_MESH_SLOT);
    // The item number is narrowed to 8 bits here.
    rec.meshIndex = static_cast<std::uint8_t>(item);
    rec.textureSlot = EQUIP_RENDER_MODE;
    rec.world.matrix = Matrix4::Identity();
    rec.colour = EQUIP_ITEM_COLOUR;
    rec.alpha = 255;
    rec.attribute = kind == EQUIP_KIND_NONE ? ATR_HIDE : 0;
    if (HasEquipItem(item)) PG::LinkSprite(sprite, layer, 0);  // without its mesh it is not drawn
    return sprite;
}

void FreeItemModel(MeshSprite*& sprite) {
    // The pointer is taken by reference and nulled afterwards, so a second call does nothing.
    if (sprite == nullptr) return;
    if (sprite->IsLinked()) PG::UnlinkSprite(sprite);
    PG::FreeSprite(sprite);
    sprite = nullptr;
}

void FreeItemPart(MeshPartSprite*& sprite) {
    if (sprite == nullptr) return;
    if (sprite->IsLinked()) PG::UnlinkSprite(sprite);
    PG::FreeSprite(sprite);
    sprite = nullptr;
}

MeshFileServicePG::ResourceHandle CopyItemMesh(int item) {
    const MeshFileServicePG::ResourceHandle hMesh = MeshFileServicePG::Create();
    // The handle is created either way, so the caller must always release it.
    if (!HasEquipItem(item)) return hMesh;  // nothing to copy: nothing is drawn
    MeshFile* source = EquipMeshFile();
    // The mesh is copied only when exactly one item was allocated.
    if (MeshFileServicePG::Allocate(hMesh, 1) == 1)
        CopyMeshItem(*MeshFileServicePG::GetData(hMesh)->Get(0), *source->Get(item), *PG::GetMcb());
    return hMesh;
}

void ReleaseItemMesh(MeshFileServicePG::ResourceHandle& hMesh) {
    if (!hMesh.IsNull()) MeshFileServicePG::Release(hMesh);
    hMesh = MeshFileServicePG::ResourceHandle();
}

void AttachItemSphere(SpaceEntry& sphere, Handle hOwner, float radius) {
    // Before a run nothing is attached, so release code tests the sphere's space before detaching
    // it.
    if (s_pGameRun == nullptr) return;
    sphere.Attach(s_pGameRun->GetSpaceSystem().GetRoot(), EQUIP_CATEGORY_IDLE, hOwner, 0.0f, 0.0f, 0.0f, radius);
}
