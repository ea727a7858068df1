/*
 * Runs each sword as a PG task whose record lives in a control block: CreateSwordItem fills the
 * record, then SwordItemTaskProc routes each message to a small helper that works on it. A world
 * matrix from the hero moves the model and, through SwordBladePoint and MoveBlade, the blade
 * point, sphere and marker together. The swing messages switch the sphere's category, and each
 * frame SwordFrame tests the blade against the ground for sparks. MsgDelete tears everything down
 * in ReleaseSword, while the empty tasks take the same messages with no record at all.
 */
#include "task/game/task_equipitem.h"

#include "task/game/obj_itemshot.h"

#include "common/report.h"
#include "fieldsystem/fieldservice.h"
#include "system/resource/model_slots.h"
#include "system/sound/sound_calls.h"
#include "system/tools/geometry_vector.h"
#include "task/game/effect_spark.h"
#include "task/game/task_effect.h"
#include "task/game/game_run.h"
#include "task/game/sub_pchar.h"
#include "task/game/task_equipitem_parts.h"
#include "typesafeprocess/p_system/ccbclass.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"
#include "typesafeprocess/p_system/sprite_kinds.h"
#include "xgy/motion_matrix.h"

// These are the definitions behind the header's extern declarations; their ids are what
// SwordItemTaskProc and NoItemTaskProc compare message types against.
TypedMessage<const Vector3*, void> MsgSwingStart;
TypedMessage<void, void> MsgSwingEnd;

namespace {

using SwordCcb = CcbClass<SwordItemWork, PG>;
// The creator takes its record from this pool through CcbClass, so the record must fit one control
// block.
static_assert(CcbFits<SwordItemWork, PG>, "the sword's record fits a control block of PG");

constexpr float SPARK_SPREAD = 0.5f;
constexpr int SPARK_COUNT = 6, SPARK_LIFE = 10, SPARK_RED = 200, SPARK_GREEN = 200, SPARK_BLUE = 250;
constexpr float SWORD_SHOT_SPEED = 0.2f;

// Fetches the record from the task's control block; it is meaningful only for a task made by
// CreateSwordItem.
SwordItemWork& Sword(Handle self) { return *static_cast<SwordCcb*>(PG::GetTaskParam(self))->GetWork(self); }

// Keeps three copies of the blade point in step: the value MsgGetPosition hands out, the hit
// sphere's centre and the hidden marker.
void MoveBlade(SwordItemWork& work, const Vector3& point) {
    work.vBlade = point;
    work.sphere.SetPosition(point.x, point.y, point.z);
    work.marker.SetTransform(point);
}

// The frame: one burst of sparks when the swinging blade newly enters ground with S or W.
void SwordFrame(SwordItemWork& work) {
    // BeginFrame comes before any Set and Update after them, so IsNew below compares this frame's
    // latched bits with the earlier ones.
    work.hits.BeginFrame();
    if (work.swinging != 0 && s_pGameRun != nullptr) {
        const Vector3& p = work.vBlade;
        // The ground record is read right after this height query for the blade point, so the two
        // calls must keep this order.
        GetGroundHeight(p.x, p.y, p.z, s_pGameRun->GetSpaceSystem());
        const FieldData& ground = GetLastGroundData();
        if (p.y < ground.fHeight) {
            // W is tested before S, so ground carrying both letters latches only W.
            if (ground.attributes.Test(GROUND_BIT_W))
                work.hits.Set(STRIKE_W);
            else if (ground.attributes.Test(GROUND_BIT_S))
                work.hits.Set(STRIKE_S);
        }
    }
    work.hits.Update();
    // If both bits were new, S's sound would win; -1 means no new strike, so no sparks and no
    // sound.
    const int sound = work.hits.IsNew(STRIKE_S) != 0 ? SOUND_STRIKE_S : work.hits.IsNew(STRIKE_W) != 0 ? SOUND_STRIKE_W : -1;
    if (sound < 0) return;
    const Vector3& p = work.vBlade;
    CreateSparkBurst(p.x, p.y, p.z, SPARK_COUNT, SPARK_SPREAD, SPARK_LIFE, SPARK_RED, SPARK_GREEN, SPARK_BLUE, 1, 1);
    PlaySe(sound, 0);
}

void SwingStart(SwordItemWork& work, const Vector3& aim) {
    // Only sword 4 shoots. Example: blade at (0,0,0) aiming at (3,0,4) gives direction
    // (0.6,0,0.8), times 0.2 a velocity of (0.12,0,0.16).
    if (work.kind == 4) {
        PlaySe(SOUND_SWORD4_SHOT, 0);
        FireSwordShot(work.vBlade, Normalized(aim - work.vBlade) * SWORD_SHOT_SPEED);
    }
    work.swinging = 1;
    work.sphere.SetCategory(SWORD_CATEGORY_SWING);
}

void SwingEnd(SwordItemWork& work) {
    work.sphere.SetCategory(EQUIP_CATEGORY_IDLE);
    work.swinging = 0;
    // Clearing the swing bits also drops the strong flag that command 5 sets, so it lasts only
    // until the swing ends.
    work.sphere.dwAttribute &= ~SWORD_FLAG_SWING_BITS;
}

void SwordCommand(SwordItemWork& work, int n) {
    // Only commands 5 and 10 do anything; every other number is ignored.
    if (n == 5) work.sphere.dwAttribute |= SWORD_FLAG_STRONG;
    if (n == 10) PlaySe(work.kind == 3 ? SOUND_SWING_SWORD3 : SOUND_SWING, 0);
}

// The record lives inside the control block, so every use of work comes before Destroy; the sphere
// is detached only when AttachItemSphere found a run and gave it a space.
void ReleaseSword(Handle self) {
    SwordCcb* ccb = static_cast<SwordCcb*>(PG::GetTaskParam(self));
    SwordItemWork& work = *ccb->GetWork(self);
    work.marker.Destroy();
    PG::KillTask(self);
    FreeItemModel(work.pModel);
    if (work.sphere.pSpace != nullptr) work.sphere.Detach();
    SwordCcb::Destroy(ccb);
}

}  // namespace

