// The equipment on the hero's bones: the sword in the hand or stowed at the hips, the shield on
// the arm, raised, or stowed on the back, and the mask on the head; and the ready timers that
// decide each frame whether the sword and shield are out.
#pragma once

#include <cstdint>

#include "task/game/objpchar/pchar_records.h"

// The sword and shield go back after this many frames, with this sound.
constexpr int EQUIP_READY_FRAMES = 900;
constexpr int EQUIP_STOW_SOUND = 18;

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
