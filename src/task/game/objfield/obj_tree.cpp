/*
 * Runs a tree as one task that switches between a standing and a shaking state, each described by
 * a TreeState. Answer tries the state's enter, leave and frame steps, then pushes, the label
 * request, the lift probe and the common field messages. Standing reacts to blows and somersaults.
 * Pushes and somersaults start a shake, which bends the model for a few frames, drops leaves and
 * maybe a heart, and returns to standing. The stage wind is a separate task that reuses the grass
 * wind state.
 */
#include "task/game/objfield/obj_tree.h"

#include "orvcore_random.h"
#include "system/sound/sound_calls.h"
#include "task/game/area_tint.h"
#include "task/game/effect_spark.h"
#include "task/game/objfield/obj_grass.h"
#include "task/game/objpchar/pchar_frame.h"
#include "task/game/task_effect.h"
#include "task/game/task_field.h"
#include "task/game/task_scripttalk.h"

void TreeWork::ReleaseParts() {
    FreeFieldSprite(pModel);
    if (sphere.pSpace != nullptr) sphere.Detach();
}

namespace {

// Label buffers shared by all trees, one per state; MsgGetLabel writes the label for the asking
// tree's name into them.
char s_szStandingLabel[FIELD_LABEL_SZ];
char s_szShakingLabel[FIELD_LABEL_SZ];

// A null push handler still answers the push message with 0, so a shaking tree ignores pushes.
struct TreeState {
    FieldStateSteps<TreeWork> steps;
    void (*push)(Handle, TreeWork&, PushParam*);
    char (*label)[FIELD_LABEL_SZ];
};

Param Answer(Handle self, const TreeState& state) {
    const TaskMessage message = PG::GetTaskMessage(self);
    const Param type = message.GetType();
    Param reply = 0;
    if (AnswerFieldSteps<TreeWork>(self, message, state.steps, reply)) return reply;
    TreeWork& w = *FieldWorkOf<TreeWork>(self);
    if (type == MsgPush.GetId()) {
        if (state.push != nullptr) state.push(self, w, MsgPush.FromParam(message));
        return 0;
    }
    if (type == MsgGetLabel.GetId()) return MsgGetLabel.ToParam(FieldLabelIn(*state.label, w.name));
    if (type == MsgLiftProbe.GetId()) return 0;  // the hero's lift search asks the pushables too
    if (AnswerFieldCommon(message, w.sphere, w.name, reply)) return reply;
    return AnswerFieldInvalid();
}

// A blow returns early, so a somersault that arrives in the same frame does not shake the tree.
// Effects sit 0.5 above the base.
void Standing(Handle self, TreeWork& w) {
    ShowBySensor(w.pModel, w.sphere, SENSOR_FAR);
    ApplyAreaTint(w.sphere, w.pModel);
    if (w.sphere.hitCategories.IsNew(HIT_HERO_ATTACK) != 0) {
        const Vector3 p{w.base.x, w.base.y + 0.5f, w.base.z};
        CreateHitFlashEffect(p.x, p.y, p.z);
        CreateSparkBurst(p.x, p.y, p.z, 12, 1.0f, 10, 155, 255, 0, 0, 0);
        PlaySe(TREE_STRIKE_SOUND, 0);
        return;
    }
    if (w.sphere.hitAttributes.IsNew(SOMERSAULT_ATTRIBUTE) != 0) PG::ChangeTaskProcess(self, &TreeShakingState);
}

void PushStanding(Handle self, TreeWork&, PushParam* push) {
    // Setting moved tells the pusher that the tree reacted.
    if (push != nullptr) push->moved = 1;
    PG::ChangeTaskProcess(self, &TreeShakingState);
}

void Shaking(Handle self, TreeWork& w) {
    // shake drops from 1.0 by 0.1 each frame. The clamp makes the exact compare with 0 below end
    // the shake after about ten frames.
    w.shake -= TREE_SHAKE_STEP;
    if (w.shake < 0.0f) w.shake = 0.0f;
    // Each frame picks one of eight directions at random, bent by 0.4 × shake, so the sway shrinks
    // to upright.
    const int k = RandomBelow(8);
    w.dirX = kShakeDirections[k][0] * TREE_BEND;
    w.dirZ = kShakeDirections[k][1] * TREE_BEND;
    w.pModel->rec.world.matrix = FieldWorld(w.angle, w.base, w.dirX * w.shake, w.dirZ * w.shake);
    if (w.shake != 0.0f) return;
    const Vector3 b = w.base;
    // Four leaves at the corners 0.5 off the base and 2.0 up, and a heart one time in three.
    SpawnLeafAt(b.x + 0.5f, b.y + 2.0f, b.z + 0.5f);
    SpawnLeafAt(b.x + 0.5f, b.y + 2.0f, b.z - 0.5f);
    SpawnLeafAt(b.x - 0.5f, b.y + 2.0f, b.z + 0.5f);
    SpawnLeafAt(b.x - 0.5f, b.y + 2.0f, b.z - 0.5f);
    if (RandomBelow(3) == 0) SpawnHeartAt(b.x + 0.5f, b.y + 2.0f, b.z + 0.5f);
    PG::ChangeTaskProcess(self, &TreeStandingState);
}

void EnterStanding(TreeWork& w) { w.shake = 0.0f; }
void EnterShaking(TreeWork& w) {
    w.shake = 1.0f;
    PlaySe(TREE_SHAKE_SOUND, 0);
    // Needs the label bit, the hero's body touching at this moment (IsOn rather than IsNew) and a
    // current game run. The label then starts after a delay of 15.
    if ((w.flags & TREE_LABEL_BIT) != 0 && w.sphere.hitCategories.IsOn(HIT_HERO_BODY) != 0 && s_pCurrentGameRun != nullptr) {
        char label[FIELD_LABEL_SZ];
        ScriptTalk::RunNow(StartScriptTalk(FieldLabelIn(label, w.name), s_pCurrentGameRun, TREE_LABEL_DELAY));
    }
}
// Puts the model upright again, whether the shake ended normally or the state was left early.
void LeaveShaking(TreeWork& w) { w.pModel->rec.world.matrix = FieldWorld(w.angle, w.base); }

const TreeState kStanding = {{&EnterStanding, nullptr, &Standing}, &PushStanding, &s_szStandingLabel};
const TreeState kShaking = {{&EnterShaking, &LeaveShaking, &Shaking}, nullptr, &s_szShakingLabel};

}  // namespace

