/*
 * Runs a treasure chest as two tasks that share one TreasureWork. The main task answers scripts
 * and queries: hit tests, examine checks, the open property, commands 666 and 667, and the mask
 * spell. The working task, reached through hIdle, runs the idle, trap, opening and closing states,
 * each one an enter/leave/frame triple passed to AnswerWorking. The main task changes the working
 * task's process to start the trap, opening or closing. At creation the main task registers for
 * spell 67, which keeps flags bit 0 in step with the worn mask; ReleaseParts removes that
 * registration.
 */
#include "task/game/objfield/obj_treasure.h"

#include "orvcore.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/game/effect_blast.h"
#include "task/game/effect_light.h"
#include "task/game/game_run.h"
#include "task/game/objfield/field_front.h"
#include "task/game/objfield/field_label_run.h"
#include "task/game/objfield/field_two_task.h"
#include "task/game/objmons/mons_pattern.h"
#include "task/game/task_field.h"
#include "task/game/task_mt.h"
#include "task/gamedata_record.h"
#include "typesafeprocess/p_system/gamedata_messages.h"

namespace {

using TreasureCcb = FieldCcb<TreasureWork>;

// May return null once the work is released, which TreasureMainProc checks before using it.
TreasureWork* WorkOf(Handle self) { return FieldPairWorkOf<TreasureWork, TreasureCcb>(self); }

// The hinge offset is added along world z whatever the yaw, and the height along y.
Vector3 HingeAt(const TreasureWork& w, float height) {
    const Vector3 p = w.sphere.GetPosition();
    return {p.x, p.y + height, p.z + TREASURE_HINGE_BACK};
}

void SetBothModels(TreasureWork& w, std::uint32_t colour, std::uint32_t attribute, bool set) {
    for (MeshSprite* model : {w.pBody, w.pLid}) {
        model->rec.colour = colour;
        model->rec.attribute = set ? model->rec.attribute | attribute : model->rec.attribute & ~attribute;
    }
}

bool Trapped(const TreasureWork& w) { return (w.trapBits & TREASURE_TRAP_BITS) != 0; }

// Idle has no enter step, so the count continues from what the previous state left in timer. After
// an opening it starts at -1, after a closing at 0. A mark appears only if all hold: the chest is
// in middle sensor range, mask 1 is worn, it is trapped, it is shut, and the count is a multiple
// of 150.
void Idle(Handle, TreasureWork& w) {
    w.timer += 1.0f;
    const int n = static_cast<int>(w.timer);
    ShowBySensor(w.pBody, w.sphere, SENSOR_MIDDLE);
    ShowBySensor(w.pLid, w.sphere, SENSOR_MIDDLE);
    if ((w.sphere.hitAttributes.current & SENSOR_MIDDLE) == 0 || (w.flags & 1u) == 0 || !Trapped(w) || w.open != 0 ||
        n % TREASURE_MARK_PERIOD != 0)
        return;
    const Vector3 p = w.sphere.GetPosition();
    SpawnMarkAt(TREASURE_MARK_TYPE, p.x, p.y + 0.5f, p.z);
}

// Turns off vertex colours and hiding, and turns on the flat yellow colour that Trap blinks.
void EnterTrap(TreasureWork& w) {
    w.timer = 0.0f;
    for (MeshSprite* model : {w.pBody, w.pLid}) {
        model->rec.colour = TREASURE_BLINK_COLOUR;
        model->rec.attribute = (model->rec.attribute & ~(ATR_ENABLE_VERTEXCOLOR | ATR_HIDE)) | ATR_ENABLE_COLOR;
    }
}

// The trap's steps, each from the point the step before left.
void FireTrap(const TreasureWork& w) {
    Vector3 p = w.sphere.GetPosition();
    if ((w.trapBits & TREASURE_TRAP_SHOT_C) != 0) {
        p.y += 0.5f;
        CreateMtShotC(0, p.x, p.y, p.z, 2.0f);
    }
    if ((w.trapBits & TREASURE_TRAP_RING_A) != 0) {
        p.y -= 0.1f;
        SpawnShotRingA(p, 0.0f, 8);
    }
    if ((w.trapBits & TREASURE_TRAP_RING_B) != 0) {
        p.y -= 0.1f;
        SpawnShotRingB(0, p, 0.0f, 8);
    }
    if ((w.trapBits & TREASURE_TRAP_BLAST) != 0) {
        p.y -= 0.1f;
        CreateBlastEffect(p.x, p.y, p.z, 2.0f);
    }
}

void Trap(Handle self, TreasureWork& w) {
    w.timer += 1.0f;
    const int n = static_cast<int>(w.timer);
    // Frames 1 to 20 toggle the flat colour on each fifth frame (5, 10, 15, 20). Frame 21 fires
    // the trap and goes on to opening.
    if (n <= TREASURE_BLINK_FRAMES) {
        if (n % 5 == 0)
            for (MeshSprite* model : {w.pBody, w.pLid}) model->rec.attribute ^= ATR_ENABLE_COLOR;
        return;
    }
    FireTrap(w);
    PG::ChangeTaskProcess(self, &TreasureOpeningState);
}

// Restores the normal model colour and turns flat colour off.
void LeaveTrap(TreasureWork& w) { SetBothModels(w, FIELD_MODEL_COLOUR, ATR_ENABLE_COLOR, false); }

void EnterOpening(TreasureWork& w) {
    w.timer = 0.0f;
    // open is set as the swing begins, so IS(name,open) reads 1 during the opening.
    w.open = 1;
}

void Opening(Handle self, TreasureWork& w) {
    // The lid angle goes from 0 down to -1 in steps of 0.05, about 20 frames. The clamp makes the
    // exact compare below end the swing.
    w.timer -= TREASURE_LID_STEP;
    if (w.timer < TREASURE_LID_OPEN) w.timer = TREASURE_LID_OPEN;
    // Uses the lower opening hinge height while swinging; LeaveOpening puts it back.
    w.pLid->rec.world.matrix = TreasureLidWorld(w, w.timer, TREASURE_OPENING_HINGE_HEIGHT);
    if (w.timer == TREASURE_LID_OPEN) PG::ChangeTaskProcess(self, &TreasureIdleState);
}

// Out of the opening the lid hangs from its usual height again.
void LeaveOpening(TreasureWork& w) { w.pLid->rec.world.matrix = TreasureLidWorld(w, w.timer, TREASURE_HINGE_HEIGHT); }

void EnterClosing(TreasureWork& w) {
    // Starts fully open and clears open at once, so queries read shut during the closing.
    w.timer = TREASURE_LID_OPEN;
    w.open = 0;
}

void Closing(Handle self, TreasureWork& w) {
    // Mirrors Opening, from -1 up to 0, clamped so the exact compare ends it.
    w.timer += TREASURE_LID_STEP;
    if (w.timer > 0.0f) w.timer = 0.0f;
    w.pLid->rec.world.matrix = TreasureLidWorld(w, w.timer, TREASURE_HINGE_HEIGHT);
    if (w.timer == 0.0f) PG::ChangeTaskProcess(self, &TreasureIdleState);
}

Param AnswerWorking(Handle self, const FieldStateSteps<TreasureWork>& steps) {
    Param reply = 0;
    if (AnswerWorkingSteps<TreasureWork, TreasureCcb>(self, PG::GetTaskMessage(self), steps, reply)) return reply;
    return AnswerFieldInvalid();
}

// Code 1 adds a green light. The state change goes to the working task, not to the caller, and
// trapped chests run the trap before opening.
void Command666(TreasureWork& w, int code) {
    if (code == 1) {
        const Vector3 p = w.sphere.GetPosition();
        CreateColorLight(p.x, p.y, p.z, TREASURE_LIGHT_COLOUR, -1);
    }
    PG::ChangeTaskProcess(w.hIdle, Trapped(w) ? &TreasureTrapState : &TreasureOpeningState);
}

}  // namespace

