// The game-data service: the resident task "GAMEDATA" in P0 at priority 14 (it runs no frame and
// only answers messages). It owns the one game record and the three save slots
// (task/gamedata_service.h), answers the game-data requests with which the hero, the pick-ups, the
// screens and the game run read and change the record (task/gamedata_requests.h), announces every
// change of the hero's status by a spell from the root of its spell system, and answers the
// script lookups with its commands and variables (task/gamedata_script.h).
//
// Start-up creates it once and registers it with the P0 service, second after the screen manager:
//   static ServiceLink s_GameDataLink;
//   gServiceP0.GetRegistrationTable().AddEntry(s_GameDataLink, CreateGameDataTask(core.spellSystem));
// The message 10 that the P0 service then sends resets the record, clears the current slot,
// switches the slot operations on and creates the spell field "GAMEDATA" (owned by the task,
// linked under the root; it has no receivers and serves to find the task by name).
#pragma once

#include "task/gamedata_service.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"

struct SpellcastingSystem;

// Creates the task in P0 at priority 14, casting its spells into the given spell system (the
// system object's), and returns its handle.
Handle CreateGameDataTask(SpellcastingSystem& spells);

// The task's process. Requests: messages 1, 2, 3 answer 0; 10 resets (above); `MsgDelete` ends
// the task; `MsgSpell`, `MsgMonsterDefeated` and `MsgServiceNotice` are accepted and change
// nothing; `MsgIsName` answers 1 for "GAMEDATA"; `MsgFindCommand` and `MsgFindFlag` answer the
// script objects; the slot requests act only while the slot operations are on (else they answer
// 1); any other message is reported "Invalid State" and answered -1.
Param GameDataTaskProc(Handle self);
