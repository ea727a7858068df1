#include "task/game/objpchar/pchar_view.h"

#include <numbers>

#include "common/report.h"
#include "fieldsystem/fieldservice.h"
#include "system/sound/sound_calls.h"
#include "task/game/game_run.h"
#include "task/game/objpchar/pchar_equipment.h"
#include "task/game/objpchar/pchar_damage.h"
#include "task/game/task_equipitem.h"
#include "task/game/task_option.h"
#include "task/gamedata_record.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"
#include "xgy/motion_matrix.h"

const FaceOffset kPlayerFaceOffsets[PLAYER_FACE_NUM] = {
    {0.0f, 0.0f}, {0.0f, 0.1875f}, {0.1875f, 0.1875f}, {0.375f, 0.1875f}, {0.5625f, 0.1875f},
};

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float HEAD_RAISE = 0.8f;
constexpr float HANDS_RAISE = 0.6f;
constexpr std::uint32_t ENTRY_FLAG_MASK3 = 0x2;
constexpr int BLINK_SEQUENCE[5] = {0, 1, 2, 1, 0};

EquipReadyTimers s_cEquipReady;
int s_nBlinkFrames = 0;
int s_nBlinkStep = 0;
int s_nBlinkPosition = 0;

struct BoneName {
    const char* name;
    std::int32_t PlayerWork::*index;
};
constexpr BoneName kBoneNames[] = {
    {"chest", &PlayerWork::nBoneChest}, {"head", &PlayerWork::nBoneHead},         {"neck", &PlayerWork::nBoneNeck},
    {"hips", &PlayerWork::nBoneHips},   {"lefthand", &PlayerWork::nBoneLeftHand}, {"RightHand", &PlayerWork::nBoneRightHand},
};

// The data of a loaded resource; null when it is missing or empty.
template <class Service>
typename Service::Data* Loaded(const typename Service::ResourceHandle& h) {
    if (h.IsNull() || !Service::IsValid(h)) return nullptr;
    typename Service::Data* data = Service::GetData(h);
    return data != nullptr && data->GetNum() > 0 ? data : nullptr;
}

MeshItem* SourceItem(const PlayerResources& r) {
    MeshFile* mesh = Loaded<MeshFileServiceP1>(r.hMesh);
    return mesh != nullptr ? mesh->Get(0) : nullptr;
}

MeshItem* OwnItem(const PlayerWork& work) {
    MeshFile* mesh = Loaded<MeshFileServicePG>(work.hMesh);
    return mesh != nullptr ? mesh->Get(0) : nullptr;
}

std::uint8_t TextureBankSlot() {
    return s_pGameRun != nullptr ? static_cast<std::uint8_t>(s_pGameRun->gameTextures[0]) : 0;
}

// A fresh copy of the model's mesh in PG.
void CopyMesh(PlayerWork& work, const PlayerResources& r) {
    work.hMesh = MeshFileServicePG::Create();
    if (MeshFile* source = Loaded<MeshFileServiceP1>(r.hMesh)) MeshFileServicePG::Copy(work.hMesh, *source);
}

// The model sprite goes on the layer only while there is a mesh to draw: a hero whose model
// files are missing is not drawn (his sprite still keeps his visibility and colour).
void Link(PlayerWork& work, int layer) {
    if (work.pSpr->IsLinked()) PG::UnlinkSprite(work.pSpr);
    if (OwnItem(work) != nullptr) PG::LinkSprite(work.pSpr, layer, 0);
}

int WornMask() { return s_pGameData != nullptr ? s_pGameData->status.mask.equip : OUTFIT_EQUIP_NONE; }

const Bone* BoneAt(const PlayerWork& work, std::int32_t index) {
    if (index < 0 || work.cSkin.nRoot < 0 || index >= work.cSkin.cBones.GetNum()) return nullptr;
    return const_cast<Skeleton&>(work.cSkin).cBones.Get(index);
}

