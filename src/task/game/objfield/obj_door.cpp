/*
 * A door is two tasks over one work. The main task owns the sphere and answers messages; script
 * numbers 0 to 3 pick a move. The idle task runs the idle, opening and closing states, whose enter
 * and leave steps start and stop the sound and the rumble. Both leaves slide apart along the
 * door's own axis by the offset. Each move switches the sphere's category once, when the offset
 * passes DOOR_PASS_OFFSET.
 */
#include "task/game/objfield/obj_door.h"

#include <algorithm>
#include <cstring>

#include "orvcore.h"
#include "platform/debug_output.h"
#include "system/control/systemcore_input.h"
#include "system/sound/sound_calls.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/game/objfield/field_label_run.h"
#include "task/game/objfield/field_two_task.h"
#include "xgy/motion_matrix.h"

namespace {

using DoorCcb = FieldCcb<DoorWork>;

DoorWork* Work(Handle self) { return FieldWorkOf<DoorWork>(self); }

void PlaceLeaves(DoorWork& w) {
    if (w.pLeafA != nullptr) w.pLeafA->rec.world.matrix = DoorLeafWorld(w, -1.0f);
    if (w.pLeafB != nullptr) w.pLeafB->rec.world.matrix = DoorLeafWorld(w, 1.0f);
}

// The leaf is unlinked and linked again so that it draws at its own priority.
MeshSprite* NewLeaf(const DoorWork& w, int item, float sign, int priority) {
    MeshSprite* leaf = NewFieldModel(FIELD_MESH_FILE, item, DoorLeafWorld(w, sign));
    PG::UnlinkSprite(leaf);
    PG::LinkSprite(leaf, priority, 0);
    return leaf;
}

void ShowLeaves(DoorWork& w) {
    ShowBySensor(w.pLeafA, w.sphere, SENSOR_FAR);
    ShowBySensor(w.pLeafB, w.sphere, SENSOR_FAR);
}

// The idle task's states: 1, 2 and 3 run the steps, anything else is "Invalid State".
Param AnswerIdle(Handle self, const FieldStateSteps<DoorWork>& steps) {
    Param reply = 0;
    if (AnswerWorkingSteps<DoorWork, DoorCcb>(self, PG::GetTaskMessage(self), steps, reply)) return reply;
    return AnswerFieldInvalid();
}

void StartMove(DoorWork& w, int open) {
    // The target is stored at the start, so a script asking "open" during the move gets where the
    // door is going.
    w.open = open;
    // Cleared here so that every move switches the category exactly once.
    w.categorySwitched = 0;
    PlaySe(DOOR_MOVE_SOUND, 0);
    StartVibration(0, DOOR_RUMBLE_FORCE, 0);
}
void EndMove(DoorWork&) {
    // The leave step runs whichever way the move ends, so the sound and rumble never outlast it.
    GetSystemCore().soundSystem.StopSoundSlot(DOOR_MOVE_SOUND);
    StopVibration();
}
void EnterOpening(DoorWork& w) { StartMove(w, 1); }
void EnterClosing(DoorWork& w) { StartMove(w, 0); }

// Every frame the leaves are shown while the far sensor touches the door; a move then slides them.
void Idle(Handle, DoorWork& w) { ShowLeaves(w); }

void Opening(Handle self, DoorWork& w) {
    ShowLeaves(w);
    // The clamp makes the exact equality below reachable whatever the speed.
    w.offset = std::min(w.offset + w.speed, DOOR_OPEN_OFFSET);
    if (w.offset > DOOR_PASS_OFFSET && w.categorySwitched == 0) {
        w.categorySwitched = 1;
        w.sphere.SetCategory(DOOR_OPEN_CATEGORY);
    }
    PlaceLeaves(w);
    if (w.offset == DOOR_OPEN_OFFSET) PG::ChangeTaskProcess(self, &DoorIdleState);
}

void Closing(Handle self, DoorWork& w) {
    ShowLeaves(w);
    // The floor of 0 lets the exact test against 0.0f end the close.
    w.offset = std::max(w.offset - w.speed, 0.0f);
    if (w.offset < DOOR_PASS_OFFSET && w.categorySwitched == 0) {
        w.categorySwitched = 1;
        w.sphere.SetCategory(DOOR_SHUT_CATEGORY);
    }
    PlaceLeaves(w);
    if (w.offset == 0.0f) PG::ChangeTaskProcess(self, &DoorIdleState);
}

// "open"; any other property is a script author's error: reported with the door's name, then the
// stop "0".
int QueryDoor(const DoorWork& w, const char* property) {
    if (!IsFieldProperty(w.name, property, "open")) VM_STOP("0");
    return w.open;
}

void Command(DoorWork& w, int code) {
    // Codes 0 and 2 open and 1 and 3 close; 0 and 1 move at the slow step, 2 and 3 at the fast
    // one. Other codes are ignored.
    if (code < 0 || code > 3) return;
    w.speed = code < 2 ? DOOR_SLOW_STEP : DOOR_FAST_STEP;
    const bool opening = code % 2 == 0;
    // The move runs on the idle task, not on the main task that got the message.
    PG::ChangeTaskProcess(w.hIdle, opening ? &DoorOpeningState : &DoorClosingState);
}

}  // namespace

