/*
 * Helpers shared by field objects: find the parent space and attach the sphere, build the world
 * matrix and the solid model, free sprites, hide by sensor, copy names and labels, give the common
 * message answers, read the ground height and run the wind task. Creation goes block, task and
 * entry through the header template, then AttachFieldSphere, then NewFieldModel with FieldWorld.
 * The helpers that need a run read s_pCurrentGameRun: FindFieldSpace stops when there is none,
 * while FieldGroundHeight returns 0.
 */
#include "task/game/objfield/field_object.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "fieldsystem/fieldservice.h"
#include "system/resource/model_slots.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "system/spellcasting/spellname.h"
#include "task/game/game_run.h"
#include "task/game/task_field.h"
#include "xgy/motion_matrix.h"
#include "xgy/xgy_resources.h"
#include "xgy/xservice.h"

namespace {

// A label held in frame-pool memory: '*', up to 25 name characters and the terminator, 27 bytes in
// all.
struct FrameLabel {
    char text[FIELD_LABEL_SZ];
};

}  // namespace

Space* FindFieldSpace(const char* name) {
    // A null or empty parent name falls back to the root space.
    const char* wanted = name != nullptr && name[0] != '\0' ? name : "Root";
    Space* space = s_pCurrentGameRun != nullptr ? s_pCurrentGameRun->GetSpaceSystem().FindSpace(wanted) : nullptr;
    if (space == nullptr) VM_STOP("pSpace");
    return space;
}

void AttachFieldSphere(SpaceEntry& sphere, const char* parent, int category, Handle hTask, Vector3 p, float radius) {
    sphere.Attach(FindFieldSpace(parent), category, hTask, p.x, p.y, p.z, radius);
}

Matrix4 FieldWorld(float yaw, Vector3 p, float tiltX, float tiltZ) {
    TransformMatrix t;
    t.SetIdentity();
    t.RotateZXY(tiltX, yaw, tiltZ);
    t.Translate(p.x, p.y, p.z);
    return t.m;
}

MeshSprite* NewFieldModel(int meshFile, int item, const Matrix4& world, int priority) {
    MeshSprite* model = PG::NewSprite<MeshSprite>();
    VM_VERIFY(model);
    MeshDrawRec& rec = model->rec;
    // The mesh file number is resolved to its resident handle, and the item is narrowed to one
    // byte.
    rec.hMesh = GetResMeshFile(static_cast<unsigned>(meshFile));
    rec.meshIndex = static_cast<std::uint8_t>(item);
    rec.textureSlot = FIELD_MODEL_TEXTURE_SLOT;
    rec.world.matrix = world;
    rec.colour = FIELD_MODEL_COLOUR;
    // The bit is or-ed in, so the attribute bits the new sprite already had stay set.
    rec.attribute |= ATR_ENABLE_VERTEXCOLOR;
    PG::LinkSprite(model, priority, 0);
    return model;
}

void FreeFieldSprite(Sprite*& sprite) {
    if (sprite == nullptr) return;
    PG::UnlinkSprite(sprite);
    PG::FreeSprite(sprite);
    // Clearing the pointer makes a second release of the same field do nothing.
    sprite = nullptr;
}

void ShowBySensor(MeshSprite* model, const SpaceEntry& sphere, std::uint32_t sensorBit) {
    if (model == nullptr) return;
    // The camera's sensor spheres set these bits in the latch; with the bit off, the object is
    // outside that range and its model is hidden.
    if (sphere.hitAttributes.IsOn(sensorBit) != 0) {
        model->rec.attribute &= ~ATR_HIDE;
    } else {
        model->rec.attribute |= ATR_HIDE;
    }
}

void CopyFieldName(char (&field)[FIELD_NAME_SZ], const char* name) {
    // Zeroing first leaves the whole field terminated and padded, even for a short or null name.
    std::memset(field, 0, sizeof field);
    if (name != nullptr) CopySpellName(field, name);
}

const char* FieldLabelInFrame(const char* name) {
    // The block comes from PF, so it is valid for the current frame only, and no per-call free
    // exists.
    auto* pCcb = CcbClass<FrameLabel, PF>::Create();  // reports an empty pool
    VM_VERIFY(pCcb);
    // The block belongs to no task, hence the empty handle.
    FrameLabel& label = *pCcb->GetWork(Handle());
    label.text[0] = '*';
    // strncpy copies at most 25 characters after the '*' and adds no terminator when the name is
    // that long, so the last byte is forced to '\0'. For example, a 30-character name becomes '*'
    // followed by its first 25 characters.
    std::strncpy(label.text + 1, name, FIELD_NAME_SZ - 1);
    label.text[FIELD_LABEL_SZ - 1] = '\0';
    return label.text;
}

