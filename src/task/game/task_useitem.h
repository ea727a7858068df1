// The item-use service "USEITEM" of a game run: each frame (also while the game pools are paused)
// it turns the three held item buttons into the item numbers of the selected-item slots, for the
// hero. A task of P1 at priority 4 with the spell field "USEITEM" (receiver of spell 64).
#pragma once

#include <cstdint>

#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"
#include "typesafeprocess/p_system/typedmessage.h"

struct GameData;

constexpr const char* USEITEM_FIELD_NAME = "USEITEM";
constexpr int USEITEM_TASK_PRIORITY = 4;

// Bit n stands for item number n.
struct ItemButtonState {
    std::uint32_t previous = 0;
    std::uint32_t pressed = 0;  // set in the first frame an item's button is held
    std::uint32_t current = 0;

    // previous = current; current = the items of the slots whose buttons are held (an empty slot
    // gives none); pressed = current and not previous.
    void Update(std::uint32_t held, const GameData& data);
};

// No argument; the reply is the service's `ItemButtonState`.
extern TypedMessage<void, ItemButtonState*> MsgGetItemButtons;

// Finds "GAMEDATA" (it must exist) and keeps its record, clears the state, creates the task and
// its spell field in the system's spell system.
void CreateUseItemTask();
// The field removed, the task ended, the record forgotten.
void DeleteUseItemTask();
Handle GetUseItemTask();
// 1, 2, `MsgSpell`: 0; `MsgGetItemButtons`: the state; 3: `ItemButtonState::Update`; anything else
// "Invalid State", -1.
Param UseItemTaskProc(Handle self);
