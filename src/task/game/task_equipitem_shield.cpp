// The shields 0 to 4 and the masks.
#include "common/report.h"
#include "system/resource/model_slots.h"
#include "task/game/task_equipitem.h"
#include "task/game/task_equipitem_parts.h"
#include "typesafeprocess/p_system/ccbclass.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"
#include "typesafeprocess/p_system/sprite_kinds.h"

namespace {

using ShieldCcb = CcbClass<ShieldItemWork, PG>;
using MaskCcb = CcbClass<MaskItemWork, PG>;
// The creators take records from these pools through CcbClass, so each record must fit one control
// block.
static_assert(CcbFits<ShieldItemWork, PG>, "a shield's record fits a control block of PG");
static_assert(CcbFits<MaskItemWork, PG>, "a mask's record fits a control block of PG");

constexpr std::uint8_t OVERLAY_RENDER_MODE = 10;
constexpr std::uint32_t OVERLAY_ATTRIBUTE = 0x100000;
// Masks draw meshes 10 to 14 of slot 14, after the swords and shields.
constexpr int MASK_MESH_FIRST = 10;

// How a shield's model or overlay is drawn: render mode, attribute, intensity map, colour, alpha.
struct DrawLook {
    std::uint8_t renderMode;
    std::uint32_t attribute;
    // ApplyLook writes this value to the record's first extra byte.
    std::uint8_t masking;
    std::uint32_t colour;
    std::uint8_t alpha;
};
constexpr DrawLook PLAIN{EQUIP_RENDER_MODE, 0, 0, EQUIP_ITEM_COLOUR, 255};

enum class OverlayKind { None, Part, Mesh };
// One row per shield: the model mesh and its look, which overlay sprite to make (if any) and the
// mesh it copies, the overlay's look and layer, and the flags assigned to the sphere.
struct ShieldLook {
    int modelMesh;
    DrawLook model;
    OverlayKind overlay;
    int overlayMesh;
    DrawLook overlayLook;
    int overlayLayer;
    std::uint32_t sphereFlags;
};
constexpr DrawLook OVERLAY_SHINE{OVERLAY_RENDER_MODE, OVERLAY_ATTRIBUTE, 3, 0xFFFFFFFF, 0};
// Indexed by shield kind. Example: row 2 draws mesh 8 plain plus a mesh sprite over its own copy
// of mesh 8 at layer 11; only row 3 sets SHIELD3_FLAG.
constexpr ShieldLook kShields[5] = {
    {6, PLAIN, OverlayKind::None, 0, {}, 0, 0},
    {5, PLAIN, OverlayKind::Part, 5, {OVERLAY_RENDER_MODE, OVERLAY_ATTRIBUTE, 10, 0xC8FFFFFF, 255}, 23, 0},
    {8, PLAIN, OverlayKind::Mesh, 8, {OVERLAY_RENDER_MODE, OVERLAY_ATTRIBUTE, 1, 0xC8FFFFFF, 255}, 11, 0},
    {7, {OVERLAY_RENDER_MODE, OVERLAY_ATTRIBUTE, 0, 0xFFFFFFFF, 255}, OverlayKind::Part, 5, OVERLAY_SHINE, 11,
     SHIELD3_FLAG},
    {9, {OVERLAY_RENDER_MODE, OVERLAY_ATTRIBUTE, 3, 0xFFFFFFFF, 255}, OverlayKind::Part, 5, OVERLAY_SHINE, 11, 0},
};

// One template serves both MeshDrawRec and MeshPartDrawRec, which share these field names; it
// replaces the whole attribute instead of OR-ing bits into it.
template <class Rec>
void ApplyLook(Rec& rec, const DrawLook& look) {
    rec.textureSlot = look.renderMode;
    rec.attribute = look.attribute;
    rec.extra[0] = look.masking;
    rec.colour = look.colour;
    rec.alpha = look.alpha;
}

Matrix4 Translation(const Vector3& p) {
    Matrix4 m = Matrix4::Identity();
    // The translation sits in row 3, so p = (1,2,3) gives a last row of (1,2,3,1) under an
    // identity rotation.
    m.m[3][0] = p.x;
    m.m[3][1] = p.y;
    m.m[3][2] = p.z;
    return m;
}

void CreateOverlay(ShieldItemWork& work, const ShieldLook& look) {
    if (look.overlay == OverlayKind::None) return;
    // Both overlay kinds draw from a private copy of the mesh, made even when the slot lacks it;
    // ReleaseShield releases it.
    work.hCopy = CopyItemMesh(look.overlayMesh);
    if (look.overlay == OverlayKind::Mesh) {
        work.pOverlay = PG::NewSprite<MeshSprite>();
        VM_VERIFY(work.pOverlay);
        MeshDrawRec& rec = work.pOverlay->rec;
        rec.hMesh = work.hCopy;
        rec.world.matrix = Matrix4::Identity();
        ApplyLook(rec, look.overlayLook);
        // As in NewItemModel, the overlay stays unlinked when slot 14 lacks its mesh.
        if (HasEquipItem(look.overlayMesh)) PG::LinkSprite(work.pOverlay, look.overlayLayer, 0);
        return;
    }
    work.pPart = PG::NewSprite<MeshPartSprite>();
    VM_VERIFY(work.pPart);
    MeshPartDrawRec& rec = work.pPart->rec;
    rec.hMesh = work.hCopy;
    // Only the part overlay takes the material set of slot 14.
    rec.hMaterialSet = GetResMaterialSet(EQUIP_MATERIAL_SLOT);
    rec.world.matrix = Matrix4::Identity();
    ApplyLook(rec, look.overlayLook);
    if (HasEquipItem(look.overlayMesh)) PG::LinkSprite(work.pPart, look.overlayLayer, 0);
}

Handle CreateShield(int kind) {
    ShieldCcb* ccb = ShieldCcb::Create();
    if (ccb == nullptr) VM_STOP("pCcb");
    const Handle hTask = PG::CreateTask(&ShieldItemTaskProc, EQUIP_ITEM_PRIORITY, ccb);
    ShieldItemWork& work = *ccb->GetWork(hTask);
    // kind indexes the five-row table directly; CreateShieldItemOf keeps its callers within 0 to
    // 4.
    const ShieldLook& look = kShields[kind];
    work.hTask = hTask;
    work.kind = kind;
    work.pModel = NewItemModel(kind, look.modelMesh, EQUIP_ITEM_LAYER);
    // This overwrites the render mode, attribute, colour and alpha that NewItemModel set with the
    // row's model look.
    ApplyLook(work.pModel->rec, look.model);
    // Only shield 0 gets a marker, and only its marker is moved and recoloured later.
    if (kind == 0) {
        work.marker.Create(0.0f, 0.0f, 0.0f, SHIELD_SPHERE_RADIUS);
        work.marker.SetColor(EQUIP_MARKER_COLOUR);
        work.marker.SetVisible(false);
    }
    CreateOverlay(work, look);
    AttachItemSphere(work.sphere, hTask, SHIELD_SPHERE_RADIUS);
    // The flags are assigned, not OR-ed, after attaching, so the sphere's attribute is exactly the
    // row's flags.
    work.sphere.dwAttribute = look.sphereFlags;
    return hTask;
}

// Same order as the sword: everything that reads work comes before the control block is destroyed,
// and the free helpers skip whichever overlay pointer is null.
void ReleaseShield(Handle self) {
    ShieldCcb* ccb = static_cast<ShieldCcb*>(PG::GetTaskParam(self));
    ShieldItemWork& work = *ccb->GetWork(self);
    work.marker.Destroy();
    PG::KillTask(self);
    FreeItemModel(work.pModel);
    FreeItemModel(work.pOverlay);
    FreeItemPart(work.pPart);
    ReleaseItemMesh(work.hCopy);
    if (work.sphere.pSpace != nullptr) work.sphere.Detach();
    ShieldCcb::Destroy(ccb);
}

void SetOverlayWorld(ShieldItemWork& work, const Matrix4& world) {
    if (work.pOverlay != nullptr) work.pOverlay->rec.world.matrix = world;
    if (work.pPart != nullptr) work.pPart->rec.world.matrix = world;
}

void Guard(ShieldItemWork& work, int n) {
    // Other numbers are ignored. Example: 1 turns the sphere into a guard and shield 0's marker
    // into the guard colour, and 0 restores both.
    if (n != 0 && n != 1) return;
    if (work.sphere.pSpace != nullptr) work.sphere.SetCategory(n == 1 ? SHIELD_CATEGORY_GUARD : EQUIP_CATEGORY_IDLE);
    if (work.kind == 0) work.marker.SetColor(n == 1 ? SHIELD_GUARD_MARKER_COLOUR : EQUIP_MARKER_COLOUR);
}

}  // namespace

