/*
 * Runs a hinged double door as two tasks over one shared DoorBWork. The main task answers labels,
 * the "open" query and 666 codes, and passes touch and push questions on to the idle task. The
 * idle task's current state (idle, opening, closing or struggle) moves the leaves each frame, and
 * codes or the hero's touch switch that state through PG::ChangeTaskProcess on hIdle. A struggle
 * adds an overlay gauge that random episodes press down and pushes raise; the door bursts open
 * once the gauge drops below zero.
 */
#include "task/game/objfield/obj_doorb.h"

#include <cstdio>

#include "orvcore.h"
#include "orvcore_random.h"
#include "system/sound/sound_calls.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "system/tools/geometry_vector.h"
#include "task/game/effect_spark.h"
#include "task/game/objfield/field_label_run.h"
#include "task/game/objfield/field_two_task.h"
#include "task/game/objpchar/pchar_frame.h"
#include "task/game/task_option.h"
#include "xgy/motion_matrix.h"

namespace {

using DoorBPcb = FieldPcb<DoorBWork>;

DoorBWork* WorkOf(Handle self) { return FieldPairWorkOf<DoorBWork, DoorBPcb>(self); }

// The reply meaning "nothing to do" is taken as a signed 32-bit value first, so it widens to Param
// as a negative number.
constexpr Param kNone = static_cast<Param>(static_cast<std::int32_t>(DOORB_TOUCH_NONE));

// The leaves are drawn while the far camera sensor touches the door; the frame always is.
void ShowLeaves(DoorBWork& w) {
    ShowBySensor(w.pLeafA, w.sphere, SENSOR_FAR);
    ShowBySensor(w.pLeafB, w.sphere, SENSOR_FAR);
}

// Leaf A is built with leafB false and leaf B with true, so they swing in mirror. The sprites keep
// their matrices until set, so this runs after every change of angle.
void PlaceLeaves(DoorBWork& w) {
    w.pLeafA->rec.world.matrix = DoorBLeafWorld(w, false);
    w.pLeafB->rec.world.matrix = DoorBLeafWorld(w, true);
}

// Sends the gauge to the overlay as its fade amount, with the idle task as sender.
void SetOverlayGauge(const DoorBWork& w) {
    const OverlayFadeParam fade{0, w.gauge};
    MsgSetOverlayFade.Send(w.hOverlay, &fade, w.hIdle);
}

void Idle(Handle, DoorBWork& w) { ShowLeaves(w); }

// Only the idle state answers the touch with this. Fully open (angle exactly 1.0, which the clamp
// in Opening and the open bit at creation both give), the reply is DOORB_TOUCH_RUN. Otherwise
// nothing happens unless the run action fired this frame; then a locked door only rattles and an
// unlocked one starts opening fast.
Param IdleFlags(Handle self, DoorBWork& w) {
    if (w.angle == 1.0f) return DOORB_TOUCH_RUN;
    if (GetSystemCore().IsTriggeredRun() == 0) return kNone;
    if ((w.flags & DOORB_LOCKED) != 0) {
        PlaySe(DOORB_SOUND, 0);
        return kNone;
    }
    w.speed = DOORB_FAST;
    PG::ChangeTaskProcess(self, &DoorBOpeningState);
    return kNone;
}

// open flips when a swing starts, so the "open" query reads the door as open from its first
// opening frame and shut from its first closing frame.
void EnterOpening(DoorBWork& w) {
    w.open = 1;
    PlaySe(DOORB_SOUND, 0);
}

// The clamp lands angle on exactly 1.0, which this test and IdleFlags both compare against. From
// shut, DOORB_FAST takes about ten frames and DOORB_SLOW about a hundred.
void Opening(Handle self, DoorBWork& w) {
    ShowLeaves(w);
    w.angle += w.speed;
    if (w.angle > 1.0f) w.angle = 1.0f;
    PlaceLeaves(w);
    if (w.angle == 1.0f) PG::ChangeTaskProcess(self, &DoorBIdleState);
}

void EnterClosing(DoorBWork& w) {
    w.open = 0;
    PlaySe(DOORB_SOUND, 0);
}

void Closing(Handle self, DoorBWork& w) {
    ShowLeaves(w);
    w.angle -= w.speed;
    if (w.angle < 0.0f) w.angle = 0.0f;
    PlaceLeaves(w);
    if (w.angle == 0.0f) PG::ChangeTaskProcess(self, &DoorBIdleState);
}

// Every struggle starts with a new overlay, a full gauge, sphere category 3 and idle priority 5.
// The counter at 0 lets Struggle roll for an episode on its first frame.
void EnterStruggle(DoorBWork& w) {
    w.episodeCounter = 0;
    w.hOverlay = CreateDoorOverlayOption(w.hIdle);
    w.gauge = 1.0f;
    w.sphere.SetCategory(DOORB_STRUGGLE_CATEGORY);
    PG::ChangeTaskPriority(w.hIdle, DOORB_STRUGGLE_PRIORITY);
}

// The sphere goes to category 5 here, not back to 6; the idle priority returns to 8 and the
// overlay is deleted and its handle cleared.
void LeaveStruggle(DoorBWork& w) {
    w.sphere.SetCategory(DOORB_AFTER_STRUGGLE_CATEGORY);
    PG::ChangeTaskPriority(w.hIdle, DOORB_IDLE_PRIORITY);
    MsgDelete.Send(w.hOverlay, w.hIdle);
    w.hOverlay = Handle();
}

void Sparks(const DoorBWork& w) {
    const Vector3 p = w.sphere.GetPosition();
    CreateSparkBurst(p.x, p.y + 0.7f, p.z, 8, 0.7f, 10, 155, 255, 0, 1, 0);
}

// A masked value of 255 gives the widest shake, 0.4.
float ShakeAngle() { return static_cast<float>(RandomMasked(0xFF)) / 255.0f * 0.4f; }

void Struggle(Handle self, DoorBWork& w) {
    ShowLeaves(w);
    // The overlay shows only while leaf A is drawn.
    MsgSetVisible.Send(w.hOverlay, (w.pLeafA->rec.attribute & ATR_HIDE) == 0 ? 1 : 0, self);
    if (w.episodeCounter > 0) {
        // A striking episode plays the strike sound and sparks on its first frame, 30, then sparks
        // and shakes at 28, 21, 14 and 7.
        if (w.episodeKind != 0) {
            if (w.episodeCounter == DOORB_EPISODE_FRAMES) {
                PlaySe(DOORB_STRIKE_SOUND, 0);
                Sparks(w);
            }
            if (w.episodeCounter % 7 == 0) {
                Sparks(w);
                w.angle = ShakeAngle();
            }
        } else if (w.episodeCounter % 3 == 0) {
            // A pressing episode acts at 30, 27, … 3, taking ten steps of 0.025 (0.25) off the
            // gauge. Without pushes, a full gauge runs out after about forty steps.
            PlaySe(DOORB_SOUND, 0);
            w.angle = ShakeAngle();
            w.gauge -= DOORB_GAUGE_STEP;
            SetOverlayGauge(w);
            // The label "*name~" reuses w.label and runs at once. Returning here skips the
            // decrement and PlaceLeaves, so Opening starts from the current shake angle.
            if (w.gauge < 0.0f) {
                std::snprintf(w.label, sizeof w.label, "*%s~", w.name);
                RunFieldLabelNow(w.label);
                w.speed = DOORB_FAST;
                PG::ChangeTaskProcess(self, &DoorBOpeningState);
                return;
            }
        }
        --w.episodeCounter;
    } else {
        w.episodeCounter = 0;
        // Between episodes the leaves hold their last shake angle until RandomMasked(0x80) gives
        // 0.
        if (RandomMasked(0x80) == 0) {
            w.episodeKind = RandomMasked(2);
            w.episodeCounter = DOORB_EPISODE_FRAMES;
        }
    }
    PlaceLeaves(w);
}

// A null push changes nothing. Otherwise moved is set and the gauge rises by 0.2, or 0.3 when
// fStrength is at least 2, capped at 1.0: 0.5 becomes 0.7 or 0.8, and 0.9 stops at 1.0.
Param StrugglePush(DoorBWork& w, PushParam* push) {
    if (push == nullptr) return 0;
    push->moved = 1;
    w.gauge += push->fStrength >= 2.0f ? DOORB_STRONG_PUSH : DOORB_PUSH;
    if (w.gauge > 1.0f) w.gauge = 1.0f;
    SetOverlayGauge(w);
    return 0;
}

struct DoorState {
    FieldStateSteps<DoorBWork> steps;
    bool idle;      // answers the touch
    bool struggle;  // answers the position, direction and push
};

// AnswerWorkingSteps gets the first say with this state's steps. Outside idle the touch gets
// kNone, so a swinging or struggling door ignores the run action, and only the struggle answers
// position, direction and push.
Param Answer(Handle self, const DoorState& state) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    Param reply = 0;
    if (AnswerWorkingSteps<DoorBWork, DoorBPcb>(self, message, state.steps, reply)) return reply;
    DoorBWork* w = WorkOf(self);
    if (w == nullptr) return AnswerFieldInvalid();
    if (type == MsgGetFlags.GetId()) return state.idle ? IdleFlags(self, *w) : kNone;
    if (!state.struggle) return AnswerFieldInvalid();
    if (type == MsgGetPosition.GetId()) return MsgGetPosition.ToParam(FieldPositionReply(w->sphere));
    if (type == MsgGetDirection.GetId()) return MsgGetDirection.ToParam(&w->direction);
    if (type == MsgPush.GetId()) return StrugglePush(*w, MsgPush.FromParam(message));
    return AnswerFieldInvalid();
}

