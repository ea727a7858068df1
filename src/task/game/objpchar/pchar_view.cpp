/*
 * Builds, poses, places and shows the hero's model, with all state kept in one PlayerWork.
 * CreatePlayerView copies the model's mesh into PG, builds the skeleton, finds the named bones,
 * and makes a mesh sprite whose record points at that copy. Each frame, PosePlayer applies a
 * key-frame motion to the skeleton and skins the copy from the source mesh. The PlacePlayerModel
 * variants then write the sprite's world matrix from vPos, vOffset and fYaw. SetPlayerModelMode
 * rewrites the draw record and relinks the sprite. ReleasePlayerView frees the sprite, then the
 * skeleton, then the mesh copy.
 */
#include "task/game/objpchar/pchar_view.h"

#include <numbers>

#include "common/report.h"
#include "fieldsystem/fieldservice.h"
#include "task/game/game_run.h"
#include "task/game/objpchar/pchar_body.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"
#include "xgy/motion_matrix.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// Slot 0 is used when no game run exists.
std::uint8_t TextureBankSlot() {
    return s_pGameRun != nullptr ? static_cast<std::uint8_t>(s_pGameRun->gameTextures[0]) : 0;
}

// A fresh copy of the model's mesh in PG.
void CopyMesh(PlayerWork& work, const PlayerResources& r) {
    // The handle is overwritten, so any earlier copy must be released first, as SetPlayerModelMode
    // does. When the model file is missing, the new mesh is left uncopied.
    work.hMesh = MeshFileServicePG::Create();
    if (MeshFile* source = LoadedPlayerFile<MeshFileServiceP1>(r.hMesh)) MeshFileServicePG::Copy(work.hMesh, *source);
}

// The model sprite goes on the layer only while there is a mesh to draw: a hero whose model
// files are missing is not drawn (his sprite still keeps his visibility and colour).
void Link(PlayerWork& work, int layer) {
    // Unlinking first lets a relink move the sprite to another layer without linking it twice.
    if (work.pSpr->IsLinked()) PG::UnlinkSprite(work.pSpr);
    if (PlayerOwnMesh(work) != nullptr) PG::LinkSprite(work.pSpr, layer, 0);
}

}  // namespace

// Item 0 of the loaded model file; LoadedPlayerFile gives null for a missing or empty file.
MeshItem* PlayerModelMesh(const PlayerResources& resources) {
    MeshFile* mesh = LoadedPlayerFile<MeshFileServiceP1>(resources.hMesh);
    return mesh != nullptr ? mesh->Get(0) : nullptr;
}

MeshItem* PlayerOwnMesh(const PlayerWork& work) {
    MeshFile* mesh = LoadedPlayerFile<MeshFileServicePG>(work.hMesh);
    return mesh != nullptr ? mesh->Get(0) : nullptr;
}

void CreatePlayerView(PlayerWork& work, Vector3 position, Vector3 facing, const PlayerResources& resources) {
    // The copy must exist before the sprite record takes its handle and before Link checks
    // PlayerOwnMesh.
    CopyMesh(work, resources);
    MotionTree* tree = LoadedPlayerFile<MotionTreeServiceP1>(resources.hTree);
    BoneDataSet* bones = LoadedPlayerFile<BoneDataSetServiceP1>(resources.hBones);
    // The skeleton is built only when both the motion tree and the bone data are loaded.
    if (tree != nullptr && bones != nullptr) BuildSkeleton(&work.cSkin, *tree, *bones, *PG::GetMcb());
    FindPlayerBones(work);
    work.vPos = position;
    work.vDir = facing;
    if (s_pGameRun != nullptr) {
        // Its height result is not kept; the call is made so that GetLastGroundSpace on the next
        // line reads the sector under the start position.
        GetGroundHeight(position.x, position.y, position.z, s_pGameRun->GetSpaceSystem());
        work.pSector = GetLastGroundSpace();
    }
    work.vOffset = {0.0f, 0.0f};
    work.nStatus = 0;
    work.nFrameFlags = 0;
    work.pSpr = PG::NewSprite<MeshSprite>();
    VM_VERIFY(work.pSpr);
    work.pSpr->rec.hMesh = work.hMesh;
    work.pSpr->rec.meshIndex = 0;
    work.pSpr->rec.textureSlot = TextureBankSlot();
    work.pSpr->rec.attribute = ATR_ENABLE_COLOR;
    work.pSpr->rec.colour = PLAYER_VIEW_COLOUR;
    // Linked only if the mesh copy has an item to draw.
    Link(work, PLAYER_VIEW_LAYER);
    // OfferColor ignores colours until SetColorOverride turns this on.
    work.bColorOverride = 0;
}

void ReleasePlayerView(PlayerWork& work) {
    VM_VERIFY(work.pSpr);
    PG::FreeSprite(work.pSpr);  // unlinked first when linked
    work.pSpr = nullptr;
    // A root index of 0 or more marks a skeleton that BuildSkeleton made.
    if (work.cSkin.nRoot >= 0) ReleaseSkeleton(&work.cSkin, *PG::GetMcb());
    if (!work.hMesh.IsNull()) MeshFileServicePG::Release(work.hMesh);
    // Cleared so a later IsNull check sees no copy.
    work.hMesh = {};
}

