/*
 * The crater's three states share one answer routine. Its enter step resets the counter, so each
 * state counts from zero. Idle sparks on strikes and, while the middle sensor touches the crater,
 * puffs and then turns to spray or erupt. Spray fires a ring of shots every 8 frames and returns
 * to idle after 60. Erupt fires once and returns at once.
 */
#include "task/game/objfield/obj_crater.h"

#include "orvcore_random.h"
#include "system/sound/sound_calls.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/game/effect_spark.h"
#include "task/game/task_effect.h"
#include "task/game/task_mt.h"

void CraterWork::ReleaseParts() {
    FreeFieldSprite(pModel);
    if (sphere.pSpace != nullptr) sphere.Detach();
}

namespace {

enum class Kind { Idle, Spray, Erupt };

void ResetCounter(CraterWork& w) { w.counter = 0; }

// Shared steps come first, then name and label queries, which answer nothing, and the position.
// Only idle answers flags and hit tests. The two active states refuse hit tests and script
// numbers, spray also answers spells, and everything else is invalid.
Param Answer(Handle self, Kind kind, void (*frame)(Handle, CraterWork&)) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    Param reply = 0;
    if (AnswerFieldSteps<CraterWork>(self, message, {&ResetCounter, nullptr, frame}, reply)) return reply;
    CraterWork* w = FieldWorkOf<CraterWork>(self);
    if (type == MsgIsName.GetId()) return 0;
    if (type == MsgGetName.GetId()) return MsgGetName.ToParam(nullptr);
    if (type == MsgGetLabel.GetId()) return MsgGetLabel.ToParam(nullptr);
    if (type == MsgGetPosition.GetId()) return MsgGetPosition.ToParam(FieldPositionReply(w->sphere));
    if (kind == Kind::Idle) {
        if (type == MsgGetFlags.GetId() || type == MsgSpell.GetId()) return 0;
        if (type == MsgHitTest.GetId()) {
            const HitTestParam* p = MsgHitTest.FromParam(message);
            // A missing hit-test parameter counts as a miss.
            return p != nullptr && w->sphere.ContainsPoint(p->x, p->y, p->z) ? 1 : 0;
        }
    } else {
        if (type == MsgHitTest.GetId() || type == TASKMSG_NUMBER) return 0;
        if (kind == Kind::Spray && type == MsgSpell.GetId()) return 0;
    }
    return AnswerFieldInvalid();
}

void Idle(Handle self, CraterWork& w) {
    ++w.counter;
    ShowBySensor(w.pModel, w.sphere, SENSOR_MIDDLE);
    const Vector3 p = w.sphere.GetPosition();
    // The counter has already grown, so a strike costs no time toward the eruption.
    if (w.sphere.hitCategories.IsNew(HIT_ATTACK_OR_BLAST) != 0) {
        CreateSparkBurst(p.x, p.y + 0.5f, p.z, 12, 1.0f, 10, 200, 200, 250, 1, 0);
        PlaySe(CRATER_STRIKE_SOUND, 0);
        return;
    }
    // Out of view the counter keeps growing. A crater that comes back into view after 90 frames
    // therefore erupts on its first frame in view.
    if (w.sphere.hitAttributes.IsOn(SENSOR_MIDDLE) == 0) return;
    if (w.counter > CRATER_IDLE_FRAMES) {
        PG::ChangeTaskProcess(self, w.eruption == 0 ? &CraterSprayState : &CraterEruptState);
    } else if (w.counter % CRATER_PUFF_FRAMES == 0) {
        SpawnDustAt(p, 0.32f, 0, 0xFFFFFFFF, 128);  // at the crater itself
    }
}

void Spray(Handle self, CraterWork& w) {
    const Vector3 p = w.sphere.GetPosition();
    // Rings come at 8, 16 and on up to 56, seven in all. The 61st frame ends the spray with a
    // larger dust.
    if (++w.counter > CRATER_SPRAY_FRAMES) {
        CreateDustEffect(p.x, p.y, p.z, 0.96f, 0, 0xFFFFFFFF, 128);
        PG::ChangeTaskProcess(self, &CraterIdleState);
        return;
    }
    if (w.counter % CRATER_RING_FRAMES == 0) SpawnShotRingB(1, p, 0.2f, 3 + RandomBelow(3));
}

void Erupt(Handle self, CraterWork& w) {
    const Vector3 p = w.sphere.GetPosition();
    // The eruption takes a single frame: one damage zone 1.0 above, then straight back to idle.
    CreateMtShotC(0, p.x, p.y + 1.0f, p.z, 2.0f);
    PG::ChangeTaskProcess(self, &CraterIdleState);
}

}  // namespace

Handle CreateCrater(float x, float y, float z, int eruption, const char* parent) {
    Handle hTask;
    CraterWork& w = CreateFieldObject<CraterWork>(&CraterIdleState, FIELD_OBJECT_PRIORITY, &hTask);
    AttachFieldSphere(w.sphere, parent, CRATER_CATEGORY, hTask, {x, y, z}, CRATER_RADIUS);
    w.pModel = NewFieldModel(FIELD_MESH_FILE, CRATER_MESH_ITEM, FieldWorld(0.0f, {x, y, z}));
    w.eruption = eruption;
    w.counter = 0;
    return hTask;
}

Param CraterIdleState(Handle self) { return Answer(self, Kind::Idle, &Idle); }
Param CraterSprayState(Handle self) { return Answer(self, Kind::Spray, &Spray); }
Param CraterEruptState(Handle self) { return Answer(self, Kind::Erupt, &Erupt); }