Handle CreateShieldItem() { return CreateShield(0); }
Handle CreateShieldItem1() { return CreateShield(1); }
Handle CreateShieldItem2() { return CreateShield(2); }
Handle CreateShieldItem3() { return CreateShield(3); }
Handle CreateShieldItem4() { return CreateShield(4); }

Handle CreateShieldItemOf(int index) {
    static Handle (*const kCreators[5])() = {&CreateShieldItem, &CreateShieldItem1, &CreateShieldItem2,
                                            &CreateShieldItem3, &CreateShieldItem4};
    // Example: 3 calls CreateShieldItem3, while -1 or 5 makes an empty shield task instead.
    return index >= 0 && index < 5 ? kCreators[index]() : CreateNoShield();
}

Param ShieldItemTaskProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    // The shield does no per-frame work.
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY || type == TASKMSG_FRAME) return 0;
    ShieldItemWork& work = *static_cast<ShieldCcb*>(PG::GetTaskParam(self))->GetWork(self);
    if (type == MsgDelete.GetId()) {
        ReleaseShield(self);
        return 0;
    }
    if (type == MsgSetWorldMatrix.GetId()) {
        const Matrix4& world = *MsgSetWorldMatrix.FromParam(message);
        work.pModel->rec.world.matrix = world;
        SetOverlayWorld(work, world);
        // The sphere and marker follow only the matrix's translation, while the model and overlays
        // take the whole matrix.
        const Vector3 centre{world.m[3][0], world.m[3][1], world.m[3][2]};
        work.sphere.SetPosition(centre.x, centre.y, centre.z);
        if (work.kind == 0) work.marker.SetTransform(centre);
        return 0;
    }
    if (type == MsgSetPosition.GetId()) {
        // Only the model moves; the overlays, sphere and marker keep their last world position.
        if (const Vector3* p = MsgSetPosition.FromParam(message)) work.pModel->rec.world.matrix = Translation(*p);
        return 0;
    }
    if (type == MsgSetVisible.GetId()) {
        const bool shown = MsgSetVisible.FromParam(message) != 0;
        SetSpriteShown(work.pModel->rec.attribute, shown);
        if (work.pOverlay != nullptr) SetSpriteShown(work.pOverlay->rec.attribute, shown);
        // Visibility reaches the model and whichever overlay exists.
        if (work.pPart != nullptr) SetSpriteShown(work.pPart->rec.attribute, shown);
        return 0;
    }
    if (type == TASKMSG_NUMBER) {
        Guard(work, static_cast<int>(message.GetParam1()));
        return 0;
    }
    VM_ASSERT(!"Invalid State");
    return -1;
}

