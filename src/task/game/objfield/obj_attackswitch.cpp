/*
 * A switch struck by an attack or a blast, as a state machine of off, wait, toggle-on, timed-on
 * and latched-on states. Each state is a SwitchState of enter, leave and frame steps, with flags
 * for the reset and delete messages, all answered by Answer. A strike in the off state chooses by
 * mode: timed, latched, or toggle through the wait state. The wait state counts frames and then
 * changes to the stored next state. Creation starts in an inert initial state and enters the real
 * one only after both models exist.
 */
#include "task/game/objfield/obj_attackswitch.h"

#include <cmath>

#include "system/sound/sound_calls.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/game/objfield/switch_label.h"

// FreeFieldSprite nulls pGlow, which is exactly what BeingDeleted tests in the leave step that
// runs afterwards.
void AttackSwitchWork::ReleaseBeforeLeave() {
    FreeFieldSprite(pGlow);
    FreeFieldSprite(pBase);
    if (sphere.pSpace != nullptr) sphere.Detach();
}

namespace {

// One label buffer shared by every attack switch, so a MsgGetLabel answer stays valid only until
// any switch is asked again.
char s_szLabel[FIELD_LABEL_SZ];

constexpr float kEffectRise = 0.5f;

// Sparks and sound rise 0.5 above the sphere's centre.
Vector3 EffectPoint(const AttackSwitchWork& w) {
    const Vector3 p = w.sphere.GetPosition();
    return {p.x, p.y + kEffectRise, p.z};
}

// The models are released before the task is killed, so a leave step that finds no glow belongs
// to a deletion: it runs no label and touches no model.
bool BeingDeleted(const AttackSwitchWork& w) { return w.pGlow == nullptr; }

bool Struck(const AttackSwitchWork& w) { return w.sphere.hitCategories.IsNew(HIT_ATTACK_OR_BLAST) != 0; }

void Show(AttackSwitchWork& w) {
    ShowBySensor(w.pBase, w.sphere, SENSOR_MIDDLE);
    ShowBySensor(w.pGlow, w.sphere, SENSOR_MIDDLE);
}
void SetCell(AttackSwitchWork& w, int cell) {
    // The null checks let these run after the glow has been freed.
    if (w.pGlow != nullptr) w.pGlow->rec.atlasCell = static_cast<std::uint8_t>(cell);
}
void SetColour(AttackSwitchWork& w, std::uint32_t colour) {
    if (w.pGlow != nullptr) w.pGlow->rec.colour = colour;
}
// The phase advances each frame and drives the pulse function, so the glow's colour cycles with a
// sine.
void Pulse(AttackSwitchWork& w, std::uint32_t (*pulse)(float)) {
    w.phase += ATTACKSWITCH_PHASE_STEP;
    SetColour(w, pulse(w.phase));
}
void Clank(const AttackSwitchWork& w) {
    PlaySwitchEffects(EffectPoint(w), ATTACKSWITCH_SOUND, ATTACKSWITCH_SPARKS);
    PlaySe(ATTACKSWITCH_CLANK_SOUND, 0);
}
// next must be stored before the change, because the wait state's frame reads it when the wait
// ends.
void WaitThen(Handle self, AttackSwitchWork& w, TaskProc next) {
    w.next = next;
    PG::ChangeTaskProcess(self, &SwitchWaitState);
}


// What a state answers beyond the common messages: 666 (latched only) and 999 (off only).
struct SwitchState {
    FieldStateSteps<AttackSwitchWork> steps;
    bool resets;    // 666 goes to the off state
    bool deletes;   // 999 deletes the switch
};

Param Answer(Handle self, const SwitchState& state) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    if (type == MsgDelete.GetId()) {
        ReleaseGameObject<AttackSwitchWork>(self);
        return 0;
    }
    Param reply = 0;
    if (AnswerFieldSteps<AttackSwitchWork>(self, message, state.steps, reply)) return reply;
    // Past AnswerFieldSteps the record exists, because a missing record was already answered
    // there.
    AttackSwitchWork* w = FieldWorkOf<AttackSwitchWork>(self);
    // Only the latched state takes the reset, and it goes back to off.
    if (type == TASKMSG_NUMBER && state.resets) {
        PG::ChangeTaskProcess(self, &SwitchOffState);
        return 0;
    }
    if (type == ATTACKSWITCH_DELETE_MESSAGE && state.deletes) {
        // Only the off state takes the delete message, and the deletion goes through the registry
        // entry.
        DeleteGameObject(w->entry);
        return 0;
    }
    if (type == MsgGetLabel.GetId()) return MsgGetLabel.ToParam(FieldLabelIn(s_szLabel, w->name));
    // Spells are refused before AnswerFieldCommon, which would otherwise accept them with 0.
    if (type == MsgSpell.GetId()) return AnswerFieldInvalid();
    if (AnswerFieldCommon(message, w->sphere, w->name, reply)) return reply;
    return AnswerFieldInvalid();
}