// local (rotations, then the translation) × bone world × sprite world, sent to the task.
struct Attachment {
    Vector3 firstRotation;  // applied before `rotation` (only the raised shield has one)
    Vector3 rotation;
    Vector3 translation;
};
void Attach(PlayerWork& work, Handle hTask, std::int32_t bone, const Attachment& a) {
    const Bone* b = BoneAt(work, bone);
    if (work.pSpr == nullptr || b == nullptr) return;
    TransformMatrix local;
    if (a.firstRotation.x != 0.0f || a.firstRotation.y != 0.0f || a.firstRotation.z != 0.0f)
        local.RotateZXY(a.firstRotation.x, a.firstRotation.y, a.firstRotation.z);
    local.RotateZXY(a.rotation.x, a.rotation.y, a.rotation.z);
    local.Translate(a.translation.x, a.translation.y, a.translation.z);
    local.Multiply(b->world);
    local.Multiply(work.pSpr->rec.world.matrix);
    static Matrix4 s_matrix;  // the message carries a pointer: it outlives the call
    s_matrix = local.m;
    MsgSetWorldMatrix.Send(hTask, &s_matrix, work.hState);
}

// The face vertices: u and v of the model plus the offsets.
void ShiftFace(PlayerWork& work, const PlayerResources& r, float du, float dv) {
    MaterialSet* materials = Loaded<MaterialSetServiceP1>(r.hMaterial);
    MeshItem* source = SourceItem(r);
    MeshItem* own = OwnItem(work);
    if (materials == nullptr) return;  // the missing file was reported when it was loaded
    if (materials->GetNum() <= PLAYER_FACE_MATERIAL) {
        VM_ASSERT(!"the hero's material set has no face material");
        return;
    }
    if (source == nullptr || own == nullptr) return;
    const Material& face = *materials->Get(PLAYER_FACE_MATERIAL);
    if (!IsMaterialInMesh(face, *source) || own->nVerticesNum != source->nVerticesNum) return;
    for (int i = face.nStartVertex; i < face.nStartVertex + face.nVertexCount; ++i) {
        own->pVertices[i].u = source->pVertices[i].u + du;
        own->pVertices[i].v = source->pVertices[i].v + dv;
    }
    MeshItemChanged(*own);  // a copy kept on the device must be sent again
}

void SendToEquipment(PlayerWork& work, auto send) {
    for (Handle h : {work.hSword, work.hShield, work.hMask})
        if (!h.IsNull()) send(h);
}

}  // namespace

void CreatePlayerView(PlayerWork& work, Vector3 position, Vector3 facing, const PlayerResources& resources) {
    CopyMesh(work, resources);
    MotionTree* tree = Loaded<MotionTreeServiceP1>(resources.hTree);
    BoneDataSet* bones = Loaded<BoneDataSetServiceP1>(resources.hBones);
    if (tree != nullptr && bones != nullptr) BuildSkeleton(&work.cSkin, *tree, *bones, *PG::GetMcb());
    for (const BoneName& bone : kBoneNames)
        work.*bone.index = work.cSkin.nRoot >= 0 ? FindBone(work.cSkin, bone.name) : -1;
    work.vPos = position;
    work.vDir = facing;
    if (s_pGameRun != nullptr) {
        GetGroundHeight(position.x, position.y, position.z, s_pGameRun->GetSpaceSystem());
        work.pSector = GetLastGroundSpace();
    }
    work.vOffset = {0.0f, 0.0f};
    work.nStatus = 0;
    work.nFrameFlags = 0;
    work.nFace = 0;
    work.bBlink = 1;
    work.pSpr = PG::NewSprite<MeshSprite>();
    VM_VERIFY(work.pSpr);
    work.pSpr->rec.hMesh = work.hMesh;
    work.pSpr->rec.meshIndex = 0;
    work.pSpr->rec.textureSlot = TextureBankSlot();
    work.pSpr->rec.attribute = ATR_ENABLE_COLOR;
    work.pSpr->rec.colour = PLAYER_VIEW_COLOUR;
    Link(work, PLAYER_VIEW_LAYER);
    work.bColorOverride = 0;
    CreatePlayerSword(work);
    CreatePlayerShield(work);
    CreatePlayerMask(work, resources);
    ResetPlayerBlink();
    // A poison of the run goes on with the remaining ticks on a new map.
    if (s_pGameRun != nullptr && (s_pGameRun->heroCondition & 1) != 0) StartPoison(work, *s_pGameRun, 0);
}