void TreasureWork::ReleaseParts() {
    // Removes the receiver under the sphere's owner, which CreateTreasure attached as the main
    // task it registered.
    if (s_pCurrentGameRun != nullptr) s_pCurrentGameRun->RemoveFieldSpellReceiver(TREASURE_MASK_SPELL, sphere.hOwner);
    KillFieldWorkingTask(hIdle);
    FreeFieldSprite(pBody);
    FreeFieldSprite(pLid);
    if (sphere.pSpace != nullptr) sphere.Detach();
}

Matrix4 TreasureLidWorld(const TreasureWork& w, float angle, float height) { return FieldWorld(w.yaw, HingeAt(w, height), angle); }

// Only mask.equip equal to 1 sets bit 0. No game data, or any other mask, clears it.
void TreasureMaskCheck(TreasureWork& w) {
    SpellField* field = FindSpellField(GetSystemCore().spellSystem, "GAMEDATA");
    const GameData* data = MsgGetGameData.Send(field->GetTaskHandle(), Handle());
    if (data != nullptr && data->status.mask.equip == 1) {
        w.flags |= 1u;
    } else {
        w.flags &= ~1u;
    }
}

Handle CreateTreasure(float x, float y, float z, float yaw, const char* name, const char* parent, std::uint32_t trapBits) {
    Handle hMain, hIdle;
    TreasureWork& w = CreateFieldTwoTask<TreasureWork, TreasureCcb>(&TreasureMainProc, &TreasureIdleState,
                                                                      TREASURE_IDLE_PRIORITY, &hMain, &hIdle);
    // Must come before the models, because HingeAt reads the sphere's position.
    AttachFieldSphere(w.sphere, parent, TREASURE_CATEGORY, hMain, {x, y, z}, TREASURE_RADIUS);
    w.hIdle = hIdle;
    w.yaw = yaw;
    w.pBody = NewFieldModel(FIELD_MESH_FILE, TREASURE_BODY_ITEM, FieldWorld(yaw, HingeAt(w, TREASURE_HINGE_HEIGHT)));
    w.pLid = NewFieldModel(FIELD_MESH_FILE, TREASURE_LID_ITEM, TreasureLidWorld(w, 0.0f, TREASURE_HINGE_HEIGHT));
    CopyFieldName(w.name, name);
    w.timer = 0.0f;
    w.open = 0;
    w.trapBits = trapBits;
    w.flags = 0;
    // Sets the mask bit once at creation; later changes arrive as spell-67 messages.
    TreasureMaskCheck(w);
    if (s_pCurrentGameRun != nullptr) s_pCurrentGameRun->AddFieldSpellReceiver(TREASURE_MASK_SPELL, hMain);
    return hMain;
}

