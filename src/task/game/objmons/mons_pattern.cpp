/*
 * Loads a monster kind's model files and motions into P2 resources and builds each instance's own
 * parts in PG from them. Those parts are the mesh copy, its pre-lighting, the skeleton and the
 * mesh sprite, which is then placed and posed. Instance code reaches the set only through
 * `Loaded`, so a released or empty resource turns into null and the operation does nothing. The
 * order is CopyModel (or CopyAndLightModel), then BuildModelSkeleton and MakeModelSprite, and only
 * then PlaceModel and PoseAtPhase. The hero's task handle is cached in the caller's field and
 * looked up again only when it no longer names a live task.
 */
#include "task/game/objmons/mons_pattern.h"

#include <cstdio>
#include <numbers>

#include "common/report.h"
#include "orvcore_direction.h"
#include "orvservice.h"
#include "platform/file.h"
#include "render_camera.h"
#include "system/file/input_file.h"
#include "system/tools/geometry_vector.h"
#include "task/game/game_run.h"
#include "task/game/sub_pchar.h"
#include "task/game/task_effect.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "xgy/motion_matrix.h"
#include "xgy/xservice.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float MIN_YAW_OFFSET = 0.001f;

// The data of a loaded resource; null when the handle is null or stale or the set is empty.
template <class Service>
typename Service::Data* Loaded(const typename Service::ResourceHandle& h) {
    if (h.IsNull() || !Service::IsValid(h)) return nullptr;
    typename Service::Data* data = Service::GetData(h);
    // An empty set counts as not loaded, so callers that take item 0 never index an empty file.
    return data != nullptr && data->GetNum() > 0 ? data : nullptr;
}

// A new resource with the file in it; a file that cannot be read is named and the handle is null.
template <class Service>
void LoadOne(typename Service::ResourceHandle& h, const char* path) {
    // The old resource goes first, so loading a set again does not keep the earlier one alive.
    Service::Release(h);
    h = Service::Create();
    InputFile probe;
    // Opening the file first reports a missing file without a load attempt; a load returning 0 is
    // treated as a failure too.
    if (probe.OpenReadFile(path) && Service::Load(h, path) != 0) return;
    ReportFileError(path, "cannot be read: the model goes without it");
    Service::Release(h);
    // The handle is nulled so that every later `Loaded` call sees no resource.
    h = {};
}

template <class Service>
void ReleaseOne(typename Service::ResourceHandle& h) {
    Service::Release(h);
    h = {};
}

MeshItem* SourceItem(const ModelDocBase& doc) {
    MeshFile* mesh = DocMesh(doc);
    return mesh != nullptr ? mesh->Get(0) : nullptr;
}

MeshItem* OwnItem(const MonsterWork& w) {
    MeshFile* mesh = Loaded<MeshFileServicePG>(w.hMesh);
    return mesh != nullptr ? mesh->Get(0) : nullptr;
}

}  // namespace

void LoadModelFiles(ModelDocBase& doc, const char* base) {
    char path[MODEL_PATH_SZ];
    // One buffer serves every suffix, so each returned path is good only until the next call;
    // LoadOne uses it at once. Names longer than 95 characters are cut short by snprintf.
    const auto file = [&](const char* suffix) {
        std::snprintf(path, sizeof path, "%s%s", base, suffix);
        return path;
    };
    LoadOne<MeshFileServiceP2>(doc.hMesh, file(".mgy"));
    LoadOne<BoneDataSetServiceP2>(doc.hBones, file(".bgy"));
    LoadOne<MotionTreeServiceP2>(doc.hTree, file(".tgy"));
    LoadOne<MaterialSetServiceP2>(doc.hMaterial, file(".matgy"));
    LoadOne<AttachSetServiceP2>(doc.hAttach, file(".avbgy"));
    // The materials are checked against the mesh only when both loaded, and problems are reported
    // under the ".matgy" name.
    if (MeshItem* item = SourceItem(doc))
        if (MaterialSet* materials = DocMaterials(doc)) MaterialsFitMesh(*materials, *item, file(".matgy"));
}

void ReleaseModelFiles(ModelDocBase& doc) {
    ReleaseOne<MeshFileServiceP2>(doc.hMesh);
    ReleaseOne<MotionTreeServiceP2>(doc.hTree);
    ReleaseOne<BoneDataSetServiceP2>(doc.hBones);
    ReleaseOne<MaterialSetServiceP2>(doc.hMaterial);
    ReleaseOne<AttachSetServiceP2>(doc.hAttach);
}