Handle CreateTree(const char* name, float x, float y, float z, float angle, const char* parent, std::uint32_t flags) {
    Handle hTask;
    TreeWork& w = CreateFieldObject<TreeWork>(&TreeStandingState, FIELD_OBJECT_PRIORITY, &hTask);
    // The sphere sits 0.375 above the model's base. base keeps the unraised point for the model
    // and the effects.
    AttachFieldSphere(w.sphere, parent, TREE_CATEGORY, hTask, {x, y + TREE_SPHERE_LIFT, z}, TREE_RADIUS);
    w.pModel = NewFieldModel(TREE_MESH_FILE, TREE_MESH_ITEM, FieldWorld(angle, {x, y, z}));
    w.pModel->rec.alpha = TREE_ALPHA;
    CopyFieldName(w.name, name);
    w.base = {x, y, z};
    w.shake = 0.0f;
    w.angle = angle;
    w.flags = flags;
    return hTask;
}

// One wind task drives the tree mesh's two wind items; it is made once per stage.
Handle CreateTreeMorph() { return CreateFieldWind(&TreeWindState, TREE_MESH_FILE, TREE_MESH_ITEM, TREE_WIND_ITEM_A, TREE_WIND_ITEM_B); }

Param TreeStandingState(Handle self) { return Answer(self, kStanding); }
Param TreeShakingState(Handle self) { return Answer(self, kShaking); }
Param TreeWindState(Handle self) { return GrassWindState(self); }
