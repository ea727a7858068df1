/*
 * Replaces the hero's sword, shield and mask, and runs the shadow mask's magic upkeep. Request*
 * calls set a flag and raise the parked equipment task's priority. On its next frame the task
 * deletes and recreates each flagged piece, then parks itself again. CreatePlayerMask sets the
 * mask's side effects: the entry flag, the size pair, the model mode or a shadow task. The shadow
 * task swaps its process between ShadowMaskOn and ShadowMaskOff as magic runs out and returns, and
 * kills itself once the watched mask task is gone. All of this shares file-scope state and needs
 * s_pPlayerWork to be set.
 */
#include "task/game/objpchar/pchar_equipment.h"

#include "common/report.h"
#include "system/sound/sound_calls.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/game/objpchar/pchar_records.h"
#include "task/game/task_effect.h"
#include "task/game/task_equipitem.h"
#include "task/game/task_option.h"
#include "task/game/objpchar/pchar_direction.h"
#include "task/game/objpchar/pchar_view.h"
#include "task/gamedata_record.h"
#include "typesafeprocess/p_system/gamedata_messages.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

// Starts at (1,1) from the member defaults; CreatePlayerMask resets it on every mask change.
PlayerSize s_cPlayerSize;
// Set by Request and cleared only when EquipmentTask handles the piece or CreateEquipmentTask
// starts a new task.
int s_bSwordRequest = 0, s_bShieldRequest = 0, s_bMaskRequest = 0;
// Reset to a null handle by KillEquipmentTask.
Handle s_hEquipmentTask;

struct ShadowMaskRecord {
    Handle hMask;
    // Frames since the last magic cost.
    int counter = 0;
};
ShadowMaskRecord s_cShadowMask;

// The entry flag that ClearEntryFlags refuses to clear while mask 3 is worn.
constexpr std::uint32_t ENTRY_FLAG_MASK3 = 0x2;
constexpr float PUFF_BACK = -0.4f, PUFF_RAISE = 0.25f, PUFF_SCALE = 2.0f;
constexpr std::uint32_t PUFF_COLOUR = 0xC8009028;

// If the task handle is dead, the flag stays set until CreateEquipmentTask clears it.
void Request(int& flag) {
    flag = 1;
    if (PG::EnableTaskHandle(s_hEquipmentTask)) PG::ChangeTaskPriority(s_hEquipmentTask, EQUIPMENT_TASK_REQUESTED);
}

// The green puff in front of the hero (toward the camera) and its sound.
void Puff() {
    // Its callers call it only when s_pPlayerWork is non-null.
    const PlayerWork& work = *s_pPlayerWork;
    // vDirCam_ is not normalised, so the puff's offset toward the camera grows with the camera's
    // distance.
    Vector3 at = work.vPos + s_cDirections.vDirCam_ * PUFF_BACK;
    at.y += PUFF_RAISE;
    SpawnDustAt(at, PUFF_SCALE, 1, PUFF_COLOUR, 255);
    PlaySe(SOUND_EQUIPMENT_PUFF, 0);
}

// Answers 0 without game data, which the shadow tasks treat as no magic.
int Magic() { return s_pGameData != nullptr ? s_pGameData->status.magic : 0; }

void AddMagic(int delta, Handle self) {
    if (s_pGameDataField != nullptr) MsgAddMagic.Send(s_pGameDataField->GetTaskHandle(), delta, self);
}

void SpendMagic(Handle self) {
    PlaySe(SOUND_SHADOW_MASK, 0);
    AddMagic(-1, self);
}

// True (and the task ended) when the watched mask task is gone. A hero still in the shadow mode
// then gets his normal model back: no other mask has set a mode of its own.
bool EndWithoutMask(Handle self) {
    // A null handle and a dead mask task both end the watcher.
    if (!s_cShadowMask.hMask.IsNull() && PG::EnableTaskHandle(s_cShadowMask.hMask)) return false;
    if (s_pPlayerWork != nullptr && (s_pPlayerWork->nStatus & PLAYER_STATUS_SHADOW) != 0)
        SetPlayerModelMode(*s_pPlayerWork, 0);
    PG::KillTask(self);
    return true;
}

