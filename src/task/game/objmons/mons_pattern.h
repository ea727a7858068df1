// The pieces every monster and person is built from: the resource set of a kind in P2 (its
// model files and motions), the head of an instance's work record in a control block of PG, and
// the model operations on it (copy and light the mesh, build the skeleton in PG's memory, make
// the mesh sprite, place it, pose it at a phase of a motion, take it all apart again).
//
//   ModelDoc<2> g_doc;                                   // mesh ... materials, two motions
//   LoadModelFiles(g_doc, "chr/buta/buta00");            // .mgy .bgy .tgy .matgy .avbgy
//   LoadMotionFile(g_doc.hMotion[0], "chr/buta/buta00.kgy");
//   ...
//   CopyAndLightModel(w, g_doc, {0, -1, 0});  BuildModelSkeleton(w, g_doc);
//   MakeModelSprite(w, 1, 0);  PlaceModel(w, yaw, x, y, z);
//   PoseAtPhase(w, phase, g_doc.hMotion[0], g_doc);      // every frame it is seen
//
// An instance reaches the set only through the set's handles, so a set released while instances
// live is no longer used by them: posing and drawing stop until it is loaded again.
#pragma once

#include <cstdint>
#include <type_traits>

#include "common/math3d.h"
#include "spacesystem/spaceentry.h"
#include "task/game/sub_game.h"
#include "typesafeprocess/p_system/ccbclass.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/namebuffer.h"
#include "typesafeprocess/p_system/pcbclass.h"
#include "typesafeprocess/p_system/pools.h"
#include "typesafeprocess/p_system/sprite_kinds.h"
#include "xgy/skeleton.h"
#include "xgy/xgy_resources.h"

constexpr int MONSTER_MOTION_NUM = 4;
constexpr int MODEL_SPRITE_PRIORITY = 22;
constexpr int MODEL_SPRITE_SUBLAYER = 1;
constexpr std::uint32_t MODEL_SPRITE_COLOUR = 0xFFFFFF00;
constexpr int MODEL_PATH_SZ = 96;

using KeyHandleP2 = KeyFileServiceP2::ResourceHandle;

// The model files of a kind, in P2: mesh, motion tree, bones, attachment set, materials.
struct ModelDocBase {
    MeshFileServiceP2::ResourceHandle hMesh;
    MotionTreeServiceP2::ResourceHandle hTree;
    BoneDataSetServiceP2::ResourceHandle hBones;
    AttachSetServiceP2::ResourceHandle hAttach;
    MaterialSetServiceP2::ResourceHandle hMaterial;
};
// A kind's resource set: the model files and N motions.
template <int N>
struct ModelDoc : ModelDocBase {
    static constexpr int MOTION_NUM = N;
    KeyHandleP2 hMotion[N];
};
using MonsterDoc = ModelDoc<MONSTER_MOTION_NUM>;

// Loads base + ".mgy", ".bgy", ".tgy", ".matgy", ".avbgy" in that order into new P2 resources,
// releasing what the set held first. A file that cannot be read is reported with its name and its
// handle stays null; the others are loaded all the same.
void LoadModelFiles(ModelDocBase& doc, const char* base);
// Releases mesh, motion tree, bones, materials and attachment set, in that order (null handles
// are passed over).
void ReleaseModelFiles(ModelDocBase& doc);
// Loads one motion into a new P2 resource (the old one released first); a file that cannot be
// read, or whose length is not above 0, is reported with its name and leaves the handle null.
void LoadMotionFile(KeyHandleP2& hMotion, const char* path);
// True while the set's mesh, motion tree and bones are loaded (an instance can be made).
bool IsModelDocLoaded(const ModelDocBase& doc);
// The loaded data behind a handle; null for a null, stale or empty resource.
MeshFile* DocMesh(const ModelDocBase& doc);
MaterialSet* DocMaterials(const ModelDocBase& doc);
KeyFile* DocMotion(const KeyHandleP2& hMotion);

// The head of every monster's and person's work record.
struct MonsterWork {
    GameObjectEntry entry;        // registry link; the main task's handle once registered
    SpaceEntry cSphere;           // the collision sphere; its centre follows the instance
    NameBuffer name;              // the name from the "VIEW" line, 25 characters at most
    MeshSprite* pSprite = nullptr;  // the drawn model
    MeshFileServicePG::ResourceHandle hMesh;  // this instance's copy of the kind's mesh
    Skeleton cSkin;               // built in PG's memory
};

// The mesh copy of item 0 of the kind's mesh in PG, unlit (false without a loaded mesh).
bool CopyModel(MonsterWork& w, const ModelDocBase& doc);
// The mesh copy of item 0 of the kind's mesh in PG, pre-lit with the kind's materials (identity
// world, the render camera's view, the light direction). Without a loaded mesh the copy stays
// empty; without materials that fit it, unlit.
void CopyAndLightModel(MonsterWork& w, const ModelDocBase& doc, Vector3 light);
// The skeleton from the kind's motion tree and bones in PG's memory, so that a scene change,
// which re-initialises PG, takes its bones back with everything else.
void BuildModelSkeleton(MonsterWork& w, const ModelDocBase& doc);
// The mesh sprite: the mesh copy, item 0, the run's game texture `gameTexture`, colour
// 0xFFFFFF00, the attribute word; linked at priority 22, sub-layer 1.
void MakeModelSprite(MonsterWork& w, int gameTexture, std::uint32_t attribute);
// Unlinks and frees the sprite, gives the skeleton's bones back to PG and releases the mesh copy.
void ReleaseModelParts(MonsterWork& w);