Handle CreateMaskItem(int kind) {
    MaskCcb* ccb = MaskCcb::Create();
    if (ccb == nullptr) VM_STOP("pCcb");
    const Handle hTask = PG::CreateTask(&MaskItemTaskProc, EQUIP_ITEM_PRIORITY, ccb);
    MaskItemWork& work = *ccb->GetWork(hTask);
    work.hTask = hTask;
    // Example: kind 7 draws mesh 12, and kind 255 draws mesh 10 but NewItemModel hides it.
    work.pModel = NewItemModel(kind, kind % 5 + MASK_MESH_FIRST, MASK_ITEM_LAYER);
    return hTask;
}

Param MaskItemTaskProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY || type == TASKMSG_FRAME) return 0;
    MaskCcb* ccb = static_cast<MaskCcb*>(PG::GetTaskParam(self));
    MaskItemWork& work = *ccb->GetWork(self);
    // As for the sword, the control block is destroyed last, after the model it holds is freed.
    if (type == MsgDelete.GetId()) {
        PG::KillTask(self);
        FreeItemModel(work.pModel);
        MaskCcb::Destroy(ccb);
        return 0;
    }
    if (type == MsgSetWorldMatrix.GetId()) {
        work.pModel->rec.world.matrix = *MsgSetWorldMatrix.FromParam(message);
        return 0;
    }
    if (type == MsgSetPosition.GetId()) {
        if (const Vector3* p = MsgSetPosition.FromParam(message)) work.pModel->rec.world.matrix = Translation(*p);
        return 0;
    }
    if (type == MsgSetVisible.GetId()) {
        SetSpriteShown(work.pModel->rec.attribute, MsgSetVisible.FromParam(message) != 0);
        return 0;
    }
    if (type == MsgGetPosition.GetId()) {
        const Matrix4& m = work.pModel->rec.world.matrix;
        // The translation is copied into the record so the returned pointer outlives this call.
        work.vPos = {m.m[3][0], m.m[3][1], m.m[3][2]};
        return MsgGetPosition.ToParam(&work.vPos);
    }
    // Commands are accepted and ignored.
    if (type == TASKMSG_NUMBER) return 0;
    VM_ASSERT(!"Invalid State");
    return -1;
}
