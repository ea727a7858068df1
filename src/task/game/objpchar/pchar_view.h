// The hero's model: his own copy of the model's mesh skinned each frame from a skeleton posed by a
// key-frame motion, the sprite that draws it, its placement in the world, the model modes, and his
// visibility and colour. The action states pose and place him every frame:
//
//   PosePlayer(work, s_fMotionPhase, MOTION_WALK2);
//   PlacePlayerModel(work);
//   EquipReadyTimers::Tick(1);
//
// The parts around the model build on it: the face and blink (pchar_face.h), the bones found by
// name and the head and hands (pchar_body.h), the equipment placed on the bones (pchar_attach.h)
// and the equipment pieces themselves (pchar_equipment.h).
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "task/game/objpchar/pchar_records.h"

// The draw layers of the model sprite.
constexpr int PLAYER_VIEW_LAYER = 12;
constexpr int PLAYER_VIEW_LAYER_NORMAL = 23;
// The colour word multiplies the texture while ATR_ENABLE_COLOR is set: white shows the model's
// own sheet.
constexpr std::uint32_t PLAYER_VIEW_COLOUR = 0xFFFFFFFF;

// The data of a loaded model file; null when it is missing or empty.
template <class Service>
typename Service::Data* LoadedPlayerFile(const typename Service::ResourceHandle& h) {
    if (h.IsNull() || !Service::IsValid(h)) return nullptr;
    typename Service::Data* data = Service::GetData(h);
    return data != nullptr && data->GetNum() > 0 ? data : nullptr;
}
// The mesh item of the model file, and of the hero's own copy; null while missing.
MeshItem* PlayerModelMesh(const PlayerResources& resources);
MeshItem* PlayerOwnMesh(const PlayerWork& work);

// The mesh copy, the skeleton and its named bones, the sprite (linked while there is a mesh to
// draw), the position and facing. The equipment, the face and a running poison are the hero's
// own steps after it.
void CreatePlayerView(PlayerWork& work, Vector3 position, Vector3 facing,
                      const PlayerResources& resources = s_cPlayerResources);
// Stops on "pSpr" when there is no sprite.
void ReleasePlayerView(PlayerWork& work);

// World matrix = RotateZXY(0, fYaw + pi, 0), then the translation vPos + (vOffset.x, 0, vOffset.y).
void PlacePlayerModel(PlayerWork& work);
void PlacePlayerModelTilted(PlayerWork& work, float pitch);
void PlacePlayerModelRaised(PlayerWork& work, float dy);

// Poses the skeleton at phase (clamped to 0..1) of the motion, with the worn mask's body changes,
// and skins the mesh copy. Nothing while the model or the motion is missing.
void PosePlayer(PlayerWork& work, float phase, int motion, const PlayerResources& resources = s_cPlayerResources);

// 0 normal, 1 holder, 2 shadow.
void SetPlayerModelMode(PlayerWork& work, int mode, const PlayerResources& resources = s_cPlayerResources);
void SetPlayerVisible(PlayerWork& work, int on);
int IsPlayerVisible(const PlayerWork& work);
void SetColorOverride(PlayerWork& work, int on);
void OfferColor(PlayerWork& work, std::uint32_t colour);

constexpr float PLAYER_SHADOW_SIZE = 0.64f;  // the blob shadow under the hero
