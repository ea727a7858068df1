/*
 * Runs a pushable gravestone as one task whose process moves through standing, sliding, resting
 * and breaking. Standing takes a strong push along its slide direction, or command 0, and starts
 * sliding. Sliding moves it a fixed step per frame along that direction for a set number of
 * frames, following the ground, and then resting refuses every push. Command 1 from standing or
 * resting breaks it into dust, debris and magic items and deletes it. Each state is a StoneState
 * table handed to Answer, and the slide direction is fixed at creation from the angle and the
 * lowest set flag bit.
 */
#include "task/game/objfield/obj_obj_gravestone.h"

#include <numbers>

#include "fieldsystem/fieldservice.h"
#include "orvcore.h"
#include "orvcore_direction.h"
#include "system/control/systemcore_input.h"
#include "system/sound/sound_calls.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "system/tools/geometry_vector.h"
#include "task/game/area_tint.h"
#include "task/game/effect_blast.h"
#include "task/game/effect_spark.h"
#include "task/game/objpchar/pchar_frame.h"
#include "task/game/task_effect.h"
#include "task/game/task_field.h"
#include "task/game/task_fielditem.h"
#include "task/game/task_scripttalk.h"

void GravestoneWork::ReleaseParts() {
    FreeFieldSprite(pModel);
    if (sphere.pSpace != nullptr) sphere.Detach();
}

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// These buffers are shared by all gravestones, one per labelled state, so another stone in the
// same state can overwrite a returned label.
char s_szLabels[3][FIELD_LABEL_SZ];  // standing, sliding, resting

// What a state answers beyond its frame.
struct StoneState {
    FieldStateSteps<GravestoneWork> steps;
    void (*push)(Handle, GravestoneWork&, PushParam*);  // null: the result stays as it is
    void (*command)(Handle, GravestoneWork&, int);      // 666; null: not answered
    char (*label)[FIELD_LABEL_SZ];                      // null: no name, no label
    // When hitTest is false, every hit test is answered with 0. When setPosition is true,
    // MsgSetPosition moves the sphere and the model. When flagsAnswer is true, MsgGetFlags is
    // answered with 0.
    bool hitTest;
    bool setPosition;
    bool flagsAnswer;
};

Param Answer(Handle self, const StoneState& state) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    Param reply = 0;
    if (AnswerFieldSteps<GravestoneWork>(self, message, state.steps, reply)) return reply;
    GravestoneWork* w = FieldWorkOf<GravestoneWork>(self);
    // A push is taken only by states with a label. Its result is set only when the state has a
    // push step, so sliding leaves the result untouched. Breaking has no label, so its pushes fall
    // through to the common answers.
    if (type == MsgPush.GetId() && state.label != nullptr) {
        if (state.push != nullptr) state.push(self, *w, MsgPush.FromParam(message));
        return 0;
    }
    if (type == TASKMSG_NUMBER && state.command != nullptr) {
        state.command(self, *w, static_cast<int>(message.GetParam1()));
        return 0;
    }
    if (type == MsgSetPosition.GetId() && state.setPosition) {
        if (const Vector3* p = MsgSetPosition.FromParam(message)) {
            w->sphere.SetPosition(p->x, p->y, p->z);
            w->pModel->rec.world.matrix = FieldWorld(w->angle, *p);
        }
        return 0;
    }
    if (type == MsgGetFlags.GetId() && state.flagsAnswer) return 0;
    if (type == MsgGetLabel.GetId() && state.label != nullptr) return MsgGetLabel.ToParam(FieldLabelIn(*state.label, w->name));
    if (type == MsgHitTest.GetId() && !state.hitTest) return 0;
    if (type == MsgLiftProbe.GetId()) return 0;  // the hero's lift search asks the pushables too
    // Without a label the stone also refuses MsgGetName. AnswerFieldCommon is then handed a null
    // name.
    if (type == MsgSpell.GetId() || type == MsgLockOn.GetId() || (type == MsgGetName.GetId() && state.label == nullptr))
        return AnswerFieldInvalid();
    if (AnswerFieldCommon(message, w->sphere, state.label != nullptr ? w->name : nullptr, reply)) return reply;
    return AnswerFieldInvalid();
}