void ReleasePlayerView(PlayerWork& work) {
    VM_VERIFY(work.pSpr);
    PG::FreeSprite(work.pSpr);  // unlinked first when linked
    work.pSpr = nullptr;
    if (work.cSkin.nRoot >= 0) ReleaseSkeleton(&work.cSkin, *PG::GetMcb());
    if (!work.hMesh.IsNull()) MeshFileServicePG::Release(work.hMesh);
    work.hMesh = {};
    DeletePlayerSword(work);
    DeletePlayerShield(work);
    DeletePlayerMask(work);
}

void PlacePlayerModelTilted(PlayerWork& work, float pitch) {
    if (work.pSpr == nullptr) return;
    TransformMatrix t;
    t.RotateZXY(pitch, work.fYaw + PI, 0.0f);
    t.Translate(work.vPos.x + work.vOffset.x, work.vPos.y, work.vPos.z + work.vOffset.y);
    work.pSpr->rec.world.matrix = t.m;
}

void PlacePlayerModel(PlayerWork& work) { PlacePlayerModelTilted(work, 0.0f); }

void PlacePlayerModelRaised(PlayerWork& work, float dy) {
    if (work.pSpr == nullptr) return;
    PlacePlayerModel(work);
    work.pSpr->rec.world.matrix.m[3][1] += dy;
}

void PosePlayer(PlayerWork& work, float phase, int motion, const PlayerResources& resources) {
    if (work.cSkin.nRoot < 0 || motion < 0 || motion >= PLAYER_MOTION_NUM) return;
    KeyFile* keys = Loaded<KeyFileServiceP1>(resources.hMotion[motion]);
    if (keys == nullptr || keys->GetNum() < work.cSkin.cBones.GetNum()) return;
    phase = phase < 0.0f ? 0.0f : phase > 1.0f ? 1.0f : phase;
    ApplyKeyFrame(&work.cSkin, *keys, phase * static_cast<float>(keys->GetLength()));
    const int mask = WornMask();
    if (mask == 1 && work.nBoneHead >= 0) work.cSkin.cBones.Get(work.nBoneHead)->scale = {2.0f, 2.0f, 2.0f};
    if (mask == 2 && work.nBoneNeck >= 0) work.cSkin.cBones.Get(work.nBoneNeck)->position.z += 1.0f;
    if (mask == 3 && work.nBoneChest >= 0) work.cSkin.cBones.Get(work.nBoneChest)->scale = {2.0f, 2.0f, 2.0f};
    UpdateSkeleton(&work.cSkin);
    MeshItem* source = SourceItem(resources);
    MeshItem* own = OwnItem(work);
    AttachSet* attach = Loaded<AttachSetServiceP1>(resources.hAttach);
    if (source == nullptr || own == nullptr || attach == nullptr) return;
    if (own->nVerticesNum != source->nVerticesNum || attach->GetNum() != source->nVerticesNum) return;
    SkinVertices(own, *source, *attach, work.cSkin);
}