void LoadMotionFile(KeyHandleP2& hMotion, const char* path) {
    LoadOne<KeyFileServiceP2>(hMotion, path);
    KeyFile* keys = DocMotion(hMotion);
    // A file that could not be read was already reported by LoadOne and left the handle null. Here
    // only a readable motion that is empty or has length 0 or less is reported and dropped.
    if (hMotion.IsNull() || (keys != nullptr && keys->GetLength() > 0)) return;
    ReportFileError(path, "has no tracks or a length of 0 or less: the model goes without it");
    ReleaseOne<KeyFileServiceP2>(hMotion);
}

bool IsModelDocLoaded(const ModelDocBase& doc) {
    // Materials and attachment set are not required here; posing still needs the attachment set.
    return DocMesh(doc) != nullptr && Loaded<MotionTreeServiceP2>(doc.hTree) != nullptr &&
           Loaded<BoneDataSetServiceP2>(doc.hBones) != nullptr;
}

MeshFile* DocMesh(const ModelDocBase& doc) { return Loaded<MeshFileServiceP2>(doc.hMesh); }
MaterialSet* DocMaterials(const ModelDocBase& doc) { return Loaded<MaterialSetServiceP2>(doc.hMaterial); }
KeyFile* DocMotion(const KeyHandleP2& hMotion) { return Loaded<KeyFileServiceP2>(hMotion); }

bool CopyModel(MonsterWork& w, const ModelDocBase& doc) {
    // The PG resource is created even without a source mesh, so ReleaseModelParts always has a
    // handle to release.
    w.hMesh = MeshFileServicePG::Create();
    MeshFile* source = DocMesh(doc);
    return source != nullptr && MeshFileServicePG::Copy(w.hMesh, *source) != 0;
}

void CopyAndLightModel(MonsterWork& w, const ModelDocBase& doc, Vector3 light) {
    if (!CopyModel(w, doc)) return;
    MeshItem* own = OwnItem(w);
    MaterialSet* materials = DocMaterials(doc);
    if (own == nullptr || materials == nullptr) return;
    for (int i = 0; i < materials->GetNum(); ++i)
        if (!IsMaterialInMesh(*materials->Get(i), *own)) return;  // reported when the set was loaded
    LightMeshByMaterials(*own, *materials, IdentityMatrix(), gRenderCamera.GetView(), light);
}

void BuildModelSkeleton(MonsterWork& w, const ModelDocBase& doc) {
    MotionTree* tree = Loaded<MotionTreeServiceP2>(doc.hTree);
    BoneDataSet* bones = Loaded<BoneDataSetServiceP2>(doc.hBones);
    // Without a tree or bones the skeleton is left as it was.
    if (tree != nullptr && bones != nullptr) BuildSkeleton(&w.cSkin, *tree, *bones, *PG::GetMcb());
}

void MakeModelSprite(MonsterWork& w, int gameTexture, std::uint32_t attribute) {
    w.pSprite = PG::NewSprite<MeshSprite>();
    VM_VERIFY(w.pSprite);
    w.pSprite->rec.hMesh = w.hMesh;
    w.pSprite->rec.meshIndex = 0;
    w.pSprite->rec.textureSlot = static_cast<std::uint8_t>(GetGameRun().gameTextures[gameTexture]);
    w.pSprite->rec.colour = MODEL_SPRITE_COLOUR;
    w.pSprite->rec.attribute = attribute;
    PG::LinkSprite(w.pSprite, MODEL_SPRITE_PRIORITY, MODEL_SPRITE_SUBLAYER);
}

void ReleaseModelParts(MonsterWork& w) {
    if (w.pSprite != nullptr) {
        PG::UnlinkSprite(w.pSprite);
        PG::FreeSprite(w.pSprite);
        w.pSprite = nullptr;
    }
    // Bones are given back only for a skeleton that was built.
    if (w.cSkin.nRoot >= 0) ReleaseSkeleton(&w.cSkin, *PG::GetMcb());
    MeshFileServicePG::Release(w.hMesh);
    w.hMesh = {};
}

void PlaceModelTilted(MonsterWork& w, float pitch, float yaw, float roll, float x, float y, float z) {
    // The extra half turn makes models that face -z look along the yaw.
    PlaceModelTiltedUnturned(w, pitch, yaw + PI, roll, x, y, z);
}