// Visibility, tint, and sparks with sound 26 when struck (attack or blast).
void StandStill(Handle, GravestoneWork& w) {
    ShowBySensor(w.pModel, w.sphere, SENSOR_FAR);
    ApplyAreaTint(w.sphere, w.pModel);
    if (w.sphere.hitCategories.IsNew(HIT_ATTACK_OR_BLAST) == 0) return;
    const Vector3 p = w.sphere.GetPosition();
    CreateSparkBurst(p.x, p.y + 0.5f, p.z, 12, 1.0f, 10, 200, 200, 250, 1, 0);
    PlaySe(GRAVESTONE_STRIKE_SOUND, 0);
}

void PushStanding(Handle self, GravestoneWork& w, PushParam* push) {
    if (push == nullptr) return;
    push->moved = 0;
    // A push moves the stone only when a slide bit is set and the push is at least
    // GRAVESTONE_PUSH_STRENGTH strong. Otherwise moved stays 0, which is the refusal.
    if ((w.flags & GRAVESTONE_SLIDE_BITS) == 0 || push->fStrength < GRAVESTONE_PUSH_STRENGTH) return;
    // Both vectors are flattened to XZ and normalised before the facing test, so the push's height
    // and length do not count. Only a push judged FACING_FRONT of the slide direction moves the
    // stone.
    if (ClassifyFacing(NormalizeXZ(push->vDirection), NormalizeXZ(w.slide)) != FACING_FRONT) return;
    push->moved = 1;
    PG::ChangeTaskProcess(self, &GravestoneSlidingState);
}
void PushRefused(Handle, GravestoneWork&, PushParam* push) {
    if (push != nullptr) push->moved = 0;
}

void CommandStanding(Handle self, GravestoneWork&, int value) {
    // Command 0 skips the push checks. A stone with no slide bit has a zero slide direction, so it
    // stays put through the slide's frames and runs no script.
    if (value == 0) PG::ChangeTaskProcess(self, &GravestoneSlidingState);
    if (value == 1) PG::ChangeTaskProcess(self, &GravestoneBreakingState);
}
void CommandResting(Handle self, GravestoneWork&, int value) {
    if (value == 1) PG::ChangeTaskProcess(self, &GravestoneBreakingState);
}
void CommandIgnored(Handle, GravestoneWork&, int) {}

void LeaveStanding(GravestoneWork& w) { ClearAreaTint(w.pModel); }

void EnterSliding(GravestoneWork& w) {
    PlaySe(GRAVESTONE_SLIDE_SOUND, 0);
    StartVibration(0, 3000, 0);
    // The counter restarts at 0, so every slide lasts the same number of frames.
    w.counter = 0;
}

void Sliding(Handle self, GravestoneWork& w) {
    // The frame that takes the counter past GRAVESTONE_SLIDE_FRAMES moves nothing and changes to
    // resting. The stone therefore moves on frames 1 through that count.
    if (++w.counter > GRAVESTONE_SLIDE_FRAMES) {
        PG::ChangeTaskProcess(self, &GravestoneRestingState);
        return;
    }
    w.previous = w.sphere.GetPosition();
    Vector3 p = w.previous + w.slide * GRAVESTONE_SLIDE_STEP;
    const float h = FieldGroundHeight(p.x, p.y, p.z);
    const int step = ClassifyStep(h, p.y);
    // A step class outside -1 to 1 holds the stone at its previous position for this frame.
    // Otherwise the stone is set onto the ground height.
    if (step < -1 || step > 1) {
        p = w.previous;
    } else {
        p.y = h;
    }
    w.sphere.SetPosition(p.x, p.y, p.z);
    w.pModel->rec.world.matrix = FieldWorld(w.angle, p);
    // Dust rises only on every GRAVESTONE_DUST_FRAMES-th frame: one puff at the centre and one at
    // each corner, 0.3 out on both axes.
    if (w.counter % GRAVESTONE_DUST_FRAMES != 0) return;
    CreateDustEffect(p.x, p.y, p.z, 0.32f, 0, 0xFFFFFFFF, 128);
    const float corners[4][2] = {{-0.3f, -0.3f}, {0.3f, -0.3f}, {0.3f, 0.3f}, {-0.3f, 0.3f}};
    for (const auto& c : corners) SpawnDustAt({p.x + c[0], p.y, p.z + c[1]}, 0.32f, 0, 0xFFFFFFFF, 128);
}