// Codes 0/2 open slow/fast, 1/3 shut slow/fast, 10 unlocks, 11 locks, 20 starts a struggle and 21
// returns to idle; other codes are ignored. Opening an already open door returns it to idle on the
// next frame at the clamped 1.0.
void Command666(DoorBWork& w, int code) {
    switch (code) {
        case 0:
        case 2:
            w.speed = code == 0 ? DOORB_SLOW : DOORB_FAST;
            PG::ChangeTaskProcess(w.hIdle, &DoorBOpeningState);
            break;
        case 1:
        case 3:
            w.speed = code == 1 ? DOORB_SLOW : DOORB_FAST;
            PG::ChangeTaskProcess(w.hIdle, &DoorBClosingState);
            break;
        case 10:
            w.flags &= ~DOORB_LOCKED;
            PlaySe(DOORB_SOUND, 0);
            break;
        case 11:
            w.flags |= DOORB_LOCKED;
            PlaySe(DOORB_SOUND, 0);
            break;
        case 20: PG::ChangeTaskProcess(w.hIdle, &DoorBStruggleState); break;
        case 21: PG::ChangeTaskProcess(w.hIdle, &DoorBIdleState); break;
        default: break;
    }
}

}  // namespace

void DoorBWork::ReleaseParts() {
    KillFieldWorkingTask(hIdle);
    FreeFieldSprite(pLeafA);
    FreeFieldSprite(pLeafB);
    FreeFieldSprite(pFrame);
    if (sphere.pSpace != nullptr) sphere.Detach();
}

