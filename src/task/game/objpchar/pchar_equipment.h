// The hero's equipment pieces: made from the worn items of the game data (the masks with their side
// effects: the shadow mask's task, mask 3's large size and entry flag, mask 4's holder model), the
// changes of them, and the shadow mask. A spell 65, 66 or 67 (sword, shield or mask
// changed) raises a request; the equipment task, parked at priority 14, is moved to priority 3 and
// replaces the piece in its own frame, outside the message that carried the spell. Mask 0 is the
// shadow mask: while it is worn and the hero has magic, its task keeps him in the shadow model
// mode and spends 1 magic at once and every 90 frames. The hero's size pair belongs here too.
#pragma once

#include <cstdint>

#include "task/game/objpchar/pchar_records.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

constexpr int EQUIPMENT_TASK_PARKED = 14;
constexpr int EQUIPMENT_TASK_REQUESTED = 3;
constexpr int SHADOW_MASK_TASK_PRIORITY = 4;
constexpr int SHADOW_MASK_INTERVAL = 90;  // frames between two magic costs
constexpr int SOUND_SHADOW_MASK = 15;
constexpr int SOUND_EQUIPMENT_PUFF = 27;
constexpr int PLAYER_MODEL_SHADOW = 2;

// How high above the feet a ledge can be caught, and how far below a bank top the feet hang.
struct PlayerSize {
    float fReach = 1.0f;
    float fBodyHeight = 1.0f;
    static void SetNormal();  // (1.0, 1.0)
    static void SetLarge();   // (1.6, 1.5), with mask 3
};
const PlayerSize& GetPlayerSize();

// Clears the three requests and makes the parked task; `KillEquipmentTask` ends it.
void CreateEquipmentTask();
void KillEquipmentTask();
void RequestSword();
void RequestShield();
void RequestMask();
// 1 and 2: 0; 3: the pending replacements (sword, shield, mask), then parked again.
Param EquipmentTask(Handle self);

// Watches the mask task: `ShadowMaskOn` while the game data's magic is not 0, else
// `ShadowMaskOff`. Ends itself a frame after the mask task is gone, giving the hero his normal
// model back when he is still in the shadow mode.
void CreateShadowMaskTask(Handle hMask);
Param ShadowMaskOn(Handle self);
Param ShadowMaskOff(Handle self);

// The equipment tasks from the worn items of the game data.
void CreatePlayerSword(PlayerWork& work);
void DeletePlayerSword(PlayerWork& work);
void CreatePlayerShield(PlayerWork& work);
void DeletePlayerShield(PlayerWork& work);
void CreatePlayerMask(PlayerWork& work, const PlayerResources& resources = s_cPlayerResources);
void DeletePlayerMask(PlayerWork& work);
// A new hero's sword, shield and mask, and their deletion when he goes.
void CreatePlayerEquipment(PlayerWork& work, const PlayerResources& resources = s_cPlayerResources);
void DeletePlayerEquipment(PlayerWork& work);

// The hero's entry flags; while mask 3 is worn its flag stays set.
void SetEntryFlags(PlayerWork& work, std::uint32_t bits);
void ClearEntryFlags(PlayerWork& work, std::uint32_t bits);