void PlacePlayerSword(PlayerWork& work) {
    Attach(work, work.hSword, work.nBoneLeftHand, {{}, {0.0f, 0.0f, -3.2742379f}, {0.0f, -0.011504f, 0.057686f}});
}
void StowPlayerSword(PlayerWork& work) {
    Attach(work, work.hSword, work.nBoneHips,
           {{}, {2.5377088f, 0.0f, -3.2742379f}, {0.140186f, -0.101504f, 0.074112f}});
}
void PlacePlayerShield(PlayerWork& work) {
    Attach(work, work.hShield, work.nBoneRightHand, {{}, {0.0f, 0.0f, -3.2742379f}, {}});
}
void RaisePlayerShield(PlayerWork& work) {
    Attach(work, work.hShield, work.nBoneRightHand,
           {{0.0f, 0.7853982f, 0.0f}, {1.5812683f, 0.0f, -3.2742379f}, {0.0f, -0.081504f, 0.027686f}});
}
void StowPlayerShield(PlayerWork& work) {
    Attach(work, work.hShield, work.nBoneChest, {{}, {-1.5481070f, 0.8656833f, 0.0f}, {0.0f, 0.105035f, 0.033061f}});
}
void PlacePlayerMask(PlayerWork& work) {
    Attach(work, work.hMask, work.nBoneHead, {{}, {0.0f, -1.6947147f, -1.6074482f}, {-0.159921f, 0.0f, 0.051084f}});
}

EquipReadyTimers& EquipReadyTimers::Get() { return s_cEquipReady; }

void EquipReadyTimers::Tick(int mode) {
    EquipReadyTimers& t = s_cEquipReady;
    const auto count = [](std::int32_t& frames, std::int32_t& ready) {
        if (--frames > 0) return;
        if (ready != 0) PlaySe(EQUIP_STOW_SOUND, 0);
        ready = 0;
        frames = 0;
    };
    count(t.nShieldFrames, t.bShield);
    count(t.nSwordFrames, t.bSword);
    if (s_pPlayerWork == nullptr) return;
    PlayerWork& work = *s_pPlayerWork;
    if (mode == 0) {
        StowPlayerSword(work);
        StowPlayerShield(work);
    } else {
        if (t.bSword != 0) {
            PlacePlayerSword(work);
        } else {
            StowPlayerSword(work);
        }
        if (t.bShield == 0) {
            StowPlayerShield(work);
        } else if (mode == 2) {
            RaisePlayerShield(work);
        } else {
            PlacePlayerShield(work);
        }
    }
    PlacePlayerMask(work);
}

void EquipReadyTimers::DrawSword() {
    s_cEquipReady.bSword = 1;
    s_cEquipReady.nSwordFrames = EQUIP_READY_FRAMES;
}
void EquipReadyTimers::HoldShield() {
    s_cEquipReady.bShield = 1;
    s_cEquipReady.nShieldFrames = EQUIP_READY_FRAMES;
}
void EquipReadyTimers::Clear() { s_cEquipReady = EquipReadyTimers{}; }

void CreatePlayerSword(PlayerWork& work) {
    const int sword = s_pGameData != nullptr ? s_pGameData->status.sword.equip : OUTFIT_EQUIP_NONE;
    work.hSword = sword < OUTFIT_NUM ? CreateSwordItem(sword) : CreateNoSword();
}
void CreatePlayerShield(PlayerWork& work) {
    const int shield = s_pGameData != nullptr ? s_pGameData->status.shield.equip : OUTFIT_EQUIP_NONE;
    work.hShield = shield < OUTFIT_NUM ? CreateShieldItemOf(shield) : CreateNoShield();
}
void CreatePlayerMask(PlayerWork& work, const PlayerResources& resources) {
    ClearEntryFlags(work, ENTRY_FLAG_MASK3);
    PlayerSize::SetNormal();
    const int mask = WornMask();
    if (mask >= OUTFIT_NUM) {
        work.hMask = CreateNoMask();
        return;
    }
    work.hMask = CreateMaskItem(mask);
    if (mask == 0) CreateShadowMaskTask(work.hMask);  // it sets the model mode
    if (mask == 3) {
        SetEntryFlags(work, ENTRY_FLAG_MASK3);
        PlayerSize::SetLarge();
    }
    if (mask >= 1 && mask <= 3) SetPlayerModelMode(work, 0, resources);
    if (mask == 4) {
        CreateHolderOption(work.hMask);
        SetPlayerModelMode(work, 1, resources);
    }
}

