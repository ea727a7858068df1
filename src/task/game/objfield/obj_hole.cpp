/*
 * Runs a hole as two tasks sharing one HoleWork: a main task that answers the field's questions,
 * and a working task whose idle frame step counts frames and shows the mark. CreateHole builds
 * both, attaches the trigger sphere and the model, and returns the main handle. MsgGetFlags sent
 * to the main task is passed on to the idle task, which answers it. ReleaseParts kills the working
 * task before it frees the model and detaches the sphere.
 */
#include "task/game/objfield/obj_hole.h"

#include <cstdio>

#include "orvcore.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/game/objfield/field_label_run.h"
#include "task/game/objfield/field_two_task.h"
#include "task/game/task_effect.h"

namespace {

using HolePcb = FieldPcb<HoleWork>;

HoleWork* WorkOf(Handle self) { return FieldPairWorkOf<HoleWork, HolePcb>(self); }

void Idle(Handle, HoleWork& w) {
    // The counter rises on every frame, not only while the hero touches. A hero who steps in at
    // counter 41 sees the first mark at 60, set 0.5 above the sphere's centre.
    ++w.counter;
    ShowBySensor(w.pModel, w.sphere, SENSOR_FAR);
    if ((w.sphere.hitCategories.current & HIT_HERO_BODY) == 0 || w.counter % HOLE_MARK_PERIOD != 0) return;
    const Vector3 p = w.sphere.GetPosition();
    CreateMarkEffect(HOLE_MARK_TYPE, p.x, p.y + 0.5f, p.z);
}

const FieldStateSteps<HoleWork> kIdle = {nullptr, nullptr, &Idle};

}  // namespace

void HoleWork::ReleaseParts() {
    KillFieldWorkingTask(hIdle);
    FreeFieldSprite(pModel);
    if (sphere.pSpace != nullptr) sphere.Detach();
}

Handle CreateHole(float x, float y, float z, float yaw, const char* name, const char* parent, std::uint32_t) {
    Handle hMain, hIdle;
    HoleWork& w = CreateFieldTwoTask<HoleWork, HolePcb>(&HoleMainProc, &HoleIdleState, HOLE_IDLE_PRIORITY, &hMain, &hIdle);
    AttachFieldSphere(w.sphere, parent, HOLE_CATEGORY, hMain, {x, y, z}, HOLE_RADIUS);
    w.hIdle = hIdle;
    CopyFieldName(w.name, name);
    w.yaw = yaw;
    w.counter = 0;
    w.pModel = NewFieldModel(FIELD_MESH_FILE, HOLE_MESH_ITEM, FieldWorld(yaw, {x, y, z}), HOLE_MODEL_PRIORITY);
    return hMain;
}

Param HoleMainProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    // Create, destroy and frame need nothing from the main task, because the per-frame work
    // belongs to the idle task.
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY || type == TASKMSG_FRAME) return 0;
    if (type == MsgDelete.GetId()) {
        ReleaseGameObject<HoleWork, HolePcb>(self);
        return 0;
    }
    // Looked up only after MsgDelete, whose release deals with the work itself. Any later message
    // that finds no work gets the invalid answer.
    HoleWork* w = WorkOf(self);
    if (w == nullptr) return AnswerFieldInvalid();
    if (type == MsgSetVisible.GetId() || type == TASKMSG_NUMBER) return 0;
    if (type == MsgGetLabel.GetId()) {
        // The label is built in the work's own 50-byte buffer, so the returned pointer lives as
        // long as the hole. snprintf cuts a name that is too long.
        std::snprintf(w->label, sizeof w->label, "*%s", w->name);
        return MsgGetLabel.ToParam(w->label);
    }
    if (type == MsgGetFlags.GetId()) return PG::SendTaskMessage(w->hIdle, type, message.GetParam1(), self);
    if (type == MsgQueryString.GetId()) {
        IsFieldProperty(w->name, MsgQueryString.FromParam(message), nullptr);
        VM_STOP("0");  // a hole has no property
    }
    if (type == MsgSpell.GetId()) return AnswerFieldInvalid();
    Param reply = 0;
    if (AnswerFieldCommon(message, w->sphere, w->name, reply)) return reply;
    return AnswerFieldInvalid();
}

Param HoleIdleState(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    Param reply = 0;
    if (AnswerWorkingSteps<HoleWork, HolePcb>(self, message, kIdle, reply)) return reply;
    // During a triggered run the answer is 2; otherwise it is a value with only bit 31 set, which
    // is negative as a signed 32-bit number.
    if (message.GetType() == MsgGetFlags.GetId())
        return GetSystemCore().IsTriggeredRun() != 0 ? 2 : static_cast<Param>(static_cast<std::int32_t>(0x80000000u));
    return AnswerFieldInvalid();
}
