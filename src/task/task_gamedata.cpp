/*
 * Dispatches the messages of the resident game-data task. Each request is unpacked with its typed
 * message object and handed to a function that reads or changes the shared record from
 * GetGameDataRecord. The task handle is stored through SetGameDataTask both before and after
 * creation. Slot requests pass through a process switch that message 10 turns on, so they act only
 * after a reset.
 */
#include "task/task_gamedata.h"

#include "common/report.h"
#include "system/script/script_command.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/gamedata_requests.h"
#include "task/gamedata_script.h"
#include "typesafeprocess/p_system/gamedata_messages.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

// Resident services only answer messages: priority 14 never gets a frame.
constexpr int GAMEDATA_TASK_PRIORITY = 14;
// The same name serves as the spell field's name and as the name MsgIsName answers 1 for.
constexpr char GAMEDATA_TASK_NAME[] = "GAMEDATA";

// Message 10: a new game in the record, no current slot, slot operations on, and the task's
// spell field under the root.
void ResetGameDataService(Handle self) {
    ResetGameData(GetGameDataRecord());
    ClearCurrentGameDataSlot();
    // AnswerSlotRequest checks this switch, so until the first message 10 every slot request
    // answers 1 without touching the slots.
    SetGameDataProcess(1);
    SpellcastingSystem& spells = *GetGameDataSpellSystem();
    SpellField* field = CreateSpellField(spells, GAMEDATA_TASK_NAME, self);
    // A null parent links the field, created with self as owner, under the spell system's root.
    LinkSpellField(spells, nullptr, field);
}

// The slot requests: carried out while the slot operations are on, else answered 1 untouched.
Param AnswerSlotRequest(Param type, const TaskMessage& message) {
    if (!IsGameDataProcessOn()) return 1;
    if (type == MsgLoadSlot.GetId()) return LoadGameDataSlotAsCurrent(MsgLoadSlot.FromParam(message));
    if (type == MsgSaveCurrent.GetId()) return SaveCurrentGameDataSlot();
    // Any type reaching here is MsgResetAndSaveSlot, because the caller forwards only the three
    // slot types.
    return ResetAndSaveGameDataSlot(MsgResetAndSaveSlot.FromParam(message));
}

}  // namespace

Handle CreateGameDataTask(SpellcastingSystem& spells) {
    SetGameDataTask(Handle(), &spells);  // message 1 arrives before the handle is known
    const Handle hTask = P0::CreateTask(&GameDataTaskProc, GAMEDATA_TASK_PRIORITY, nullptr);
    // Stored again with the real handle, so later requests and spells refer to this task.
    SetGameDataTask(hTask, &spells);
    return hTask;
}

Param GameDataTaskProc(Handle self) {
    const TaskMessage message = P0::GetTaskMessage(self);
    const Param type = message.GetType();
    // Only the equip branches use it, each passing the piece of status to change.
    GameStatus& status = GetGameDataRecord().status;

    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY || type == TASKMSG_FRAME) return 0;
    if (type == TASKMSG_RESET) {
        ResetGameDataService(self);
        return 0;
    }
    if (type == MsgDelete.GetId()) {
        P0::KillTask(self);
        return 0;
    }
    if (type == MsgSpell.GetId() || type == MsgMonsterDefeated.GetId() || type == MsgServiceNotice.GetId()) return 0;
    // Answers whatever GameDataSelectItem returns, while the Add requests always answer 0.
    if (type == MsgSelectItem.GetId()) return GameDataSelectItem(*MsgSelectItem.FromParam(message), self);
    if (type == MsgAddLife.GetId()) {
        GameDataAddLife(MsgAddLife.FromParam(message), self);
        return 0;
    }
    if (type == MsgAddMagic.GetId()) {
        GameDataAddMagic(MsgAddMagic.FromParam(message), self);
        return 0;
    }
    if (type == MsgAddGold.GetId()) {
        GameDataAddGold(MsgAddGold.FromParam(message), self);
        return 0;
    }
    if (type == MsgAddBombs.GetId()) {
        GameDataAddBombs(MsgAddBombs.FromParam(message), self);
        return 0;
    }
    if (type == MsgAddMaxLife.GetId()) {
        GameDataAddMaxLife(MsgAddMaxLife.FromParam(message), self);
        return 0;
    }
    // Each equip passes the status field, the new value and the spell id that announces the
    // change.
    if (type == MsgEquipSword.GetId())
        return GameDataEquip(status.sword, MsgEquipSword.FromParam(message), SPELL_GAMEDATA_SWORD, self);
    if (type == MsgEquipShield.GetId())
        return GameDataEquip(status.shield, MsgEquipShield.FromParam(message), SPELL_GAMEDATA_SHIELD, self);
    if (type == MsgEquipMask.GetId())
        return GameDataEquip(status.mask, MsgEquipMask.FromParam(message), SPELL_GAMEDATA_MASK, self);
    if (type == MsgLoadSlot.GetId() || type == MsgSaveCurrent.GetId() || type == MsgResetAndSaveSlot.GetId())
        return AnswerSlotRequest(type, message);
    if (type == MsgSetStagePath.GetId()) {
        SetStageScriptPath(GetGameDataRecord(), MsgSetStagePath.FromParam(message));
        return 0;
    }
    // Answers a pointer to the live record, so the caller sees later changes.
    if (type == MsgGetGameData.GetId()) return MsgGetGameData.ToParam(&GetGameDataRecord());
    if (type == MsgReadSlot.GetId()) return GameDataReadSlot(*MsgReadSlot.FromParam(message));
    if (type == MsgIsName.GetId()) return SpellNameEquals(GAMEDATA_TASK_NAME, MsgIsName.FromParam(message)) ? 1 : 0;
    if (type == MsgFindCommand.GetId())
        return MsgFindCommand.ToParam(FindGameDataCommand(ScriptContextOf(*MsgFindCommand.FromParam(message))));
    if (type == MsgFindFlag.GetId()) return MsgFindFlag.ToParam(FindGameDataFlag(MsgFindFlag.FromParam(message)));
    VM_ASSERT(!"Invalid State");
    return -1;
}
