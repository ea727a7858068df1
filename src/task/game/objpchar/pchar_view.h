// The hero seen: his own copy of the model's mesh skinned each frame from a skeleton posed by a
// key-frame motion, the sprite that draws it, the equipment tasks placed on bones of the
// skeleton, the face and the blink (texture coordinates of the face vertices shifted), his
// visibility and colour. The action states pose and place him every frame:
//
//   PosePlayer(work, s_fMotionPhase, MOTION_WALK2);
//   PlacePlayerModel(work);
//   EquipReadyTimers::Tick(1);
#pragma once

#include <cstdint>

#include "common/math3d.h"
#include "task/game/sub_pchar.h"

// The draw layers of the model sprite.
constexpr int PLAYER_VIEW_LAYER = 12;
constexpr int PLAYER_VIEW_LAYER_NORMAL = 23;
// The colour word multiplies the texture while ATR_ENABLE_COLOR is set: white shows the model's
// own sheet.
constexpr std::uint32_t PLAYER_VIEW_COLOUR = 0xFFFFFFFF;
// The face: material 4 of the hero's material set; faces 0..4; a blink step every third frame
// after 30 quiet frames; one face column is this wide in u.
constexpr int PLAYER_FACE_MATERIAL = 4;
constexpr int PLAYER_FACE_NUM = 5;
constexpr int PLAYER_BLINK_WAIT = 30;
constexpr int PLAYER_BLINK_STEP = 3;
constexpr float PLAYER_FACE_COLUMN = 0.1875f;
// The sword and shield go back after this many frames, with this sound.
constexpr int EQUIP_READY_FRAMES = 900;
constexpr int EQUIP_STOW_SOUND = 18;

struct FaceOffset {
    float u, v;
};
extern const FaceOffset kPlayerFaceOffsets[PLAYER_FACE_NUM];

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

// The six attachments: each sends `MsgSetWorldMatrix` (local × bone world × sprite world) to its
// equipment task.
void PlacePlayerSword(PlayerWork& work);
void StowPlayerSword(PlayerWork& work);
void PlacePlayerShield(PlayerWork& work);
void RaisePlayerShield(PlayerWork& work);
void StowPlayerShield(PlayerWork& work);
void PlacePlayerMask(PlayerWork& work);

// Whether the sword is drawn and the shield held, and for how many frames more.
struct EquipReadyTimers {
    std::int32_t bSword = 0;
    std::int32_t bShield = 0;
    std::int32_t nSwordFrames = 0;
    std::int32_t nShieldFrames = 0;

    // Once a frame after posing: the timers, then mode 0 stows both, mode 1 holds them, mode 2
    // raises the shield; the mask is placed always. Nothing without a hero.
    static void Tick(int mode);
    static void DrawSword();
    static void HoldShield();
    static void Clear();
    static EquipReadyTimers& Get();
};

// The equipment tasks from the worn items of the game data.
void CreatePlayerSword(PlayerWork& work);
void DeletePlayerSword(PlayerWork& work);
void CreatePlayerShield(PlayerWork& work);
void DeletePlayerShield(PlayerWork& work);
void CreatePlayerMask(PlayerWork& work, const PlayerResources& resources = s_cPlayerResources);
void DeletePlayerMask(PlayerWork& work);

// 0 normal, 1 holder, 2 shadow.
void SetPlayerModelMode(PlayerWork& work, int mode, const PlayerResources& resources = s_cPlayerResources);
void SetPlayerVisible(PlayerWork& work, int on);
int IsPlayerVisible(const PlayerWork& work);
void SetColorOverride(PlayerWork& work, int on);
void OfferColor(PlayerWork& work, std::uint32_t colour);
// The origin of the "head" bone in the world (the feet raised by 0.8 without a skeleton).
Vector3 GetHeadPosition(const PlayerWork& work);
// The midpoint of the two hand bones in the world (the feet raised by 0.6 without a skeleton).
Vector3 GetHandsPosition(const PlayerWork& work);

// Faces outside 0..4 are ignored; 0 starts the blink again.
void SetPlayerFace(PlayerWork& work, int index, const PlayerResources& resources = s_cPlayerResources);
void BlinkPlayer(PlayerWork& work, const PlayerResources& resources = s_cPlayerResources);
void ResetPlayerBlink();

void SetEntryFlags(PlayerWork& work, std::uint32_t bits);
void ClearEntryFlags(PlayerWork& work, std::uint32_t bits);
constexpr float PLAYER_SHADOW_SIZE = 0.64f;  // the blob shadow under the hero