// World matrix = identity, RotateZXY(0, yaw + pi, 0), then the translation: models face -z.
void PlaceModel(MonsterWork& w, float yaw, float x, float y, float z);
void PlaceModelTilted(MonsterWork& w, float pitch, float yaw, float roll, float x, float y, float z);
// The same without the half turn, for the models that face +z.
void PlaceModelUnturned(MonsterWork& w, float yaw, float x, float y, float z);
void PlaceModelTiltedUnturned(MonsterWork& w, float pitch, float yaw, float roll, float x, float y, float z);
// Poses the skeleton at the phase (held to 0..1) of the motion times its length and skins item 0
// of the kind's mesh into the mesh copy. Nothing (false) while the set is released, the motion is
// missing or has fewer tracks than the skeleton has bones, or the copy no longer matches the mesh.
bool PoseAtPhase(MonsterWork& w, float phase, const KeyHandleP2& hMotion, const ModelDocBase& doc);
// frames / the motion's length; 0 for a motion that is not loaded.
float PhaseOfFrame(int frames, const KeyHandleP2& hMotion);
// Shows the model (ATR_HIDE cleared) when shown is true and the set is loaded, else hides it.
void ShowModel(MonsterWork& w, bool shown, const ModelDocBase& doc);

// The yaw of an offset (x, z) on the ground plane; an offset shorter than a thousandth of a unit
// (no direction to speak of: the hero on the spot, two equal route points) leaves `yaw` as it was
// (false).
bool YawTowards(Vector2 offset, float& yaw);
// The hero's task: the stored handle while it names a live task, else looked up again by "PCHR"
// (a person placed before the hero finds him once he is there); null while there is none.
Handle FindPlayerTask(Handle& hPlayer);
// The hero's position, null while there is no hero.
const Vector3* PlayerPositionOf(Handle& hPlayer, Handle hSender);
constexpr std::uint32_t HERO_SEE_THROUGH = 0x4;  // the hero's flag word while he is see-through
// True while the hero is there and his flag word has the see-through bit.
bool IsHeroSeeThrough(Handle& hPlayer, Handle self);

// A mark of type 0 to 6 at the point (the marks of the effect tasks); its handle.
Handle SpawnMarkAt(int type, float x, float y, float z);

// The holder of a kind's work record in a control block of PG.
template <class W>
using MonsterCcb = CcbClass<W, PG>;

// The holder of a kind's work record in PG's memory, for the records kept out of control blocks.
template <class W>
using MonsterPcb = PcbClass<W, PG>;

// The record behind a task of the kind (held by H); null when the task has none (any more).
template <class W, class H = MonsterCcb<W>>
W* MonsterWorkOf(Handle hTask) {
    auto* holder = static_cast<H*>(PG::GetTaskParam(hTask));
    return holder != nullptr ? holder->GetWork(hTask) : nullptr;
}

// Creation step 1 and 2 and 3: a control block of PG for W (none: the stop "pCcb"), or a block
// of PG's memory when H is MonsterPcb (none: the stop "pPcb"), the main task with the kind's
// process at the priority, the registry entry. The record is value-initialised.
template <class W, class H = MonsterCcb<W>>
W& CreateMonsterWork(TaskProc process, int priority, Handle* phMain) {
    constexpr bool pooled = std::is_same_v<H, MonsterPcb<W>>;
    static_assert(pooled || CcbFits<W, PG>, "the work record fits a control block of PG");
    H* pCcb = H::Create();
    if constexpr (pooled) {
        if (pCcb == nullptr) VM_STOP("pPcb");
    } else {
        VM_VERIFY(pCcb);
    }
    const Handle hMain = PG::CreateTask(process, priority, pCcb);
    W& w = *pCcb->GetWork(hMain);
    RegisterGameObject(w.entry, hMain);
    *phMain = hMain;
    return w;
}

// `MsgDelete`: the kind's release of its parts, then the main task and the control block go (the
// registry entry too when the message did not come through DeleteGameObject).
template <class W, class H = MonsterCcb<W>>
void DeleteMonsterWork(Handle self, void (*releaseParts)(W&)) {
    auto* pCcb = static_cast<H*>(PG::GetTaskParam(self));
    if (pCcb == nullptr) return;
    W& w = *pCcb->GetWork(self);
    if (w.entry.pNext != nullptr && GetGameObjectRegistryLink() != nullptr)
        GetGameObjectRegistryLink()->subTasks.Remove(&w.entry);
    releaseParts(w);
    PG::SetTaskParam(self, nullptr);
    PG::KillTask(self);
    H::Destroy(pCcb);
}
