/*
 * Drives a floor switch as one task whose process moves through up, pressing, down, held and
 * rising. The up frame watches the sphere for a presser and starts pressing. Pressing lowers the
 * button, and leaving that state plays the sound, runs the ON label and throws sparks. Type 1 then
 * waits in held until nothing presses, rises back, and runs OFF as it leaves rising; every other
 * type stays down. Every state answers through Answer, which adds the label and refuses lock-on
 * and position questions.
 */
#include "task/game/objfield/obj_mechanism.h"

#include <algorithm>

#include "system/sound/sound_calls.h"
#include "task/game/effect_spark.h"
#include "task/game/task_effect.h"
#include "task/game/objfield/switch_label.h"
#include "xgy/motion_matrix.h"

void MechanismWork::ReleaseBeforeLeave() {
    FreeFieldSprite(pButton);
    FreeFieldSprite(pBase);
    if (sphere.pSpace != nullptr) sphere.Detach();
}

namespace {

// One label buffer is shared by every switch, so a returned label is only good until another
// switch is asked for its label.
char s_szLabel[FIELD_LABEL_SZ];

// True while the sphere's hit categories show any of categories 0 to 2 (mask 0x7).
bool Pressed(const MechanismWork& w) { return w.sphere.hitCategories.IsOn(MECHANISM_PRESSERS) != 0; }


// The moving button: the scale, then the position lowered by offset × scale (no rotation).
void PlaceButton(MechanismWork& w) {
    if (w.pButton == nullptr) return;
    const Vector3 p = w.sphere.GetPosition();
    TransformMatrix t;
    t.SetIdentity();
    t.Scale(w.scale, w.scale, w.scale);
    // The offset is scaled like the model. A type-3 switch (scale 2) at offset -0.1 puts the
    // button 0.2 below the sphere's centre.
    t.Translate(p.x, p.y + w.offset * w.scale, p.z);
    w.pButton->rec.world.matrix = t.m;
}

Param Answer(Handle self, const FieldStateSteps<MechanismWork>& steps) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    // MsgDelete is handled before the work is looked up, so the release runs first. The shared
    // steps then take create, leave and frame, and what is left falls to the label, the refusals
    // and the common answers.
    if (type == MsgDelete.GetId()) {
        ReleaseGameObject<MechanismWork>(self);
        return 0;
    }
    Param reply = 0;
    if (AnswerFieldSteps<MechanismWork>(self, message, steps, reply)) return reply;
    MechanismWork* w = FieldWorkOf<MechanismWork>(self);
    if (type == MsgGetLabel.GetId()) return MsgGetLabel.ToParam(FieldLabelIn(s_szLabel, w->name));
    // Lock-on and position questions get the invalid answer, so a switch gives no position here.
    if (type == MsgLockOn.GetId() || type == MsgGetPosition.GetId()) return AnswerFieldInvalid();
    if (AnswerFieldCommon(message, w->sphere, w->name, reply)) return reply;
    return AnswerFieldInvalid();
}

void Up(Handle self, MechanismWork& w) {
    ShowBySensor(w.pBase, w.sphere, SENSOR_MIDDLE);
    ShowBySensor(w.pButton, w.sphere, SENSOR_MIDDLE);
    if (!Pressed(w)) return;
    // Types 0, 1 and 3 start pressing on any presser. A plate starts only on a new touch carrying
    // attribute 0x2; a presser that arrives without it only plays the thud.
    if (w.type != MECHANISM_TYPE_PLATE || w.sphere.hitAttributes.IsNew(MECHANISM_PLATE_BIT) != 0) {
        PG::ChangeTaskProcess(self, &MechanismPressingState);
    } else if (w.sphere.hitCategories.IsNew(MECHANISM_PRESSERS) != 0) {
        PlaySe(MECHANISM_THUD_SOUND, 0);
    }
}

