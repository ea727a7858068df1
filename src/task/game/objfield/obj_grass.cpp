/*
 * Runs a grass tuft with a sphere and a model in three states: standing, shaking and cut. Standing
 * watches the sphere: a new hero body contact tilts the grass in one of eight directions and eases
 * it back, while a new hero attack cuts it. Cutting scatters four leaves, three bugs when the flag
 * asks, sometimes a heart, and then deletes the grass. A separate wind task, made by
 * CreateGrassMorph, animates the grass mesh.
 */
#include "task/game/objfield/obj_grass.h"

#include "orvcore_random.h"
#include "system/sound/sound_calls.h"
#include "task/game/objfield/obj_bug.h"
#include "task/game/task_effect.h"
#include "task/game/task_fielditem.h"

// Diagonal entries have length √2, so a diagonal shake leans further than a straight one.
const float kShakeDirections[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

void GrassWork::ReleaseParts() {
    FreeFieldSprite(pModel);
    if (sphere.pSpace != nullptr) sphere.Detach();
}

namespace {

// The answers of every grass state: the common ones (no position), the label in PF, the frame.
Param Answer(Handle self, void (*enter)(GrassWork&), void (*frame)(Handle, GrassWork&)) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    Param reply = 0;
    // The state's enter and frame steps get the first say on each message.
    if (AnswerFieldSteps<GrassWork>(self, message, {enter, nullptr, frame}, reply)) return reply;
    GrassWork& w = *FieldWorkOf<GrassWork>(self);
    if (type == MsgGetLabel.GetId()) return MsgGetLabel.ToParam(FieldLabelInFrame(w.name));
    if (type != MsgGetPosition.GetId() && AnswerFieldCommon(message, w.sphere, w.name, reply)) return reply;
    return AnswerFieldInvalid();
}

void Standing(Handle self, GrassWork& w) {
    ShowBySensor(w.pModel, w.sphere, SENSOR_NEAR);
    // Attack is checked before body contact, so a hit that is both cuts the grass.
    if (w.sphere.hitCategories.IsNew(HIT_HERO_ATTACK) != 0) {
        PG::ChangeTaskProcess(self, &GrassCutState);
        return;
    }
    if (w.sphere.hitCategories.IsNew(HIT_HERO_BODY) != 0) {
        const int k = RandomBelow(8);
        w.dirX = kShakeDirections[k][0];
        w.dirZ = kShakeDirections[k][1];
        PG::ChangeTaskProcess(self, &GrassShakingState);
    }
}

void Shaking(Handle self, GrassWork& w) {
    // Tilt starts at 1.0 from EnterShake. Clamping to exactly 0 lets the equality test end the
    // shake and return to standing.
    w.tilt -= GRASS_TILT_STEP;
    if (w.tilt < 0.0f) w.tilt = 0.0f;
    w.pModel->rec.world.matrix = FieldWorld(w.angle, w.sphere.GetPosition(), w.dirX * w.tilt, w.dirZ * w.tilt);
    if (w.tilt == 0.0f) PG::ChangeTaskProcess(self, &GrassStandingState);
}

// Runs as the cut state's frame step. It uses EnterShake as its enter step, so cutting plays the
// grass sound first. The leaves spawn at four corners 0.15 out and 0.4 up, and a heart appears
// only when RandomBelow(20) returns 0.
void Cut(Handle, GrassWork& w) {
    const Vector3 p = w.sphere.GetPosition();
    if ((w.flags & GRASS_BUGS_BIT) != 0)
        for (int i = 0; i < 3; ++i) CreateBug(p.x, p.y, p.z, "Root");
    SpawnLeafAt(p.x + 0.15f, p.y + 0.4f, p.z + 0.15f);
    SpawnLeafAt(p.x + 0.15f, p.y + 0.4f, p.z - 0.15f);
    SpawnLeafAt(p.x - 0.15f, p.y + 0.4f, p.z + 0.15f);
    SpawnLeafAt(p.x - 0.15f, p.y + 0.4f, p.z - 0.15f);
    if (RandomBelow(20) == 0) SpawnHeartAt(p.x + 0.5f, p.y + 0.5f, p.z + 0.5f);
    DeleteGameObject(w.entry);
}

void EnterStanding(GrassWork& w) { w.tilt = 0.0f; }
void EnterShake(GrassWork& w) {
    w.tilt = 1.0f;
    PlaySe(GRASS_SOUND, 0);
}

}  // namespace

Handle CreateGrass(const char* name, float x, float y, float z, float angle, const char* parent, std::uint32_t flags) {
    Handle hTask;
    GrassWork& w = CreateFieldObject<GrassWork>(&GrassStandingState, FIELD_OBJECT_PRIORITY, &hTask);
    AttachFieldSphere(w.sphere, parent, GRASS_CATEGORY, hTask, {x, y, z}, GRASS_RADIUS);
    w.pModel = NewFieldModel(FIELD_MESH_FILE, GRASS_MESH_ITEM, FieldWorld(angle, {x, y, z}));
    CopyFieldName(w.name, name);
    w.tilt = 0.0f;
    w.angle = angle;
    w.flags = flags;
    return hTask;
}

// Makes the wind task from the grass mesh item and two wind items; GrassWindState then steps its
// work each frame.
Handle CreateGrassMorph() {
    return CreateFieldWind(&GrassWindState, FIELD_MESH_FILE, GRASS_MESH_ITEM, GRASS_WIND_ITEM_A, GRASS_WIND_ITEM_B);
}

void SpawnLeafAt(float x, float y, float z) { CreateLeafEffect(x, y, z); }
void SpawnHeartAt(float x, float y, float z) { CreateFieldItemHeart(x, y, z); }

Param GrassStandingState(Handle self) { return Answer(self, &EnterStanding, &Standing); }
Param GrassShakingState(Handle self) { return Answer(self, &EnterShake, &Shaking); }
Param GrassCutState(Handle self) { return Answer(self, &EnterShake, &Cut); }

Param GrassWindState(Handle self) {
    const Param type = PG::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY) return 0;
    if (type != TASKMSG_FRAME) return AnswerFieldInvalid();
    auto* pCcb = static_cast<CcbClass<FieldWindWork, PG>*>(PG::GetTaskParam(self));
    if (pCcb != nullptr) FieldWindStep(*pCcb->GetWork(self));
    return 0;
}