// Leaf A turns by −angle about x = −0.6 and leaf B by +angle about x = +0.6. The yaw is applied
// after the turn, and the position is read from the sphere on each call.
Matrix4 DoorBLeafWorld(const DoorBWork& w, bool leafB) {
    const float hinge = leafB ? DOORB_HINGE_X : -DOORB_HINGE_X;
    const Vector3 p = w.sphere.GetPosition();
    TransformMatrix t;
    t.SetIdentity();
    t.Translate(-hinge, 0.0f, 0.0f);
    t.RotateZXY(0.0f, leafB ? w.angle : -w.angle, 0.0f);
    t.Translate(hinge, 0.0f, 0.0f);
    t.RotateZXY(0.0f, w.yaw, 0.0f);
    t.Translate(p.x, p.y, p.z);
    return t.m;
}

// flags is stored whole, so DOORB_LOCKED here starts the door locked. DOORB_OPEN_BIT builds the
// leaves already at angle 1.0 with open set. The main task's handle is returned; it also owns the
// sphere.
Handle CreateDoorB(float x, float y, float z, float yaw, const char* name, const char* parent, std::uint32_t flags) {
    Handle hMain, hIdle;
    DoorBWork& w =
        CreateFieldTwoTask<DoorBWork, DoorBPcb>(&DoorBMainProc, &DoorBIdleState, DOORB_IDLE_PRIORITY, &hMain, &hIdle);
    AttachFieldSphere(w.sphere, parent, DOORB_CATEGORY, hMain, {x, y, z}, DOORB_RADIUS);
    w.hIdle = hIdle;
    CopyFieldName(w.name, name);
    w.angle = 0.0f;
    w.speed = DOORB_SLOW;
    w.yaw = yaw;
    w.direction = DirectionFromYaw(yaw);
    w.open = 0;
    w.flags = flags;
    if ((flags & DOORB_OPEN_BIT) != 0) {
        w.angle = 1.0f;
        w.open = 1;
    }
    w.pLeafA = NewFieldModel(FIELD_MESH_FILE, DOORB_LEAF_A_ITEM, DoorBLeafWorld(w, false), DOORB_LEAF_A_PRIORITY);
    w.pLeafB = NewFieldModel(FIELD_MESH_FILE, DOORB_LEAF_B_ITEM, DoorBLeafWorld(w, true), DOORB_LEAF_B_PRIORITY);
    // The frame stands at the door's place, however far the leaves have swung.
    w.pFrame = NewFieldModel(FIELD_MESH_FILE, DOORB_FRAME_ITEM, FieldWorld(yaw, {x, y, z}), DOORB_FRAME_PRIORITY);
    return hMain;
}