const char* FieldLabelIn(char (&buffer)[FIELD_LABEL_SZ], const char* name) {
    buffer[0] = '*';
    std::strncpy(buffer + 1, name, FIELD_NAME_SZ - 1);
    buffer[FIELD_LABEL_SZ - 1] = '\0';
    return buffer;
}

Param AnswerFieldInvalid() {
    // The string literal negated is false, so this assert always fires with that text; -1 is the
    // reply for a message a state does not take.
    VM_ASSERT(!"Invalid State");
    return -1;
}

// The centre's three floats lead the sphere's record and make up a Vector3's layout exactly.
static_assert(std::is_standard_layout_v<Sphere> && std::is_standard_layout_v<Vector3>);
static_assert(offsetof(Sphere, x) == offsetof(Vector3, x) && offsetof(Sphere, y) == offsetof(Vector3, y) &&
              offsetof(Sphere, z) == offsetof(Vector3, z));

// The reply points into the live SpaceEntry, so it follows the sphere as it moves and lasts only
// as long as the record.
const Vector3* FieldPositionReply(const SpaceEntry& sphere) { return reinterpret_cast<const Vector3*>(&sphere.sphere.x); }

bool AnswerFieldCommon(const TaskMessage& message, const SpaceEntry& sphere, const char* name, Param& reply) {
    const Param type = message.GetType();
    // The reply starts at 0, so every accepted message without an answer of its own replies 0.
    reply = 0;
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY || type == MsgSpell.GetId() || type == MsgLockOn.GetId())
        return true;
    if (type == MsgIsName.GetId()) {
        const char* asked = MsgIsName.FromParam(message);
        // Beyond matching the spell name, the asked name must be no longer than SPELLNAME_MAX; a
        // null name on either side answers 0.
        reply = name != nullptr && asked != nullptr && SpellNameEquals(name, asked) && std::strlen(asked) <= SPELLNAME_MAX ? 1 : 0;
        return true;
    }
    if (type == MsgHitTest.GetId()) {
        const HitTestParam* p = MsgHitTest.FromParam(message);
        reply = p != nullptr && sphere.ContainsPoint(p->x, p->y, p->z) ? 1 : 0;
        return true;
    }
    if (type == MsgGetName.GetId()) {
        reply = MsgGetName.ToParam(name);
        return true;
    }
    if (type == MsgGetPosition.GetId()) {
        reply = MsgGetPosition.ToParam(FieldPositionReply(sphere));
        return true;
    }
    // False hands the message back to the caller's own answers.
    return false;
}

float FieldGroundHeight(float x, float y, float z) {
    if (s_pCurrentGameRun == nullptr) return 0.0f;
    // GetLastGroundData holds the result of the GetGroundHeight call just made, so the two calls
    // must stay back to back.
    return GetGroundHeight(x, y, z, s_pCurrentGameRun->GetSpaceSystem()) ? GetLastGroundData().fHeight : 0.0f;
}

MeshItem* FieldMeshItem(int meshFile, int item) {
    MeshFile* file = MeshFileServiceP0::GetData(GetResMeshFile(static_cast<unsigned>(meshFile)));
    // A missing file, a negative item or an item past the end all give null instead of an index
    // out of range.
    if (file == nullptr || item < 0 || item >= file->GetNum()) return nullptr;
    return file->Get(item);
}

Handle CreateFieldWind(TaskProc state, int meshFile, int base, int a, int b) {
    auto* pCcb = CcbClass<FieldWindWork, PG>::Create();
    // Unlike CreateFieldObject, the wind task is not registered and gets no sphere or name.
    if (pCcb == nullptr) VM_STOP("pCcb");
    const Handle hTask = PG::CreateTask(state, FIELD_OBJECT_PRIORITY, pCcb);
    FieldWindWork& w = *pCcb->GetWork(hTask);
    w.phase = 0.0f;
    w.meshFile = meshFile;
    w.base = base;
    w.a = a;
    w.b = b;
    return hTask;
}

void FieldWindStep(FieldWindWork& w) {
    w.phase += FIELD_WIND_STEP;
    // sin's range of −1 to 1 maps t to 0 to 1: phase 0 gives 0.5, and phase π/2 gives 1, which is
    // item a alone.
    const float t = (std::sin(w.phase) + 1.0f) / 2.0f;
    MeshItem* base = FieldMeshItem(w.meshFile, w.base);
    MeshItem* a = FieldMeshItem(w.meshFile, w.a);
    MeshItem* b = FieldMeshItem(w.meshFile, w.b);
    if (base != nullptr && a != nullptr && b != nullptr) MorphVertices(*base, *a, *b, t);
}