void EnterOff(AttackSwitchWork& w) { SetCell(w, 1); }
void Off(Handle self, AttackSwitchWork& w) {
    Show(w);
    // While unstruck, the glow keeps its grey pulse.
    if (!Struck(w)) {
        Pulse(w, &SwitchGreyPulse);
        return;
    }
    if (w.mode == ATTACKSWITCH_MODE_TIMED) {
        PG::ChangeTaskProcess(self, &SwitchTimedOnState);
    } else if (w.mode == ATTACKSWITCH_MODE_LATCH) {
        PG::ChangeTaskProcess(self, &SwitchLatchedOnState);
    } else {
        // Any other mode toggles: it waits first, then goes to toggle-on.
        WaitThen(self, w, &SwitchToggleOnState);
    }
}
void LeaveOff(AttackSwitchWork& w) {
    w.phase = 0.0f;
    // The sparks play even while the switch is being deleted; only the label run is guarded by
    // BeingDeleted.
    PlaySwitchEffects(EffectPoint(w), ATTACKSWITCH_SOUND, ATTACKSWITCH_SPARKS);
    if (!BeingDeleted(w)) RunSwitchLabel(w.name, SWITCH_LABEL_ON);
}

void EnterWait(AttackSwitchWork& w) {
    w.phase = 0.0f;
    // During the wait the glow is held at 0xFF000000, and phase counts frames instead of driving a
    // pulse.
    SetColour(w, 0xFF000000);
}
void Wait(Handle self, AttackSwitchWork& w) {
    // Phase starts at 0 on entry and passes ATTACKSWITCH_WAIT_FRAMES on the frame after it equals
    // it, so the wait lasts that count plus one frame.
    w.phase += 1.0f;
    Show(w);
    if (w.phase > static_cast<float>(ATTACKSWITCH_WAIT_FRAMES)) PG::ChangeTaskProcess(self, w.next);
}

void EnterToggleOn(AttackSwitchWork& w) { SetCell(w, 2); }
void ToggleOn(Handle self, AttackSwitchWork& w) {
    Show(w);
    if (Struck(w)) {
        // A new strike while toggled on waits and then goes back to off.
        WaitThen(self, w, &SwitchOffState);
        return;
    }
    Pulse(w, &SwitchGreyPulse);
}
void LeaveToggleOn(AttackSwitchWork& w) {
    if (BeingDeleted(w)) return;
    w.phase = 0.0f;
    PlaySwitchEffects(EffectPoint(w), ATTACKSWITCH_SOUND, ATTACKSWITCH_SPARKS);
    RunSwitchLabel(w.name, SWITCH_LABEL_OFF);
}

void EnterTimedOn(AttackSwitchWork& w) { SetCell(w, 0); }
void TimedOn(Handle self, AttackSwitchWork& w) {
    // With the pre-increment, the switch times out on the frame the counter reaches
    // ATTACKSWITCH_TIMED_FRAMES + 1, before Show or the pulse run that frame.
    if (++w.timed > ATTACKSWITCH_TIMED_FRAMES) {
        WaitThen(self, w, &SwitchOffState);
        return;
    }
    Show(w);
    // A strike while timed on only clanks; the timer runs on unchanged.
    if (Struck(w)) Clank(w);
    Pulse(w, &SwitchYellowPulse);
}
void LeaveTimedOn(AttackSwitchWork& w) {
    if (BeingDeleted(w)) return;
    w.timed = 0;
    w.phase = 0.0f;
    // Cell 1 is set on leaving, ready for the wait that follows and then the off state.
    SetCell(w, 1);
    PlaySwitchEffects(EffectPoint(w), ATTACKSWITCH_TIMEOUT_SOUND, ATTACKSWITCH_SPARKS);
    RunSwitchLabel(w.name, SWITCH_LABEL_OFF);
}

// The latched state keeps one fixed colour with no pulse; only the reset message takes it out.
void EnterLatchedOn(AttackSwitchWork& w) { SetColour(w, ATTACKSWITCH_LATCHED_COLOUR); }
void LatchedOn(Handle, AttackSwitchWork& w) {
    Show(w);
    if (Struck(w)) Clank(w);
}