// Lifecycle and frame messages end here with 0, so all per-frame work happens in the idle task's
// states.
Param DoorBMainProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY || type == TASKMSG_FRAME) return 0;
    if (type == MsgDelete.GetId()) {
        ReleaseGameObject<DoorBWork, DoorBPcb>(self);
        return 0;
    }
    DoorBWork* w = WorkOf(self);
    if (w == nullptr) return AnswerFieldInvalid();
    if (type == MsgSetVisible.GetId()) return 0;
    if (type == MsgLiftProbe.GetId()) return 0;  // the hero's lift search asks the struggling door too
    // w.label is the same buffer a bursting struggle writes; snprintf cuts the label to
    // DOORB_LABEL_SZ − 1 characters.
    if (type == MsgGetLabel.GetId()) {
        std::snprintf(w->label, sizeof w->label, "*%s", w->name);
        return MsgGetLabel.ToParam(w->label);
    }
    if (type == MsgGetFlags.GetId() || type == MsgPush.GetId())
        return PG::SendTaskMessage(w->hIdle, type, message.GetParam1(), self);
    // Only "open" is a known property; any other stops the VM.
    if (type == MsgQueryString.GetId()) {
        if (!IsFieldProperty(w->name, MsgQueryString.FromParam(message), "open")) VM_STOP("0");
        return w->open;
    }
    if (type == TASKMSG_NUMBER) {
        Command666(*w, static_cast<int>(message.GetParam1()));
        return 0;
    }
    if (type == MsgSpell.GetId()) return AnswerFieldInvalid();
    Param reply = 0;
    if (AnswerFieldCommon(message, w->sphere, w->name, reply)) return reply;
    return AnswerFieldInvalid();
}

// Only the struggle has a leave step, which is what removes its overlay.
Param DoorBIdleState(Handle self) { return Answer(self, {{nullptr, nullptr, &Idle}, true, false}); }
Param DoorBOpeningState(Handle self) { return Answer(self, {{&EnterOpening, nullptr, &Opening}, false, false}); }
Param DoorBClosingState(Handle self) { return Answer(self, {{&EnterClosing, nullptr, &Closing}, false, false}); }
Param DoorBStruggleState(Handle self) { return Answer(self, {{&EnterStruggle, &LeaveStruggle, &Struggle}, false, true}); }