void PlaceModelUnturned(MonsterWork& w, float yaw, float x, float y, float z) {
    PlaceModelTiltedUnturned(w, 0.0f, yaw, 0.0f, x, y, z);
}

void PlaceModelTiltedUnturned(MonsterWork& w, float pitch, float yaw, float roll, float x, float y, float z) {
    if (w.pSprite == nullptr) return;
    TransformMatrix t;
    t.RotateZXY(pitch, yaw, roll);
    t.Translate(x, y, z);
    w.pSprite->rec.world.matrix = t.m;
}

void PlaceModel(MonsterWork& w, float yaw, float x, float y, float z) { PlaceModelTilted(w, 0.0f, yaw, 0.0f, x, y, z); }

bool PoseAtPhase(MonsterWork& w, float phase, const KeyHandleP2& hMotion, const ModelDocBase& doc) {
    KeyFile* keys = DocMotion(hMotion);
    MeshItem* source = SourceItem(doc);
    MeshItem* own = OwnItem(w);
    AttachSet* attach = Loaded<AttachSetServiceP2>(doc.hAttach);
    // Posing needs the built skeleton and every resource; a released set stops it here.
    if (w.cSkin.nRoot < 0 || keys == nullptr || source == nullptr || own == nullptr || attach == nullptr) return false;
    if (keys->GetNum() < w.cSkin.cBones.GetNum()) return false;
    // A vertex count that differs from the source or the attachment set would skin past the copy's
    // end, so it is refused.
    if (own->nVerticesNum != source->nVerticesNum || attach->GetNum() != source->nVerticesNum) return false;
    phase = phase < 0.0f ? 0.0f : phase > 1.0f ? 1.0f : phase;
    // Example: a phase of 1.3 is held to 1, so a motion of length 40 is posed at 40; a phase of
    // 0.5 is posed at 20.
    ApplyKeyFrame(&w.cSkin, *keys, phase * static_cast<float>(keys->GetLength()));
    UpdateSkeleton(&w.cSkin);
    SkinVertices(own, *source, *attach, w.cSkin);
    return true;
}

float PhaseOfFrame(int frames, const KeyHandleP2& hMotion) {
    KeyFile* keys = DocMotion(hMotion);
    if (keys == nullptr || keys->GetLength() <= 0) return 0.0f;
    // Example: 20 frames of a motion of length 40 give 0.5. The result is not held, so 60 frames
    // give 1.5, which PoseAtPhase holds to 1.
    return static_cast<float>(frames) / static_cast<float>(keys->GetLength());
}

void ShowModel(MonsterWork& w, bool shown, const ModelDocBase& doc) {
    if (w.pSprite == nullptr) return;
    // A model asked to show stays hidden while the kind's mesh is released.
    if (shown && DocMesh(doc) != nullptr)
        w.pSprite->rec.attribute &= ~ATR_HIDE;
    else
        w.pSprite->rec.attribute |= ATR_HIDE;
}

bool YawTowards(Vector2 offset, float& yaw) {
    // Squared lengths are compared, so the 0.001 limit becomes 0.000001 and no square root is
    // needed.
    if (LengthSquared2D(offset) < MIN_YAW_OFFSET * MIN_YAW_OFFSET) return false;
    yaw = YawOfDirection(Normalize2D(offset));
    return true;
}

Handle FindPlayerTask(Handle& hPlayer) {
    if (!hPlayer.IsNull() && PG::EnableTaskHandle(hPlayer)) return hPlayer;
    // Even a null result is stored, so each call searches again until the hero exists.
    hPlayer = gServiceP0.FindSubTask(PLAYER_TASK_NAME, false);
    return hPlayer;
}

const Vector3* PlayerPositionOf(Handle& hPlayer, Handle hSender) {
    const Handle h = FindPlayerTask(hPlayer);
    return h.IsNull() ? nullptr : MsgGetPosition.Send(h, hSender);
}

bool IsHeroSeeThrough(Handle& hPlayer, Handle self) {
    const Handle hero = FindPlayerTask(hPlayer);
    // Without a hero this is false, and no message is sent.
    return !hero.IsNull() && (static_cast<std::uint32_t>(MsgGetFlags.Send(hero, self)) & HERO_SEE_THROUGH) != 0;
}

Handle SpawnMarkAt(int type, float x, float y, float z) { return CreateMarkEffect(type, x, y, z); }
