// What every field object shares: creation, the common head of its work record, the model sprite,
// the visibility by the camera's sensor spheres, the labels and the common answers.
//
// A field object is a game object of PG. Its work record W lives in a control block of PG (the
// task's user pointer) and, for most kinds, begins with the common head:
//
//   struct TuftWork { GameObjectEntry entry; SpaceEntry sphere; char name[FIELD_NAME_SZ]; ... };
//   Handle h; TuftWork& w = CreateFieldObject<TuftWork>(&TuftStanding, 8, &h);  // block, task, entry
//   AttachFieldSphere(w.sphere, parent, 5, h, p, 0.5f);                        // "pSpace" when none
//   w.pModel = NewFieldModel(11, 6, FieldWorld(yaw, p));                       // then the name, ...
//
// The first state gets message 1 inside `CreateFieldObject`, before the record is filled: its
// enter handling may only reset its own counters. `MsgDelete` runs `ReleaseGameObject`, which
// kills the task, takes the entry out of the registry when it is still there, calls W's
// `ReleaseParts` and gives the block back.
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "common/report.h"
#include "spacesystem/spaceentry.h"
#include "task/game/game_object_release.h"
#include "task/game/sub_game.h"
#include "typesafeprocess/p_system/ccbclass.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"
#include "typesafeprocess/p_system/sprite_kinds.h"
#include "typesafeprocess/p_system/taskmessage.h"
#include "xgy/mesh.h"

class Space;

constexpr int FIELD_NAME_SZ = 26;          // 25 characters and a terminator
constexpr int FIELD_LABEL_SZ = FIELD_NAME_SZ + 1;
constexpr int FIELD_OBJECT_PRIORITY = 8;   // grass, trees, gravestones, craters, insects, wind
constexpr int FIELD_EFFECT_PRIORITY = 4;   // dry-ice smoke, smoke, fire
constexpr int FIELD_MODEL_PRIORITY = 21;
constexpr int FIELD_MESH_FILE = 11;
constexpr int TREE_MESH_FILE = 13;
constexpr std::uint8_t FIELD_MODEL_TEXTURE_SLOT = 2;  // the draw mode of the solid models
constexpr std::uint32_t FIELD_MODEL_COLOUR = 0xFFFF00;

// The camera's sensor bits of the attribute latch.
constexpr std::uint32_t SENSOR_INNER = 0x100000;   // radius 0.8
constexpr std::uint32_t SENSOR_NEAR = 0x200000;    // radius 4
constexpr std::uint32_t SENSOR_MIDDLE = 0x400000;  // radius 7
constexpr std::uint32_t SENSOR_FAR = 0x800000;     // radius 13
// The category latch's bits the kinds read.
constexpr std::uint32_t HIT_HERO_BODY = 0x1;
constexpr std::uint32_t HIT_HERO_ATTACK = 0x200;
constexpr std::uint32_t HIT_ATTACK_OR_BLAST = 0xA00;

template <class W>
using FieldCcb = CcbClass<W, PG>;

// "Invalid State": reported, -1.
Param AnswerFieldInvalid();

template <class W>
W* FieldWorkOf(Handle self) {
    return FieldCcb<W>::WorkOf(self);
}

// Creation steps 1 to 3: a control block of PG (none: the stop "pCcb"), the task with its first
// state at the priority, the registry entry.
template <class W>
W& CreateFieldObject(TaskProc first, int priority, Handle* phTask) {
    static_assert(CcbFits<W, PG>, "size < sizeof(pCcb->work)");
    FieldCcb<W>* pCcb = FieldCcb<W>::Create();
    if (pCcb == nullptr) VM_STOP("pCcb");
    const Handle hTask = PG::CreateTask(first, priority, pCcb);
    W& w = *pCcb->GetWork(hTask);
    RegisterGameObject(w.entry, hTask);
    if (phTask != nullptr) *phTask = hTask;
    return w;
}

// The space of that name in the current run ("Root" for an empty or null name); stops on "pSpace"
// when there is none (or no run is current).
Space* FindFieldSpace(const char* name);
// Steps 4 and 5: the parent space found and the sphere attached there.
void AttachFieldSphere(SpaceEntry& sphere, const char* parent, int category, Handle hTask, Vector3 p, float radius);