void Pressing(Handle self, MechanismWork& w) {
    // From the up offset of 0, one step of 0.1 reaches -0.1 at once, so pressing lasts a single
    // frame. max keeps the offset from going below the down position.
    w.offset = std::max(w.offset - MECHANISM_PRESS_STEP, MECHANISM_DOWN);
    PlaceButton(w);
    if (w.offset != MECHANISM_DOWN) return;
    // Only type 1 goes on to held and can come back up. The down state has no steps, so the other
    // types stay pressed.
    PG::ChangeTaskProcess(self, w.type == MECHANISM_TYPE_SPRING ? &MechanismHeldState : &MechanismDownState);
}
// Runs as the pressing state is left, after the button has bottomed out, so ON runs once per
// press. A null button skips everything.
void LeavePressing(MechanismWork& w) {
    if (w.pButton == nullptr) return;
    PlaySe(MECHANISM_SOUND, 0);
    RunSwitchLabel(w.name, SWITCH_LABEL_ON);
    const Vector3 p = w.sphere.GetPosition();
    CreateHitFlashEffect(p.x, p.y, p.z);
    CreateSparkBurst(p.x, p.y, p.z, MECHANISM_SPARKS, SWITCH_SPARK_SPREAD, SWITCH_SPARK_LIFE, 255, 255, 255, 0, 0);
}

void Held(Handle self, MechanismWork& w) {
    if (!Pressed(w)) PG::ChangeTaskProcess(self, &MechanismRisingState);
}

void Rising(Handle self, MechanismWork& w) {
    // min clamps the float sum at exactly 0, so the equality test ends the rise even when the 0.01
    // steps do not add up to 0 exactly.
    w.offset = std::min(w.offset + MECHANISM_RISE_STEP, 0.0f);
    PlaceButton(w);
    if (w.offset == 0.0f) PG::ChangeTaskProcess(self, &MechanismUpState);
}
void LeaveRising(MechanismWork& w) {
    // Rising is reached only from held, which only type 1 enters, so this plays the sound and runs
    // OFF once per release.
    if (w.pButton == nullptr) return;
    PlaySe(MECHANISM_SOUND, 0);
    if (w.type == MECHANISM_TYPE_SPRING) RunSwitchLabel(w.name, SWITCH_LABEL_OFF);
}

}  // namespace

Handle CreateMechanism(const char* name, float x, float y, float z, float yaw, int type, const char* parent) {
    Handle hTask;
    MechanismWork& w = CreateFieldObject<MechanismWork>(&MechanismUpState, MECHANISM_PRIORITY, &hTask);
    AttachFieldSphere(w.sphere, parent, MECHANISM_CATEGORY, hTask, {x, y, z}, MECHANISM_RADIUS);
    // The scale is 2 only for type 3. It drives both the drawn world and PlaceButton's offset,
    // while the sphere keeps radius 0.25.
    w.scale = type == MECHANISM_TYPE_LARGE ? 2.0f : 1.0f;
    w.yaw = yaw;
    const Matrix4 world = SwitchWorld(w.scale, w.yaw, {x, y, z});
    if (type == MECHANISM_TYPE_PLATE) {
        w.pButton = NewFieldModel(FIELD_MESH_FILE, MECHANISM_PLATE_ITEM, world);
        MeshDrawRec& plate = w.pButton->rec;
        plate.textureSlot = MECHANISM_PLATE_TEXTURE_SLOT;
        plate.attribute = MECHANISM_PLATE_ATTRIBUTE;
        plate.atlasCell = MECHANISM_PLATE_CELL;
        plate.colour = 0xFFFFFFFF;
        plate.alpha = 255;  // opaque: the drawing pass multiplies the alpha into the colour
    } else {
        w.pButton = NewFieldModel(FIELD_MESH_FILE, MECHANISM_BUTTON_ITEM, world);
    }
    w.pBase = NewFieldModel(FIELD_MESH_FILE, MECHANISM_BASE_ITEM, world);
    CopyFieldName(w.name, name);
    w.type = type;
    // Offset 0 is the up position, the top that rising clamps to.
    w.offset = 0.0f;
    return hTask;
}

Param MechanismUpState(Handle self) { return Answer(self, {nullptr, nullptr, &Up}); }
Param MechanismPressingState(Handle self) { return Answer(self, {nullptr, &LeavePressing, &Pressing}); }
Param MechanismDownState(Handle self) { return Answer(self, {}); }
Param MechanismHeldState(Handle self) { return Answer(self, {nullptr, nullptr, &Held}); }
Param MechanismRisingState(Handle self) { return Answer(self, {nullptr, &LeaveRising, &Rising}); }