void LeaveSliding(GravestoneWork& w) {
    // The slide's sound and vibration start in EnterSliding and stop here, so they last exactly as
    // long as the slide.
    GetSystemCore().soundSystem.StopSoundSlot(GRAVESTONE_SLIDE_SOUND);
    StopVibration();
    // The script runs only for a stone with a slide bit and only while a game run exists. Its
    // label is built in a local buffer, not in the shared state labels.
    if ((w.flags & GRAVESTONE_SLIDE_BITS) == 0 || s_pCurrentGameRun == nullptr) return;
    char label[FIELD_LABEL_SZ];
    ScriptTalk::RunNow(StartScriptTalk(FieldLabelIn(label, w.name), s_pCurrentGameRun, 0));
}

// Breaking deletes the stone on its first frame.
void Breaking(Handle, GravestoneWork& w) { BreakGravestone(w); }

const StoneState kStanding = {{nullptr, &LeaveStanding, &StandStill}, &PushStanding, &CommandStanding, &s_szLabels[0], true, false, true};
const StoneState kSliding = {{&EnterSliding, &LeaveSliding, &Sliding}, nullptr, &CommandIgnored, &s_szLabels[1], false, true, false};
const StoneState kResting = {{nullptr, nullptr, &StandStill}, &PushRefused, &CommandResting, &s_szLabels[2], true, false, true};
const StoneState kBreaking = {{nullptr, nullptr, &Breaking}, nullptr, nullptr, nullptr, false, true, false};

}  // namespace

Vector3 GravestoneSlideDirection(float angle, std::uint32_t flags) {
    // Flag bits 0 to 3 add π, 3π/2, 0 and π/2 to the angle, and the lowest set bit wins. Flags 0x6
    // at angle 0 take bit 1 and yaw 3π/2. With no bit set, the direction is zero.
    const float turns[4] = {kPi, 3.0f * kPi / 2.0f, 0.0f, kPi / 2.0f};
    for (int bit = 0; bit < 4; ++bit)
        if ((flags & (1u << bit)) != 0) return DirectionFromYaw(angle + turns[bit]);
    return {};
}

Handle CreateGravestone(const char* name, float x, float y, float z, float angle, const char* parent, std::uint32_t flags) {
    Handle hTask;
    GravestoneWork& w = CreateFieldObject<GravestoneWork>(&GravestoneStandingState, FIELD_OBJECT_PRIORITY, &hTask);
    AttachFieldSphere(w.sphere, parent, GRAVESTONE_CATEGORY, hTask, {x, y, z}, GRAVESTONE_RADIUS);
    w.pModel = NewFieldModel(FIELD_MESH_FILE, GRAVESTONE_MESH_ITEM, FieldWorld(angle, {x, y, z}));
    CopyFieldName(w.name, name);
    w.angle = angle;
    w.flags = flags;
    w.slide = GravestoneSlideDirection(angle, flags);
    // previous starts at the spawn point, so it holds a real position before the first slide
    // frame.
    w.previous = {x, y, z};
    return hTask;
}

void BreakGravestone(GravestoneWork& w) {
    const Vector3 c = w.sphere.GetPosition();
    const Vector3 p{c.x, c.y + 0.5f, c.z};
    // The break's dust is full size, 1.0, at 0.5 above the centre, against the slide's 0.32.
    CreateDustEffect(p.x, p.y, p.z, 1.0f, 0, 0xFFFFFFFF, 128);
    const float pushes[5][2] = {{0.025f, 0.025f}, {-0.025f, 0.025f}, {0.025f, -0.025f}, {-0.025f, -0.025f}, {0.015f, 0.015f}};
    // There are five debris pieces: four along the diagonals at 0.025 and a fifth at 0.015.
    for (const auto& d : pushes) CreateDebrisEffect(p.x, p.y, p.z, d[0], d[1], 1);
    // GRAVESTONE_MAGIC_NUM items are made, all at the same point with zero drift.
    for (int i = 0; i < GRAVESTONE_MAGIC_NUM; ++i) CreateFieldItemMagic(p.x, p.y, p.z, 0.0f, 0.0f);
    PlaySe(GRAVESTONE_BREAK_SOUND, 0);
    // Deletion comes last, after every effect has read the sphere's position.
    DeleteGameObject(w.entry);
}

Param GravestoneStandingState(Handle self) { return Answer(self, kStanding); }
Param GravestoneSlidingState(Handle self) { return Answer(self, kSliding); }
Param GravestoneRestingState(Handle self) { return Answer(self, kResting); }
Param GravestoneBreakingState(Handle self) { return Answer(self, kBreaking); }