// Identity, RotateZXY(x, yaw, z), then the translation to p.
Matrix4 FieldWorld(float yaw, Vector3 p, float tiltX = 0.0f, float tiltZ = 0.0f);
// A solid model of the mesh file's item: texture slot 2, colour 0xFFFF00, vertex colours on,
// priority 21 (unless given), sub-layer 0, linked. No free sprite stops.
MeshSprite* NewFieldModel(int meshFile, int item, const Matrix4& world, int priority = FIELD_MODEL_PRIORITY);
// Unlinks and frees a sprite of PG and clears the pointer; null is left alone.
void FreeFieldSprite(Sprite*& sprite);
template <class S>
void FreeFieldSprite(S*& sprite) {
    Sprite* s = sprite;
    FreeFieldSprite(s);
    sprite = nullptr;
}
// `ATR_HIDE` cleared while the sphere's attribute latch has the sensor bit on, else set.
void ShowBySensor(MeshSprite* model, const SpaceEntry& sphere, std::uint32_t sensorBit);

// The name cut to 25 characters (an empty name for null).
void CopyFieldName(char (&field)[FIELD_NAME_SZ], const char* name);
// "*" and the name in a control block of PF: valid until the next frame.
const char* FieldLabelInFrame(const char* name);
// "*" and the name in the caller's buffer (one per state): valid until the next request.
const char* FieldLabelIn(char (&buffer)[FIELD_LABEL_SZ], const char* name);

// What a state does on the messages every state answers alike: its entry (1), its leaving (2) and
// its frame (3); null parts do nothing.
template <class W>
struct FieldStateSteps {
    void (*enter)(W&) = nullptr;
    void (*leave)(W&) = nullptr;
    void (*frame)(Handle, W&) = nullptr;
};
// MsgDelete releases the object (the record W in a control block), 1, 2 and 3 run the steps; true
// (with the reply 0) when the message was one of them, or came when the record was already gone
// (2: 0, anything else "Invalid State").
template <class W>
bool AnswerFieldSteps(Handle self, const TaskMessage& message, const FieldStateSteps<W>& steps, Param& reply) {
    const Param type = message.GetType();
    reply = 0;
    if (type == MsgDelete.GetId()) {
        ReleaseGameObject<W>(self);
        return true;
    }
    W* w = FieldWorkOf<W>(self);
    if (w == nullptr) {
        if (type != TASKMSG_DESTROY) reply = AnswerFieldInvalid();
        return true;
    }
    if (type == TASKMSG_CREATE) {
        if (steps.enter != nullptr) steps.enter(*w);
        return true;
    }
    if (type == TASKMSG_DESTROY) {
        if (steps.leave != nullptr) steps.leave(*w);
        return true;
    }
    if (type == TASKMSG_FRAME) {
        if (steps.frame != nullptr) steps.frame(self, *w);
        return true;
    }
    return false;
}

// The common answers of a field object with a sphere (and a name, null for kinds without one):
// 1, 2, `MsgSpell`, `MsgLockOn` 0; `MsgIsName` 1 for its name (25 characters; always 0 without a
// name); `MsgHitTest` 1 when the point lies inside the sphere; `MsgGetName` the name;
// `MsgGetPosition` the sphere's centre. True (with the reply) when the message was one of them.
bool AnswerFieldCommon(const TaskMessage& message, const SpaceEntry& sphere, const char* name, Param& reply);
// The centre of the sphere as a position reply: the object's own, so a caller that keeps the
// address reads where the object is now.
const Vector3* FieldPositionReply(const SpaceEntry& sphere);
// The ground height under the point in the current run; 0 where there is no ground (or no run).
float FieldGroundHeight(float x, float y, float z);

// The wind of grass and trees: a task of its own (not registered, no sphere, no name) that bends
// the one shared model every frame: phase + 0.06, w = (sin(phase) + 1) / 2, item `base` of the
// resident mesh file becomes w × item `a` + (1 − w) × item `b`. It answers 1 to 3 only (anything
// else, `MsgDelete` too, is "Invalid State"), so it lasts until PG is re-initialised.
struct FieldWindWork {
    float phase = 0.0f;
    std::int32_t meshFile = 0;
    std::int32_t base = 0, a = 0, b = 0;
};
constexpr float FIELD_WIND_STEP = 0.06f;
Handle CreateFieldWind(TaskProc state, int meshFile, int base, int a, int b);
// The wind's frame step; a file without the three items is left alone.
void FieldWindStep(FieldWindWork& w);
// Item n of the resident mesh file, null when the file has no such item.
MeshItem* FieldMeshItem(int meshFile, int item);