void DeletePlayerSword(PlayerWork& work) {
    if (!work.hSword.IsNull()) MsgDelete.Send(work.hSword, work.hState);
    work.hSword = Handle();
}
void DeletePlayerShield(PlayerWork& work) {
    if (!work.hShield.IsNull()) MsgDelete.Send(work.hShield, work.hState);
    work.hShield = Handle();
}
void DeletePlayerMask(PlayerWork& work) {
    if (!work.hMask.IsNull()) MsgDelete.Send(work.hMask, work.hState);
    work.hMask = Handle();
}

void SetPlayerModelMode(PlayerWork& work, int mode, const PlayerResources& resources) {
    work.nStatus &= ~PLAYER_STATUS_SHADOW;
    MeshDrawRec& rec = work.pSpr->rec;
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
    SendToEquipment(work, [&](Handle h) { MsgSetVisible.Send(h, on, work.hState); });
}

int IsPlayerVisible(const PlayerWork& work) {
    return work.pSpr == nullptr || (work.pSpr->rec.attribute & ATR_HIDE) == 0 ? 1 : 0;
}

void SetColorOverride(PlayerWork& work, int on) { work.bColorOverride = on; }

void OfferColor(PlayerWork& work, std::uint32_t colour) {
    if (work.bColorOverride != 0 && work.pSpr != nullptr) work.pSpr->rec.colour = colour;
}

Vector3 GetHeadPosition(const PlayerWork& work) {
    const Bone* head = BoneAt(work, work.nBoneHead);
    if (head == nullptr || work.pSpr == nullptr) return work.vPos + Vector3{0.0f, HEAD_RAISE, 0.0f};
    return TransformPointAffine(TransformPointAffine({}, head->world), work.pSpr->rec.world.matrix);
}

Vector3 GetHandsPosition(const PlayerWork& work) {
    const Bone* left = BoneAt(work, work.nBoneLeftHand);
    const Bone* right = BoneAt(work, work.nBoneRightHand);
    if (left == nullptr || right == nullptr || work.pSpr == nullptr) return work.vPos + Vector3{0.0f, HANDS_RAISE, 0.0f};
    const Vector3 middle = (TransformPointAffine({}, left->world) + TransformPointAffine({}, right->world)) * 0.5f;
    return TransformPointAffine(middle, work.pSpr->rec.world.matrix);
}

void SetPlayerFace(PlayerWork& work, int index, const PlayerResources& resources) {
    if (index < 0 || index >= PLAYER_FACE_NUM) return;  // a negative face is as unknown as face 5
    work.nFace = index;
    work.bBlink = index == 0 ? 1 : 0;
    if (index == 0) ResetPlayerBlink();
    ShiftFace(work, resources, kPlayerFaceOffsets[index].u, kPlayerFaceOffsets[index].v);
}

void BlinkPlayer(PlayerWork& work, const PlayerResources& resources) {
    if (work.bBlink == 0) return;
    if (s_nBlinkFrames < PLAYER_BLINK_WAIT) {
        ++s_nBlinkFrames;
        return;
    }
    if (++s_nBlinkStep < PLAYER_BLINK_STEP) return;
    s_nBlinkStep = 0;
    if (++s_nBlinkPosition >= 5) {
        s_nBlinkPosition = 0;
        s_nBlinkFrames = 0;
        return;
    }
    ShiftFace(work, resources, static_cast<float>(BLINK_SEQUENCE[s_nBlinkPosition]) * PLAYER_FACE_COLUMN, 0.0f);
}

void ResetPlayerBlink() {
    s_nBlinkFrames = 0;
    s_nBlinkStep = 0;
    s_nBlinkPosition = 0;
}

void SetEntryFlags(PlayerWork& work, std::uint32_t bits) { work.cEntry.dwAttribute |= bits; }

void ClearEntryFlags(PlayerWork& work, std::uint32_t bits) {
    if (WornMask() == 3) bits &= ~ENTRY_FLAG_MASK3;
    work.cEntry.dwAttribute &= ~bits;
}
