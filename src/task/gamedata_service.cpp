/*
 * Keeps the game-data service's state in file-scope variables and runs the slot operations on it.
 * Every slot operation first passes through SlotFileName, which checks the slot before any file is
 * touched. It then calls ReadGameDataFile or WriteGameDataFile on s_GameData with the record's
 * version. Only a successful LoadGameDataSlotAsCurrent sets the current slot, and
 * ClearCurrentGameDataSlot resets it. SaveCurrentGameDataSlot requires a current slot.
 */
#include "task/gamedata_service.h"

#include <cstdint>

#include "common/report.h"
#include "system/file/record_file.h"
#include "system/spellcasting/spellcastingsystem.h"

const char* const kGameDataFileNames[GAMEDATAFILE_NUM] = {"00.dat", "01.dat", "02.dat"};

namespace {

GameData s_GameData;
// -1 means no slot is current, and SaveCurrentGameDataSlot stops while it holds this value.
int s_CurrentGameDataNo = -1;
int s_bGameDataProcess = 1;
SpellcastingSystem* s_pSpellSystem = nullptr;
Handle s_hTask;

// The file of slot n; a slot outside 0 to 2 (a negative one included) stops.
const char* SlotFileName(int n) {
    // The cast turns -1 into 4294967295, so a single comparison rejects negative slots as well as
    // slots above 2.
    const std::uint32_t nDataNo = static_cast<std::uint32_t>(n);
    VM_VERIFY(nDataNo<GAMEDATAFILE_NUM);
    return kGameDataFileNames[nDataNo];
}

}  // namespace

GameData& GetGameDataRecord() { return s_GameData; }

int SaveGameDataSlot(int n) {
    const char* fileName = SlotFileName(n);
    return WriteGameDataFile(fileName, &s_GameData, GameData::FILE_VERSION) ? 1 : 0;
}

int LoadGameDataSlot(int n) {
    const char* fileName = SlotFileName(n);
    return ReadGameDataFile(fileName, &s_GameData, GameData::FILE_VERSION) ? 1 : 0;
}

int ResetAndSaveGameDataSlot(int n) {
    const char* fileName = SlotFileName(n);
    // The reset happens before the write, so the record stays a new game even when the write
    // fails.
    ResetGameData(s_GameData);
    return WriteGameDataFile(fileName, &s_GameData, GameData::FILE_VERSION) ? 1 : 0;
}

int SaveCurrentGameDataSlot() {
    VM_VERIFY(-1!=s_CurrentGameDataNo);
    return SaveGameDataSlot(s_CurrentGameDataNo);
}

int LoadGameDataSlotAsCurrent(int n) {
    const int result = LoadGameDataSlot(n);
    // A failed load keeps the previous current slot.
    if (result != 0) s_CurrentGameDataNo = n;
    return result;
}

void ClearCurrentGameDataSlot() { s_CurrentGameDataNo = -1; }
int GetCurrentGameDataNo() { return s_CurrentGameDataNo; }

int IsGameDataProcessOn() { return s_bGameDataProcess; }
void SetGameDataProcess(int on) { s_bGameDataProcess = on; }

void SetGameDataTask(Handle task, SpellcastingSystem* system) {
    s_hTask = task;
    s_pSpellSystem = system;
}
Handle GetGameDataTask() { return s_hTask; }
SpellcastingSystem* GetGameDataSpellSystem() { return s_pSpellSystem; }

void CastGameDataSpell(unsigned spell, Handle caster) {
    // Until SetGameDataTask supplies a spell system, spells are dropped without effect.
    if (s_pSpellSystem != nullptr) CastSpell(*s_pSpellSystem, nullptr, spell, 0, caster);
}