// Shared dispatcher for both shadow processes. The frame handler runs only after EndWithoutMask
// finds the mask still alive, and any unknown message asserts and answers −1.
Param AnswerShadow(Handle self, void (*enter)(Handle), void (*frame)(Handle)) {
    const Param type = PG::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE) {
        if (s_pPlayerWork != nullptr) enter(self);
        return 0;
    }
    if (type == TASKMSG_DESTROY) return 0;
    if (type == TASKMSG_FRAME) {
        if (!EndWithoutMask(self) && s_pPlayerWork != nullptr) frame(self);
        return 0;
    }
    VM_ASSERT(!"Invalid State");
    return -1;
}

void ShadowOnEnter(Handle self) {
    SetPlayerModelMode(*s_pPlayerWork, PLAYER_MODEL_SHADOW);
    SpendMagic(self);
}

void ShadowOnFrame(Handle self) {
    // The counter starts at 0 and the enter step spends the first point. Frames 1 to 89 spend
    // nothing, and frame 90 spends one and restarts the count.
    if (++s_cShadowMask.counter < SHADOW_MASK_INTERVAL) return;
    s_cShadowMask.counter = 0;
    SpendMagic(self);
    // When magic reaches 0, a puff plays and the task switches to the Off process.
    if (Magic() != 0) return;
    Puff();
    PG::ChangeTaskProcess(self, &ShadowMaskOff);
}

void ShadowOffEnter(Handle) { SetPlayerModelMode(*s_pPlayerWork, 0); }

// Waits until magic is non-zero again, then puffs and switches back to On.
void ShadowOffFrame(Handle self) {
    if (Magic() == 0) return;
    Puff();
    PG::ChangeTaskProcess(self, &ShadowMaskOn);
}

}  // namespace

void PlayerSize::SetNormal() { s_cPlayerSize = {1.0f, 1.0f}; }
void PlayerSize::SetLarge() { s_cPlayerSize = {1.6f, 1.5f}; }
const PlayerSize& GetPlayerSize() { return s_cPlayerSize; }

void CreateEquipmentTask() {
    // Cleared before the task exists, so requests left by an earlier task are dropped.
    s_bSwordRequest = s_bShieldRequest = s_bMaskRequest = 0;
    // Created at the parked priority; Request raises it when a piece is due.
    s_hEquipmentTask = PG::CreateTask(&EquipmentTask, EQUIPMENT_TASK_PARKED, nullptr);
}

void KillEquipmentTask() {
    if (PG::EnableTaskHandle(s_hEquipmentTask)) PG::KillTask(s_hEquipmentTask);
    s_hEquipmentTask = Handle();
}

void RequestSword() { Request(s_bSwordRequest); }
void RequestShield() { Request(s_bShieldRequest); }
void RequestMask() { Request(s_bMaskRequest); }

// Sword, then shield, then mask, each deleted before it is recreated. Without s_pPlayerWork the
// flags stay set but the task still parks.
Param EquipmentTask(Handle self) {
    const Param type = PG::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY) return 0;
    if (type != TASKMSG_FRAME) {
        VM_ASSERT(!"Invalid State");
        return -1;
    }
    if (s_pPlayerWork != nullptr) {
        PlayerWork& work = *s_pPlayerWork;
        if (s_bSwordRequest != 0) {
            s_bSwordRequest = 0;
            DeletePlayerSword(work);
            CreatePlayerSword(work);
        }
        if (s_bShieldRequest != 0) {
            s_bShieldRequest = 0;
            DeletePlayerShield(work);
            CreatePlayerShield(work);
        }
        if (s_bMaskRequest != 0) {
            s_bMaskRequest = 0;
            Puff();
            DeletePlayerMask(work);
            CreatePlayerMask(work, s_cPlayerResources);
        }
    }
    PG::ChangeTaskPriority(self, EQUIPMENT_TASK_PARKED);
    return 0;
}

