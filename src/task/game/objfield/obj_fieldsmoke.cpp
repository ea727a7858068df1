/*
 * Runs an invisible emitter task that counts frames and makes a dust effect at a fixed point each
 * time the count passes interval. It answers the usual object queries with fixed replies so
 * searches pass over it.
 */
#include "task/game/objfield/obj_fieldsmoke.h"

#include "task/game/task_effect.h"

Handle CreateFieldSmoke(float x, float y, float z, int interval) {
    Handle hTask;
    SmokeEmitterWork& w = CreateFieldObject<SmokeEmitterWork>(&SmokeEmitterState, FIELD_EFFECT_PRIORITY, &hTask);
    w.position = {x, y, z};
    w.counter = 0;
    w.interval = interval;
    return hTask;
}

Param SmokeEmitterState(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    if (type == MsgDelete.GetId()) {
        ReleaseGameObject<SmokeEmitterWork>(self);
        return 0;
    }
    if (type == MsgGetName.GetId()) return MsgGetName.ToParam("FieldSmoke");
    if (type == MsgGetLabel.GetId()) return MsgGetLabel.ToParam(nullptr);
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY || type == MsgIsName.GetId() || type == MsgHitTest.GetId() ||
        type == MsgLiftProbe.GetId() || type == MsgGetFlags.GetId() || type == MsgLift.GetId())
        return 0;
    if (type != TASKMSG_FRAME) return AnswerFieldInvalid();
    SmokeEmitterWork* w = FieldWorkOf<SmokeEmitterWork>(self);
    // With interval 30 the counter runs 1 to 31 and puffs on the 31st frame; an interval of 0 or
    // less puffs every frame.
    if (w != nullptr && ++w->counter > w->interval) {
        w->counter = 0;
        CreateDustEffect(w->position.x, w->position.y, w->position.z, 0.32f, 0, 0xFFFFFFFF, 128);
    }
    return 0;
}
