/*
 * Defines the typed message objects the header declares, one per request to the game-data service.
 * Each object's first type is what a sender passes, and the second is what it gets back (void:
 * nothing).
 */
#include "typesafeprocess/p_system/gamedata_messages.h"

// Declared side by side, in the requests' order.
TypedMessage<int, void> MsgAddGold;
TypedMessage<std::int8_t, int> MsgEquipShield;
TypedMessage<int, int> MsgLoadSlot;
TypedMessage<std::int8_t, int> MsgEquipMask;
TypedMessage<int, int> MsgResetAndSaveSlot;
TypedMessage<void, GameData*> MsgGetGameData;
TypedMessage<std::int8_t, int> MsgEquipSword;
TypedMessage<int, void> MsgAddMagic;
TypedMessage<const SelectItemParam*, int> MsgSelectItem;
TypedMessage<void, int> MsgSaveCurrent;
TypedMessage<ReadSlotParam*, int> MsgReadSlot;
TypedMessage<int, void> MsgMonsterDefeated;
TypedMessage<const char*, void> MsgSetStagePath;
TypedMessage<int, void> MsgAddBombs;
TypedMessage<int, void> MsgAddLife;
TypedMessage<int, void> MsgAddMaxLife;