void PlacePlayerModelTilted(PlayerWork& work, float pitch) {
    if (work.pSpr == nullptr) return;
    TransformMatrix t;
    // The half turn added to fYaw turns the model to face the other way: fYaw 0 gives a yaw of pi.
    t.RotateZXY(pitch, work.fYaw + PI, 0.0f);
    // vOffset is a ground offset, with x going to world x and y to world z. Example: vPos (10, 2,
    // 5) with vOffset (1, 3) is placed at (11, 2, 8).
    t.Translate(work.vPos.x + work.vOffset.x, work.vPos.y, work.vPos.z + work.vOffset.y);
    work.pSpr->rec.world.matrix = t.m;
}

void PlacePlayerModel(PlayerWork& work) { PlacePlayerModelTilted(work, 0.0f); }

void PlacePlayerModelRaised(PlayerWork& work, float dy) {
    if (work.pSpr == nullptr) return;
    PlacePlayerModel(work);
    // Row 3 holds the translation, so dy is added after the rotation, in world units. Example: a
    // hero at height 2 raised by 0.5 is drawn at 2.5.
    work.pSpr->rec.world.matrix.m[3][1] += dy;
}

void PosePlayer(PlayerWork& work, float phase, int motion, const PlayerResources& resources) {
    if (work.cSkin.nRoot < 0 || motion < 0 || motion >= PLAYER_MOTION_NUM) return;
    KeyFile* keys = LoadedPlayerFile<KeyFileServiceP1>(resources.hMotion[motion]);
    // The key file needs at least as many entries as the skeleton has bones.
    if (keys == nullptr || keys->GetNum() < work.cSkin.cBones.GetNum()) return;
    // Example: a phase of 1.3 is clamped to 1, which samples the motion at its full length.
    phase = phase < 0.0f ? 0.0f : phase > 1.0f ? 1.0f : phase;
    ApplyKeyFrame(&work.cSkin, *keys, phase * static_cast<float>(keys->GetLength()));
    // The mask changes come after the key frame so they sit on top of the pose, and before
    // UpdateSkeleton so the skinning sees them.
    const int mask = PlayerWornMask();
    if (mask == 1 && work.nBoneHead >= 0) work.cSkin.cBones.Get(work.nBoneHead)->scale = {2.0f, 2.0f, 2.0f};
    if (mask == 2 && work.nBoneNeck >= 0) work.cSkin.cBones.Get(work.nBoneNeck)->position.z += 1.0f;
    if (mask == 3 && work.nBoneChest >= 0) work.cSkin.cBones.Get(work.nBoneChest)->scale = {2.0f, 2.0f, 2.0f};
    UpdateSkeleton(&work.cSkin);
    MeshItem* source = PlayerModelMesh(resources);
    MeshItem* own = PlayerOwnMesh(work);
    AttachSet* attach = LoadedPlayerFile<AttachSetServiceP1>(resources.hAttach);
    if (source == nullptr || own == nullptr || attach == nullptr) return;
    // Skinning needs the copy and the source to have the same vertex count, with one attach entry
    // per vertex.
    if (own->nVerticesNum != source->nVerticesNum || attach->GetNum() != source->nVerticesNum) return;
    SkinVertices(own, *source, *attach, work.cSkin);
}

void SetPlayerModelMode(PlayerWork& work, int mode, const PlayerResources& resources) {
    // The shadow flag is cleared here and set again only by mode 2.
    work.nStatus &= ~PLAYER_STATUS_SHADOW;
    MeshDrawRec& rec = work.pSpr->rec;
    // This mode keeps the sprite on whatever layer it is already linked to.
    if (mode == 1) {
        rec.textureSlot = 10;
        rec.attribute = 0x100000;
        rec.extra[0] = 3;  // the last mode byte
        rec.colour = 0xFFFFFFFF;
        rec.alpha = 255;
    } else if (mode == 2) {
        work.nStatus |= PLAYER_STATUS_SHADOW;
        rec.attribute = ATR_RENDER_TEXTURE | ATR_ENABLE_COLOR | 0x200000;
        rec.colour = 0x50000000;
        rec.alpha = 255;
        Link(work, PLAYER_VIEW_LAYER);
    } else {
        // Any other mode rebuilds the copy from the model file and points the record at the new
        // handle.
        if (!work.hMesh.IsNull()) MeshFileServicePG::Release(work.hMesh);
        CopyMesh(work, resources);
        rec.hMesh = work.hMesh;
        rec.textureSlot = TextureBankSlot();
        rec.attribute = 0;
        Link(work, PLAYER_VIEW_LAYER_NORMAL);
    }
}

void SetPlayerVisible(PlayerWork& work, int on) {
    if (work.pSpr != nullptr) SetSpriteShown(work.pSpr->rec.attribute, on != 0);
    // Each equipment piece that exists gets the same visibility, sent with the hero's state
    // handle.
    for (Handle h : {work.hSword, work.hShield, work.hMask})
        if (!h.IsNull()) MsgSetVisible.Send(h, on, work.hState);
}

int IsPlayerVisible(const PlayerWork& work) {
    // A hero with no sprite counts as visible.
    return work.pSpr == nullptr || (work.pSpr->rec.attribute & ATR_HIDE) == 0 ? 1 : 0;
}

void SetColorOverride(PlayerWork& work, int on) { work.bColorOverride = on; }

void OfferColor(PlayerWork& work, std::uint32_t colour) {
    if (work.bColorOverride != 0 && work.pSpr != nullptr) work.pSpr->rec.colour = colour;
}