// The idle task goes first: a move's leave step stops the sound and the rumble.
void DoorWork::ReleaseParts() {
    KillFieldWorkingTask(hIdle);
    FreeFieldSprite(pLeafA);
    FreeFieldSprite(pLeafB);
    if (sphere.pSpace != nullptr) sphere.Detach();
}

// The slide comes before the yaw, so the leaves move along the door's rotated axis. With yaw 0 and
// offset 1, leaf A sits at the door's x minus 1.
Matrix4 DoorLeafWorld(const DoorWork& w, float sign) {
    const Vector3 p = w.sphere.GetPosition();
    TransformMatrix t;
    t.SetIdentity();
    t.Translate(sign * w.offset, 0.0f, 0.0f);
    t.RotateZXY(0.0f, w.yaw, 0.0f);
    t.Translate(p.x, p.y, p.z);
    return t.m;
}

Handle CreateDoor(float x, float y, float z, float yaw, const char* name, const char* parent, std::uint32_t flags) {
    Handle hMain, hIdle;
    // The main task is the one returned and the one the sphere reports, so messages reach
    // DoorMainProc; the idle task's handle is kept for commands and release.
    DoorWork& w = CreateFieldTwoTask<DoorWork, DoorCcb>(&DoorMainProc, &DoorIdleState, DOOR_IDLE_PRIORITY, &hMain, &hIdle);
    w.hIdle = hIdle;
    AttachFieldSphere(w.sphere, parent, DOOR_SHUT_CATEGORY, hMain, {x, y, z}, DOOR_RADIUS);
    CopyFieldName(w.name, name);
    w.offset = 0.0f;
    w.speed = DOOR_SLOW_STEP;
    w.yaw = yaw;
    w.categorySwitched = 0;
    w.open = 0;
    // A door created open starts at full offset, already in the open category, and skips the move.
    if ((flags & DOOR_OPEN_BIT) != 0) {
        w.offset = DOOR_OPEN_OFFSET;
        w.open = 1;
        w.sphere.SetCategory(DOOR_OPEN_CATEGORY);
    }
    // The leaves are made after the offset is set, so an open door shows them apart from its first
    // frame.
    w.pLeafA = NewLeaf(w, DOOR_LEAF_A_ITEM, -1.0f, DOOR_LEAF_A_PRIORITY);
    w.pLeafB = NewLeaf(w, DOOR_LEAF_B_ITEM, 1.0f, DOOR_LEAF_B_PRIORITY);
    return hMain;
}

Param DoorMainProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    // Engine messages need nothing from the main task; the idle task does the per-frame work.
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY || type == TASKMSG_FRAME) return 0;
    if (type == MsgDelete.GetId()) {
        ReleaseGameObject<DoorWork>(self);
        return 0;
    }
    DoorWork* w = Work(self);
    // Once the work is released, every remaining message is invalid.
    if (w == nullptr) return AnswerFieldInvalid();
    if (type == MsgQueryString.GetId()) return QueryDoor(*w, MsgQueryString.FromParam(message));
    if (type == TASKMSG_NUMBER) {
        Command(*w, static_cast<int>(message.GetParam1()));
        return 0;
    }
    if (type == MsgSpell.GetId()) return AnswerFieldInvalid();
    Param reply = 0;
    if (AnswerFieldCommon(message, w->sphere, w->name, reply)) return reply;
    return AnswerFieldInvalid();
}

// The idle state has only a frame step, so entering or leaving it makes no sound.
Param DoorIdleState(Handle self) { return AnswerIdle(self, {nullptr, nullptr, &Idle}); }
Param DoorOpeningState(Handle self) { return AnswerIdle(self, {&EnterOpening, &EndMove, &Opening}); }
Param DoorClosingState(Handle self) { return AnswerIdle(self, {&EnterClosing, &EndMove, &Closing}); }