Param TreasureMainProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    // These framework messages need no work and are answered before the work is looked up.
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY || type == TASKMSG_FRAME) return 0;
    if (type == MsgDelete.GetId()) {
        // Handled before WorkOf, because releasing the work is what ends it.
        ReleaseGameObject<TreasureWork>(self);
        return 0;
    }
    TreasureWork* w = WorkOf(self);
    if (w == nullptr) return AnswerFieldInvalid();
    if (type == MsgHitTest.GetId())
        return FieldExamineHitTest(w->sphere, MsgHitTest.FromParam(message), TREASURE_RADIUS, TREASURE_PROBE_RADIUS);
    if (type == MsgQueryString.GetId()) {
        // Only the open property is known, and any other name stops with VM_STOP.
        if (!IsFieldProperty(w->name, MsgQueryString.FromParam(message), "open")) VM_STOP("0");
        return w->open;
    }
    if (type == MsgCanExamine.GetId()) {
        const Vector3* d = MsgCanExamine.FromParam(message);
        return d != nullptr ? FieldFrontTest(w->yaw, *d) : 0;
    }
    if (type == TASKMSG_NUMBER) {
        // Message parameter 1 is the command's code, and 1 adds the light.
        Command666(*w, static_cast<int>(message.GetParam1()));
        return 0;
    }
    if (type == TASKMSG_NUMBER2) {
        PG::ChangeTaskProcess(w->hIdle, &TreasureClosingState);
        return 0;
    }
    if (type == MsgSpell.GetId()) {
        const SpellParam* spell = MsgSpell.FromParam(message);
        // Other spells are ignored; only TREASURE_MASK_SPELL updates the mask bit.
        if (spell != nullptr && spell->spell == static_cast<std::int32_t>(TREASURE_MASK_SPELL)) TreasureMaskCheck(*w);
        return 0;
    }
    Param reply = 0;
    if (AnswerFieldCommon(message, w->sphere, w->name, reply)) return reply;
    return AnswerFieldInvalid();
}

// The idle state has no enter or leave step, so it keeps the timer and lid as left.
Param TreasureIdleState(Handle self) { return AnswerWorking(self, {nullptr, nullptr, &Idle}); }
Param TreasureTrapState(Handle self) { return AnswerWorking(self, {&EnterTrap, &LeaveTrap, &Trap}); }
Param TreasureOpeningState(Handle self) { return AnswerWorking(self, {&EnterOpening, &LeaveOpening, &Opening}); }
Param TreasureClosingState(Handle self) { return AnswerWorking(self, {&EnterClosing, nullptr, &Closing}); }