void CreateShadowMaskTask(Handle hMask) {
    s_cShadowMask.hMask = hMask;
    s_cShadowMask.counter = 0;
    // The starting process depends on the current magic, so a hero with 0 magic never enters the
    // shadow model here.
    PG::CreateTask(Magic() != 0 ? &ShadowMaskOn : &ShadowMaskOff, SHADOW_MASK_TASK_PRIORITY, nullptr);
}

Param ShadowMaskOn(Handle self) { return AnswerShadow(self, &ShadowOnEnter, &ShadowOnFrame); }
Param ShadowMaskOff(Handle self) { return AnswerShadow(self, &ShadowOffEnter, &ShadowOffFrame); }

void CreatePlayerSword(PlayerWork& work) {
    const int sword = s_pGameData != nullptr ? s_pGameData->status.sword.equip : OUTFIT_EQUIP_NONE;
    // Any value at or above OUTFIT_NUM gives the empty item.
    work.hSword = sword < OUTFIT_NUM ? CreateSwordItem(sword) : CreateNoSword();
}
void CreatePlayerShield(PlayerWork& work) {
    const int shield = s_pGameData != nullptr ? s_pGameData->status.shield.equip : OUTFIT_EQUIP_NONE;
    work.hShield = shield < OUTFIT_NUM ? CreateShieldItemOf(shield) : CreateNoShield();
}
void CreatePlayerMask(PlayerWork& work, const PlayerResources& resources) {
    // Resets the flag and size left by a previous mask before the new one applies its own. While
    // mask 3 is worn, ClearEntryFlags keeps the flag anyway.
    ClearEntryFlags(work, ENTRY_FLAG_MASK3);
    PlayerSize::SetNormal();
    const int mask = PlayerWornMask();
    if (mask >= OUTFIT_NUM) {
        work.hMask = CreateNoMask();
        return;
    }
    work.hMask = CreateMaskItem(mask);
    // Mask 0 leaves the model mode to the shadow task's process.
    if (mask == 0) CreateShadowMaskTask(work.hMask);  // it sets the model mode
    if (mask == 3) {
        SetEntryFlags(work, ENTRY_FLAG_MASK3);
        PlayerSize::SetLarge();
    }
    // Masks 1 to 3 use model mode 0 and mask 4 uses mode 1. A worn value of OUTFIT_NUM or above
    // returns early with the empty item and leaves the mode as it was.
    if (mask >= 1 && mask <= 3) SetPlayerModelMode(work, 0, resources);
    if (mask == 4) {
        CreateHolderOption(work.hMask);
        SetPlayerModelMode(work, 1, resources);
    }
}

void DeletePlayerSword(PlayerWork& work) {
    // Sent with hState as the sender. The handle is cleared whether or not a message went out.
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

void CreatePlayerEquipment(PlayerWork& work, const PlayerResources& resources) {
    CreatePlayerSword(work);
    CreatePlayerShield(work);
    CreatePlayerMask(work, resources);
}

void DeletePlayerEquipment(PlayerWork& work) {
    DeletePlayerSword(work);
    DeletePlayerShield(work);
    DeletePlayerMask(work);
}

void SetEntryFlags(PlayerWork& work, std::uint32_t bits) { work.cEntry.dwAttribute |= bits; }

void ClearEntryFlags(PlayerWork& work, std::uint32_t bits) {
    // While mask 3 is worn, its bit is removed from the request, so only the other bits are
    // cleared.
    if (PlayerWornMask() == 3) bits &= ~ENTRY_FLAG_MASK3;
    work.cEntry.dwAttribute &= ~bits;
}
