/*
 * Keeps a bitmask of the selected items whose buttons are held, recomputed every frame by a P1
 * task and handed out through MsgGetItemButtons. CreateUseItemTask reads the game data record from
 * the GAMEDATA task, resets the state, creates the task and registers it in its own spell field.
 * Each frame Update moves current into previous, builds current from the held controls and the
 * selected-item slots, and marks as pressed the bits that have just appeared. DeleteUseItemTask
 * removes the field, kills a live task and forgets the record.
 */
#include "task/game/task_useitem.h"

#include "common/report.h"
#include "orvcore.h"
#include "orvservice.h"
#include "system/control/control_ids.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/gamedata_record.h"
#include "task/gamedata_service.h"
#include "typesafeprocess/p_system/gamedata_messages.h"
#include "typesafeprocess/p_system/pools.h"

// Defined here and declared extern in the header.
TypedMessage<void, ItemButtonState*> MsgGetItemButtons;

namespace {

ItemButtonState s_buttons;
const GameData* s_pGameData = nullptr;
Handle s_hTask;
SpellField* s_pField = nullptr;

// The button of each selected-item slot.
constexpr int kItemControls[SELECT_ITEM_NUM] = {CTLID_X, CTLID_Y, CTLID_Z};

}  // namespace

void ItemButtonState::Update(std::uint32_t held, const GameData& data) {
    // previous is saved before current is rebuilt, so pressed compares against the last frame.
    previous = current;
    current = 0;
    for (int slot = 0; slot < SELECT_ITEM_NUM; ++slot) {
        const std::uint8_t item = data.status.selectItem[slot];
        // Items 32 and up are skipped, as 1u << item would leave the 32-bit mask. Example: item 5
        // in slot 1 with Y held sets bit 5 (0x20).
        if ((held & ControlBit(kItemControls[slot])) != 0 && item != SELECT_ITEM_EMPTY && item < 32)
            current |= 1u << item;
    }
    // If item 5 was held last frame too, pressed has no bit 5; it is set only in the first frame.
    pressed = current & ~previous;
}

void CreateUseItemTask() {
    const Handle hData = gServiceP0.FindTask("GAMEDATA", true);
    s_pGameData = MsgGetGameData.Send(hData, Handle());
    s_buttons = ItemButtonState{};
    s_hTask = P1::CreateTask(&UseItemTaskProc, USEITEM_TASK_PRIORITY, nullptr);
    SpellcastingSystem& spells = GetSystemCore().spellSystem;
    s_pField = CreateSpellField(spells, USEITEM_FIELD_NAME, s_hTask);
    AddSpellReceiver(spells, s_pField, SPELL_GAMEDATA_SELECT_ITEM, s_hTask);
    LinkSpellField(spells, nullptr, s_pField);
}

void DeleteUseItemTask() {
    if (s_pField != nullptr) RemoveSpellField(GetSystemCore().spellSystem, s_pField);
    s_pField = nullptr;
    // Only a task that is still live is killed.
    if (!s_hTask.IsNull() && P1::EnableTaskHandle(s_hTask)) P1::KillTask(s_hTask);
    s_hTask = Handle();
    s_pGameData = nullptr;
}

Handle GetUseItemTask() { return s_hTask; }

Param UseItemTaskProc(Handle self) {
    const Param type = P1::GetTaskMessage(self).GetType();
    // The spell needs no work here, as Update reads the record afresh each frame.
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY || type == MsgSpell.GetId()) return 0;
    // The reply points at the shared state, which the next frame's Update overwrites.
    if (type == MsgGetItemButtons.GetId()) return MsgGetItemButtons.ToParam(&s_buttons);
    if (type == TASKMSG_FRAME) {
        // Without a record the state is left as it was.
        if (s_pGameData != nullptr) s_buttons.Update(GetSystemCore().controlSystem.held, *s_pGameData);
        return 0;
    }
    VM_ASSERT(!"Invalid State");
    return -1;
}
