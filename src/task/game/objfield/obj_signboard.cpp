/*
 * Runs a signboard as one task state that answers field messages in order. The shared step table
 * comes first, and its frame shows or hides the model by the middle sensor. Hit tests use the
 * sphere with a separate probe radius, and the sign can be examined only when the given direction
 * passes the front test against its stored yaw. Spells and anything the common handler does not
 * take get the invalid answer.
 */
#include "task/game/objfield/obj_signboard.h"

#include "system/spellcasting/spellcastingsystem.h"
#include "task/game/objfield/field_front.h"

void SignboardWork::ReleaseParts() {
    FreeFieldSprite(pModel);
    if (sphere.pSpace != nullptr) sphere.Detach();
}

namespace {

char s_szLabel[FIELD_LABEL_SZ];  // shared by all signboards, valid until the next query

void Frame(Handle, SignboardWork& w) { ShowBySensor(w.pModel, w.sphere, SENSOR_MIDDLE); }

const FieldStateSteps<SignboardWork> kSteps = {nullptr, nullptr, &Frame};

}  // namespace

Handle CreateSignboard(const char* name, float x, float y, float z, float yaw, const char* parent) {
    Handle hTask;
    SignboardWork& w = CreateFieldObject<SignboardWork>(&SignboardState, SIGNBOARD_PRIORITY, &hTask);
    AttachFieldSphere(w.sphere, parent, SIGNBOARD_CATEGORY, hTask, {x, y, z}, SIGNBOARD_RADIUS);
    w.pModel = NewFieldModel(FIELD_MESH_FILE, SIGNBOARD_MESH_ITEM, FieldWorld(yaw, {x, y, z}));
    CopyFieldName(w.name, name);
    w.yaw = yaw;
    return hTask;
}

Param SignboardState(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    Param reply = 0;
    // The step table is tried before anything else, so a message it takes never reaches the
    // answers below.
    if (AnswerFieldSteps<SignboardWork>(self, message, kSteps, reply)) return reply;
    SignboardWork& w = *FieldWorkOf<SignboardWork>(self);
    if (type == MsgHitTest.GetId())
        return FieldExamineHitTest(w.sphere, MsgHitTest.FromParam(message), SIGNBOARD_RADIUS, SIGNBOARD_PROBE_RADIUS);
    if (type == MsgGetLabel.GetId()) return MsgGetLabel.ToParam(FieldLabelIn(s_szLabel, w.name));
    if (type == MsgCanExamine.GetId()) {
        const Vector3* d = MsgCanExamine.FromParam(message);
        // A null direction is answered with 0, meaning the sign cannot be examined.
        return d != nullptr ? FieldFrontTest(w.yaw, *d) : 0;
    }
    if (type == MsgSpell.GetId()) return AnswerFieldInvalid();
    if (AnswerFieldCommon(message, w.sphere, w.name, reply)) return reply;
    return AnswerFieldInvalid();
}
