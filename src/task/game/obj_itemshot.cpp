/*
 * Moves an item shot as one effect task: each frame steps a billboard, a hidden model and a
 * collision entry along a fixed velocity. A solid hit, a new switch hit, the frame limit or the
 * ground ends the flight by switching the process to ItemShotEnd, whose frame deletes the game
 * object. Both processes answer spell messages with 0.
 */
#include "task/game/obj_itemshot.h"

#include "fieldsystem/fieldservice.h"
#include "system/sound/sound_calls.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/game/effect_common.h"
#include "task/game/effect_spark.h"
#include "task/game/game_run.h"
#include "task/game/task_effect.h"

// Rows are chosen by kind (1 uses row 0, 2 uses row 1, anything else row 2), and each row holds
// four animation frames.
const SpriteImageRec kItemShotImages[3][4] = {
    {{9, 0, 96, 16, 16}, {9, 16, 96, 16, 16}, {9, 32, 96, 16, 16}, {9, 48, 96, 16, 16}},
    {{9, 128, 96, 32, 32}, {9, 160, 96, 32, 32}, {9, 192, 96, 32, 32}, {9, 224, 96, 32, 32}},
    {{9, 128, 64, 32, 32}, {9, 160, 64, 32, 32}, {9, 192, 64, 32, 32}, {9, 224, 64, 32, 32}},
};

namespace {

constexpr int BURSTS = 4;
constexpr float BURST_SIZE = 1.0f, BURST_SIZE_SWITCH = 0.32f;
constexpr int SWITCH_SPARKS = 12, SWITCH_SPARK_LIFE = 10;
constexpr float SWITCH_SPARK_RADIUS = 0.5f;

const SpriteImageRec& Image(int kind, int frame) {
    // The frame wraps modulo 4, so frame 5 shows the second picture.
    const int table = kind == 1 ? 0 : kind == 2 ? 1 : 2;
    return kItemShotImages[table][frame % 4];
}

// Four bursts two steps back along the flight.
void Bursts(const ItemShotWork& w, float size) {
    // The bursts sit two velocity steps behind the shot.
    const Vector3 p = w.vPos - w.vVel * 2.0f;
    for (int i = 0; i < BURSTS; ++i) CreateShotBurstEffect(p.x, p.y, p.z, size);
}

void Flight(Handle self, ItemShotWork& w) {
    // Solid is tested first, so a shot hitting both a solid and a switch makes only size-1 bursts,
    // with no sound or sparks.
    if (w.cEntry.hitCategories.IsOn(ITEMSHOT_SOLID_MASK) != 0) {
        Bursts(w, BURST_SIZE);
        PG::ChangeTaskProcess(self, &ItemShotEnd);
        return;
    }
    // Only a switch touched for the first time this frame counts: that gives the sound, 12 sparks
    // and the small bursts.
    if (w.cEntry.hitCategories.IsNew(ITEMSHOT_SWITCH_MASK) != 0) {
        PlaySe(ITEMSHOT_SWITCH_SOUND, 0);
        CreateSparkBurst(w.vPos.x, w.vPos.y, w.vPos.z, SWITCH_SPARKS, SWITCH_SPARK_RADIUS, SWITCH_SPARK_LIFE, 255, 255,
                         255, 0, 0);
        Bursts(w, BURST_SIZE_SWITCH);
        PG::ChangeTaskProcess(self, &ItemShotEnd);
        return;
    }
    // The counter is raised before the test, so the first drawn frame uses frame 1, and the shot
    // ends on frame ITEMSHOT_FRAMES + 1.
    if (++w.nFrame > ITEMSHOT_FRAMES) {
        PG::ChangeTaskProcess(self, &ItemShotEnd);
        return;
    }
    SetEffectImage(w.pSpr, Image(w.nKind, w.nFrame));
    w.vPos = w.vPos + w.vVel;
    GetGroundHeight(w.vPos.x, w.vPos.y, w.vPos.z, GetGameRun().GetSpaceSystem());
    if (w.cEntry.GetPosition().y < GetLastGroundData().fHeight) {  // last frame's height under the new ground
        Bursts(w, BURST_SIZE);
        PG::ChangeTaskProcess(self, &ItemShotEnd);
        return;
    }
    w.cEntry.SetPosition(w.vPos.x, w.vPos.y, w.vPos.z);
    w.cModel.SetTransform(w.vPos);
    // The scale grows by one step each frame and stops at the maximum.
    w.fScale = AddStep(w.fScale, ITEMSHOT_SCALE_STEP);
    if (w.fScale > ITEMSHOT_SCALE_MAX) w.fScale = ITEMSHOT_SCALE_MAX;
    w.pSpr->rec.world.matrix = EffectWorld(w.fScale, w.vPos);
}

void Ending(Handle, ItemShotWork& w) { DeleteGameObject(w.entry); }

Param Answer(Handle self, void (*frame)(Handle, ItemShotWork&)) {
    const TaskMessage message = PG::GetTaskMessage(self);
    // Spell messages are answered with 0 before anything else.
    if (message.GetType() == MsgSpell.GetId()) return 0;
    return AnswerEffect<ItemShotWork>(self, message, frame);
}

}  // namespace

void ItemShotWork::ReleaseParts() {
    cModel.Destroy();
    FreeEffectSprite(pSpr);
    // The entry is detached only when it was attached, which did not happen if there was no root
    // space.
    if (cEntry.pSpace != nullptr) cEntry.Detach();
}

void CreateItemShot(int kind, float x, float y, float z, float vx, float vy, float vz) {
    Handle hTask;
    ItemShotWork& w = CreateEffect<ItemShotWork>(&ItemShotTask, &hTask, ITEMSHOT_TASK_PRIORITY);
    // Without a root space the shot has no collision entry, so only the frame limit or the ground
    // can end it.
    if (Space* root = GetGameRun().GetSpaceSystem().GetRoot())
        w.cEntry.Attach(root, ITEMSHOT_CATEGORY, hTask, x, y, z, ITEMSHOT_RADIUS);
    w.nKind = kind;
    w.vPos = {x, y, z};
    w.vVel = {vx, vy, vz};
    w.fScale = ITEMSHOT_SCALE_START;
    w.nFrame = 0;
    EffectBillboardDesc desc;
    // The first image comes from kind 0, so row 2, until the first frame picks the image for the
    // shot's own kind.
    desc.image = Image(0, 0);
    desc.attribute = ATR_ADD | ATR_ZWRITE_OFF;
    w.pSpr = NewEffectBillboard(desc, EffectWorld(ITEMSHOT_SCALE_START, w.vPos));
    w.cModel.Create(x, y, z, ITEMSHOT_RADIUS);
    w.cModel.SetColor(ITEMSHOT_MODEL_COLOUR);
    // The model is created hidden and is only moved, never shown.
    w.cModel.SetVisible(false);
}

Param ItemShotTask(Handle self) { return Answer(self, &Flight); }
Param ItemShotEnd(Handle self) { return Answer(self, &Ending); }
