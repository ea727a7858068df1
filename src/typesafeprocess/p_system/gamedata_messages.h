// The requests to the game-data service "GAMEDATA": typed messages delivered program-wide. The
// service finds its record's limits itself; a sender only names the change.
#pragma once

#include <cstdint>

#include "typesafeprocess/p_system/typedmessage.h"

struct GameData;       // the saved game record
struct ReadSlotParam;  // {slot number, a GameData buffer} of a slot preview

// The argument of `MsgSelectItem`: the selection slot (below 3) and the item (below 24).
struct SelectItemParam {
    std::int32_t slot = 0;
    std::int32_t item = 0;
};

extern TypedMessage<int, void> MsgAddGold;                      // gold += delta within 0 and the maximum
extern TypedMessage<std::int8_t, int> MsgEquipShield;           // 1 when equipped (-1: none), else 0
extern TypedMessage<int, int> MsgLoadSlot;                      // load that slot and make it current
extern TypedMessage<std::int8_t, int> MsgEquipMask;             // 1 when equipped, else 0
extern TypedMessage<int, int> MsgResetAndSaveSlot;              // reset the record and save it to that slot
extern TypedMessage<void, GameData*> MsgGetGameData;            // the live game record
extern TypedMessage<std::int8_t, int> MsgEquipSword;            // 1 when equipped, else 0
extern TypedMessage<int, void> MsgAddMagic;                     // magic += delta within 0 and the maximum
extern TypedMessage<const SelectItemParam*, int> MsgSelectItem; // 1 when the selection changed, else 0
extern TypedMessage<void, int> MsgSaveCurrent;                  // save the current slot
extern TypedMessage<ReadSlotParam*, int> MsgReadSlot;           // read a slot into the caller's buffer
extern TypedMessage<int, void> MsgMonsterDefeated;              // accepted; no effect
extern TypedMessage<const char*, void> MsgSetStagePath;         // set the stage script path
extern TypedMessage<int, void> MsgAddBombs;                     // bombs += delta within 0 and 255
extern TypedMessage<int, void> MsgAddLife;                      // life += delta, at most the maximum
extern TypedMessage<int, void> MsgAddMaxLife;                   // maximum life += delta (at most 16), refill
