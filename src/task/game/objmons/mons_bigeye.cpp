/*
 * Runs BigEye monsters that share one mesh set, loaded and released by the script's DOC lines. A
 * VIEW line creates a monster whose main, AI and flash tasks share one work block. The AI
 * alternates between hovering in place, firing shot rings near the camera, and drifting in one of
 * eight directions, bobbing around its base height in both states. The sprite draws the set's mesh
 * directly, so CameraGate hides the eye whenever the set is gone.
 */
#include "task/game/objmons/mons_bigeye.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "common/report.h"
#include "orvcore_direction.h"
#include "orvcore_random.h"
#include "platform/file.h"
#include "system/file/input_file.h"
#include "task/game/game_run.h"
#include "task/game/objfield/obj_grass.h"
#include "task/game/objnpc/npc_common.h"
#include "task/game/task_mt.h"

namespace bigeye {

ScriptCommand* CommandObject() { return Kind::CommandObject(); }

void LoadDoc() {
    // Releasing first lets a repeated CREATE replace the earlier set.
    ReleaseDoc();
    doc.hMesh = MeshFileServiceP2::Create();
    InputFile probe;
    // The file is opened first so a missing file is reported instead of being loaded; on success
    // the handle is kept.
    if (probe.OpenReadFile(MESH_FILE) && MeshFileServiceP2::Load(doc.hMesh, MESH_FILE) != 0) return;
    ReportFileError(MESH_FILE, "cannot be read: the eyes go without it");
    // After a failure the handle is released and cleared, so DocMesh returns null and VIEW lines
    // are refused.
    ReleaseDoc();
}

void ReleaseDoc() {
    MeshFileServiceP2::Release(doc.hMesh);
    doc.hMesh = {};
}

MeshFile* DocMesh() {
    // Returns null for an empty or invalid handle, missing data or a set with no items.
    if (doc.hMesh.IsNull() || !MeshFileServiceP2::IsValid(doc.hMesh)) return nullptr;
    MeshFile* mesh = MeshFileServiceP2::GetData(doc.hMesh);
    return mesh != nullptr && mesh->GetNum() > 0 ? mesh : nullptr;
}

bool HasItem(int item) {
    const MeshFile* mesh = DocMesh();
    return mesh != nullptr && item >= 0 && item < mesh->GetNum();
}

int Traits::Execute(ScriptContext& line) {
    const auto is = [](const char* token, const char* word) { return std::strcmp(token, word) == 0; };
    // Unknown DOC words, and lines that are neither DOC nor VIEW, return 0.
    if (is(line.Token(1), "DOC")) {
        if (is(line.Token(2), "CREATE")) {
            LoadDoc();
            return 1;
        }
        if (is(line.Token(2), "RELEASE")) {
            ReleaseDoc();
            return 1;
        }
        return 0;
    }
    if (!is(line.Token(1), "VIEW")) return 0;
    // A VIEW line with the eye item not loaded is reported and creates nothing.
    if (!HasItem(EYE_ITEM)) {
        ReportMonsterSetNotLoaded(WORD);
        return 0;
    }
    const auto number = [&](int n) { return static_cast<float>(std::atof(line.Token(n))); };
    CreateBigEye(line.Token(2), number(3), number(4), number(5), line.Token(MONSTER_SPACE_TOKEN));
    return 1;
}

void Traits::Drops(Work&, Vector3 c) {
    SpawnMonsterDeathDust(c);
    SpawnHeartAt(c.x, c.y + HEART_RAISE, c.z);
}

Handle CreateBigEye(const char* name, float x, float y, float z, const char* space) {
    Handle hMain;
    Work& w = CreateMonsterWork<Work>(&Kind::MainProc, MONSTER_MAIN_PRIORITY, &hMain);
    w.cSphere.Attach(FindMonsterSpace(space), Traits::SPHERE.category, hMain, x, y, z, Traits::SPHERE.radius);
    void* block = PG::GetTaskParam(hMain);
    // Both helper tasks get the main task's parameter block, so all three read the same Work.
    w.hAI = PG::CreateTask(&HoverProc, MONSTER_TASK_PRIORITY, block);
    w.hFlash = PG::CreateTask(&Kind::FlashIdleProc, MONSTER_TASK_PRIORITY, block);
    FindPlayerTask(w.hPlayer);
    w.vPos = {x, y, z};
    w.vPrevPos = w.vPos;
    w.vDir = {0.0f, 0.0f, 1.0f};
    // The bob centres BASE_RAISE above the placed height.
    w.fBaseY = y + BASE_RAISE;
    CopySpellName(w.name.szName, name);
    w.nHitPoints = HIT_POINTS;
    // The set's own mesh, drawn as it stands: no copy, no skeleton, no lighting, no shadow.
    w.pSprite = PG::NewSprite<MeshSprite>();
    VM_VERIFY(w.pSprite);
    w.pSprite->rec.hMesh = doc.hMesh;
    w.pSprite->rec.meshIndex = EYE_ITEM;
    w.pSprite->rec.textureSlot = static_cast<std::uint8_t>(GetGameRun().gameTextures[MONSTER_GAME_TEXTURE]);
    w.pSprite->rec.colour = MODEL_SPRITE_COLOUR;
    w.pSprite->rec.attribute = 0;
    PG::LinkSprite(w.pSprite, MODEL_SPRITE_PRIORITY, MODEL_SPRITE_SUBLAYER);
    PlaceModel(w, 0.0f, x, y, z);
    return hMain;
}

namespace {

// Inside the camera's 7.0 view sphere the eye is shown; elsewhere, or while the set is released
// (the handle would name no mesh), hidden. A set loaded again is drawn again.
void CameraGate(Work& w) {
    if (w.pSprite == nullptr) return;
    // Drawing needs both the sensor's drawn flag and a loaded eye item. The handle is rewritten on
    // every shown frame so that a reloaded set replaces the old one.
    const bool drawn = w.cSphere.hitAttributes.IsOn(MONS_ATTR_DRAWN) != 0 && HasItem(EYE_ITEM);
    if (drawn) {
        w.pSprite->rec.hMesh = doc.hMesh;
        w.pSprite->rec.attribute &= ~ATR_HIDE;
    } else {
        w.pSprite->rec.attribute |= ATR_HIDE;
    }
}

// The height from the bobbing's angle, whatever the ground below; the sphere and model follow.
void Bob(Work& w) {
    w.fBob += BOB_STEP;
    // For example, fBob reaching π/2 puts the eye BOB_HEIGHT above its base.
    w.vPos.y = w.fBaseY + BOB_HEIGHT * std::sin(w.fBob);
    w.cSphere.SetPosition(w.vPos.x, w.vPos.y, w.vPos.z);
    PlaceModel(w, w.fYaw, w.vPos.x, w.vPos.y, w.vPos.z);
}

void NewDirection(Work& w) {
    const Vector3 d = RandomDirection8();
    // The yaw comes from the direction's x and z, and the stored direction is scaled to
    // DRIFT_SPEED, making it the step per frame.
    w.fYaw = YawOfDirection({d.x, d.z});
    w.vDir = d * DRIFT_SPEED;
}

bool Near(const Work& w) {
    return w.cSphere.hitCategories.IsOn(MONS_HIT_VIEW) != 0 && w.cSphere.hitAttributes.IsOn(MONS_ATTR_NEAR_VIEW) != 0;
}

}  // namespace

Param HoverProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState<MonsterSpell::Heard>(self, w, [](Work& r) { r.nCount = 0; });
    if (!step.frame) return step.reply;
    // Counts 1 to HOVER_FRAMES hover; the next frame switches to drift.
    if (++w.nCount > HOVER_FRAMES) {
        PG::ChangeTaskProcess(self, &DriftProc);
        return 0;
    }
    // A frame that takes damage returns before shots, gate and bob.
    if (Kind::TakeDamage(w)) return 0;
    if (Near(w) && w.nCount % SHOT_INTERVAL == 0) SpawnShotRingA(w.vPos, SHOT_RADIUS, SHOT_MIN + RandomBelow(SHOT_EXTRA));
    CameraGate(w);
    Bob(w);
    return 0;
}

Param DriftProc(Handle self) {
    Work& w = Kind::WorkOf(self);
    const MonsterStateStep step = EnterMonsterState<MonsterSpell::Heard>(self, w, [](Work& r) {
        r.nCount = 0;
        NewDirection(r);
    });
    if (!step.frame) return step.reply;
    if (++w.nCount > DRIFT_FRAMES) {
        PG::ChangeTaskProcess(self, &HoverProc);
        return 0;
    }
    // If the eye was blocked last frame, it goes back to the previous point before moving again.
    if (w.cSphere.hitCategories.IsOn(MONS_HIT_BLOCKED) != 0) w.vPos = w.vPrevPos;
    CameraGate(w);
    w.vPrevPos = w.vPos;
    w.vPos = w.vPos + w.vDir;
    // The sphere's height, still from the last Bob, is compared with the ground at the new point.
    // If it is below, the step is undone and a new direction is chosen.
    if (w.cSphere.sphere.y < GroundHeightAt(w.vPos)) {
        w.vPos = w.vPrevPos;
        NewDirection(w);
    }
    Bob(w);
    // Drift tests damage last, after moving, and ignores the result.
    Kind::TakeDamage(w);
    return 0;
}

}  // namespace bigeye
