// The game-data service's state: the one game record, the three save slots "00.dat", "01.dat" and
// "02.dat" in the current folder with the number of the current slot, the switch that lets the
// slot operations of requests and scripts touch files, and the status spells it casts.
//
// A slot number outside 0 to 2, and saving while no slot is current, are programming errors that
// stop. A slot file that is missing, of another version, of another size or with a wrong checksum
// loads as 0 and leaves the record alone. A save that cannot be written is reported with the
// file's name, keeps the old file and answers 0.
#pragma once

#include "task/gamedata_record.h"
#include "typesafeprocess/p_system/handle.h"

struct SpellcastingSystem;

constexpr int GAMEDATAFILE_NUM = 3;
// Slot n is file n.
extern const char* const kGameDataFileNames[GAMEDATAFILE_NUM];

// The status spells, cast from the root of the service's spell system when the record changes.
constexpr unsigned SPELL_GAMEDATA_SELECT_ITEM = 64;  // the selected items
constexpr unsigned SPELL_GAMEDATA_SWORD = 65;        // the worn sword
constexpr unsigned SPELL_GAMEDATA_SHIELD = 66;       // the worn shield
constexpr unsigned SPELL_GAMEDATA_MASK = 67;         // the worn mask
constexpr unsigned SPELL_GAMEDATA_LIFE = 68;         // life
constexpr unsigned SPELL_GAMEDATA_MAGIC = 70;        // magic
constexpr unsigned SPELL_GAMEDATA_GOLD = 71;         // gold or the gold maximum
constexpr unsigned SPELL_GAMEDATA_BOMBS = 72;        // the bomb count
constexpr unsigned SPELL_GAMEDATA_BOTTLE = 73;       // a bottle's content
constexpr unsigned SPELL_GAMEDATA_DEAD = 100;        // life fell to 0
constexpr unsigned SPELL_GAMEDATA_LIFE_MAX = 101;    // the maximum life

// The one record of the run.
GameData& GetGameDataRecord();

// Writes the record to slot n; 1, or 0 when the file could not be written.
int SaveGameDataSlot(int n);
// Reads slot n into the record; 1, or 0 when the file is missing or rejected (record unchanged).
int LoadGameDataSlot(int n);
// Makes the record a new game and writes it to slot n; the current slot stays. 1, or 0 when the
// file could not be written (the record is a new game all the same).
int ResetAndSaveGameDataSlot(int n);
// Saves the current slot; stops when none is current.
int SaveCurrentGameDataSlot();
// Loads slot n; on success slot n becomes current. The load's result.
int LoadGameDataSlotAsCurrent(int n);
void ClearCurrentGameDataSlot();
// The current slot, -1 for none.
int GetCurrentGameDataNo();

// While off (0), the slot operations of the requests and of "@GAMEDATA" are skipped and report
// success. On at load and after every reset of the service.
int IsGameDataProcessOn();
void SetGameDataProcess(int on);

// The service's task (null before it is created) and the spell system it casts into.
void SetGameDataTask(Handle task, SpellcastingSystem* system);
Handle GetGameDataTask();
SpellcastingSystem* GetGameDataSpellSystem();
// Casts the spell from the root with word 0 and the caster's handle (null when a script variable
// casts). Nothing happens while the service has no spell system.
void CastGameDataSpell(unsigned spell, Handle caster);