// The initialisers give enter, leave and frame, then the resets and deletes flags.
const SwitchState kOff = {{&EnterOff, &LeaveOff, &Off}, false, true};
const SwitchState kWait = {{&EnterWait, nullptr, &Wait}, false, false};
const SwitchState kToggleOn = {{&EnterToggleOn, &LeaveToggleOn, &ToggleOn}, false, false};
const SwitchState kTimedOn = {{&EnterTimedOn, &LeaveTimedOn, &TimedOn}, false, false};
const SwitchState kLatchedOn = {{&EnterLatchedOn, nullptr, &LatchedOn}, true, false};

}  // namespace

std::uint32_t SwitchGreyPulse(float phase) {
    // sin's range maps to 0 to 200, and adding 55 gives 55 to 255; times 0x10101, three equal
    // colour bytes sit under an opaque 0xFF. At phase 0: 100 + 55 = 155, giving 0xFF9B9B9B.
    const auto g = static_cast<std::uint32_t>((std::sin(phase) + 1.0f) / 2.0f * 200.0f) + 55u;
    return 0xFF000000u + g * 0x10101u;
}

std::uint32_t SwitchYellowPulse(float phase) {
    // Here the range is 200 to 255, and 0x10100 fills only the middle two bytes, leaving the
    // lowest byte 0. At phase 0: 27 + 200 = 227, giving 0xFFE3E300.
    const auto g = static_cast<std::uint32_t>((std::sin(phase) + 1.0f) / 2.0f * 55.0f) + 200u;
    return 0xFF000000u + g * 0x10100u;
}

Handle CreateAttackSwitch(const char* name, float x, float y, float z, float yaw, int mode, const char* parent,
                          std::uint32_t flags) {
    Handle hTask;
    // SwitchInitialState does nothing on 1 to 3, so the enter message sent inside
    // CreateFieldObject runs before any model or name is set.
    AttackSwitchWork& w = CreateFieldObject<AttackSwitchWork>(&SwitchInitialState, FIELD_OBJECT_PRIORITY, &hTask);
    AttachFieldSphere(w.sphere, parent, ATTACKSWITCH_CATEGORY, hTask, {x, y, z}, ATTACKSWITCH_RADIUS);
    CopyFieldName(w.name, name);
    w.mode = mode;
    w.yaw = yaw;
    w.scale = 1.0f;
    const Matrix4 world = SwitchWorld(w.scale, w.yaw, {x, y, z});
    w.pGlow = NewFieldModel(FIELD_MESH_FILE, ATTACKSWITCH_GLOW_ITEM, world);
    MeshDrawRec& glow = w.pGlow->rec;
    // The glow's slot and attribute are assigned outright, replacing what NewFieldModel set, its
    // vertex-colour bit included.
    glow.textureSlot = ATTACKSWITCH_GLOW_TEXTURE_SLOT;
    glow.attribute = ATTACKSWITCH_GLOW_ATTRIBUTE;
    glow.atlasCell = 1;
    glow.alpha = 255;  // the drawing pass multiplies the alpha in: 0 would leave the glow unseen
    glow.colour = 0xFFFFFFFF;
    w.pBase = NewFieldModel(FIELD_MESH_FILE, ATTACKSWITCH_BASE_ITEM, world);
    // The real first state is entered only now, with both models in place, so its enter step finds
    // the glow: latched-on when the flag bit is set, else off.
    PG::ChangeTaskProcess(hTask, (flags & ATTACKSWITCH_LATCHED_BIT) != 0 ? &SwitchLatchedOnState : &SwitchOffState);
    return hTask;
}

Param SwitchInitialState(Handle self) {
    const Param type = PG::GetTaskMessage(self).GetType();
    // Until that change, any message other than 1 to 3 is answered "Invalid State".
    return type == TASKMSG_CREATE || type == TASKMSG_DESTROY || type == TASKMSG_FRAME ? 0 : AnswerFieldInvalid();
}
Param SwitchOffState(Handle self) { return Answer(self, kOff); }
Param SwitchWaitState(Handle self) { return Answer(self, kWait); }
Param SwitchToggleOnState(Handle self) { return Answer(self, kToggleOn); }
Param SwitchTimedOnState(Handle self) { return Answer(self, kTimedOn); }
Param SwitchLatchedOnState(Handle self) { return Answer(self, kLatchedOn); }
