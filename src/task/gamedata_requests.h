// The changes that the game-data requests make to the record, each followed by its status spell
// (cast with the given caster's handle). Sums are taken in full integers and then held within
// their range, so a delta of any size moves a value only up to its limit.
#pragma once

#include <cstdint>

#include "task/gamedata_record.h"
#include "typesafeprocess/p_system/gamedata_messages.h"
#include "typesafeprocess/p_system/handle.h"

// `MsgSelectItem`: puts an owned item (0..23) into a selected-item slot (0..2); an item already
// in another slot swaps places with what the requested slot held. 1 and spell 64 when the slots
// changed; 0 for an item not owned or already in that slot. A slot or item out of range
// (negative ones included) stops.
int GameDataSelectItem(const SelectItemParam& request, Handle caster);
// `MsgAddLife`: nothing while life is 0; else life + delta held within 0 and the maximum, spell
// 68, and spell 100 after it when life reached 0.
void GameDataAddLife(int delta, Handle caster);
// `MsgAddMagic`, `MsgAddGold`, `MsgAddBombs`: held within 0 and the maximum magic, the gold
// maximum or 255; spells 70, 71, 72.
void GameDataAddMagic(int delta, Handle caster);
void GameDataAddGold(int delta, Handle caster);
void GameDataAddBombs(int delta, Handle caster);
// `MsgAddMaxLife`: the maximum life + delta held within 0 and 16 (a negative delta never raises
// it), then life = the maximum; spell 101.
void GameDataAddMaxLife(int delta, Handle caster);
// `MsgEquipSword`, `MsgEquipShield`, `MsgEquipMask`: -1 takes the worn piece off, an owned piece
// 0..4 is worn; either casts the spell and answers 1. Anything else answers 0 and changes nothing.
int GameDataEquip(OutfitSlot& slot, std::int8_t index, unsigned spell, Handle caster);
// `MsgReadSlot`: reads the slot's file into the caller's record, never the service's own; 1, or 0
// when the file is missing or rejected (the caller's record unchanged). A slot outside 0..2
// stops.
int GameDataReadSlot(ReadSlotParam& param);