Vector3 SwordBladePoint(int kind, const Matrix4& world) {
    // Example: sword 2 under a matrix that only translates by (1,2,3) gives (1,3,3); sword 3 gives
    // (1,2.2,3); any other kind gives (1,2.4,3).
    const float f = kind == 2 ? 1.0f : kind == 3 ? 0.2f : 0.4f;
    return TransformPointAffine({0.0f, f, 0.0f}, world);
}

void FireSwordShot(const Vector3& from, const Vector3& velocity) {
    CreateItemShot(0, from.x, from.y, from.z, velocity.x, velocity.y, velocity.z);
}

Handle CreateSwordItem(int kind) {
    SwordCcb* ccb = SwordCcb::Create();
    if (ccb == nullptr) VM_STOP("pCcb");
    const Handle hTask = PG::CreateTask(&SwordItemTaskProc, EQUIP_ITEM_PRIORITY, ccb);
    SwordItemWork& work = *ccb->GetWork(hTask);
    work.hTask = hTask;
    work.kind = kind;
    // kind % 5 picks the mesh, so kind 7 draws mesh 2, while the full kind still decides hiding
    // for 255 and the kind-specific branches.
    work.pModel = NewItemModel(kind, kind % 5, EQUIP_ITEM_LAYER);
    work.marker.Create(0.0f, 0.0f, 0.0f, SWORD_SPHERE_RADIUS);
    work.marker.SetColor(EQUIP_MARKER_COLOUR);
    work.marker.SetVisible(false);
    // The sphere starts idle at the origin until the first world matrix moves it; before a run it
    // stays unattached.
    AttachItemSphere(work.sphere, hTask, SWORD_SPHERE_RADIUS);
    if (kind == 3) work.sphere.dwAttribute |= SWORD3_FLAG;
    return hTask;
}

Param SwordItemTaskProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    // Create and destroy are answered before the record is fetched.
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY) return 0;
    SwordItemWork& work = Sword(self);
    if (type == TASKMSG_FRAME) {
        SwordFrame(work);
        return 0;
    }
    if (type == MsgDelete.GetId()) {
        ReleaseSword(self);
        return 0;
    }
    if (type == MsgSetWorldMatrix.GetId()) {
        const Matrix4& world = *MsgSetWorldMatrix.FromParam(message);
        if (work.pModel != nullptr) work.pModel->rec.world.matrix = world;
        MoveBlade(work, SwordBladePoint(work.kind, world));
        return 0;
    }
    if (type == MsgSetVisible.GetId()) {
        if (work.pModel != nullptr) SetSpriteShown(work.pModel->rec.attribute, MsgSetVisible.FromParam(message) != 0);
        return 0;
    }
    // The returned pointer points into the record and stays meaningful until MsgDelete destroys
    // the control block.
    if (type == MsgGetPosition.GetId()) return MsgGetPosition.ToParam(&work.vBlade);
    if (type == MsgHitTest.GetId()) {
        const HitTestParam* probe = MsgHitTest.FromParam(message);
        // A null probe counts as a miss.
        return MsgHitTest.ToParam(probe != nullptr && work.sphere.ContainsPoint(probe->x, probe->y, probe->z) ? 1 : 0);
    }
    if (type == MsgSwingStart.GetId()) {
        if (const Vector3* aim = MsgSwingStart.FromParam(message)) SwingStart(work, *aim);
        return 0;
    }
    if (type == MsgSwingEnd.GetId()) {
        SwingEnd(work);
        return 0;
    }
    if (type == TASKMSG_NUMBER) {
        SwordCommand(work, static_cast<int>(message.GetParam1()));
        return 0;
    }
    // Any other message, including MsgSetPosition, which the empty tasks accept, asserts and
    // answers -1.
    VM_ASSERT(!"Invalid State");
    return -1;
}

// The empty tasks have no control block, and all three share NoItemTaskProc.
Handle CreateNoSword() { return PG::CreateTask(&NoItemTaskProc, EQUIP_ITEM_PRIORITY, nullptr); }
Handle CreateNoShield() { return PG::CreateTask(&NoItemTaskProc, EQUIP_ITEM_PRIORITY, nullptr); }
Handle CreateNoMask() { return PG::CreateTask(&NoItemTaskProc, EQUIP_ITEM_PRIORITY, nullptr); }

Param NoItemTaskProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY || type == TASKMSG_FRAME) return 0;
    // MsgGetPosition and MsgHitTest are not in this list, so sending either to an empty task
    // reaches the assertion.
    if (type == MsgSetWorldMatrix.GetId() || type == MsgSetVisible.GetId() || type == MsgSetPosition.GetId() ||
        type == MsgSwingStart.GetId() || type == MsgSwingEnd.GetId() || type == TASKMSG_NUMBER)
        return 0;
    if (type == MsgDelete.GetId()) {
        PG::KillTask(self);
        return 0;
    }
    VM_ASSERT(!"Invalid State");
    return -1;
}
