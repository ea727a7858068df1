/*
 * Applies the game-data requests to the service's one record, reached through Status(). Each
 * change is announced by casting its status spell with the request's caster. Counters change
 * through HeldSum, which adds in long long and clamps, so a value moves only as far as its bound.
 * Spells are cast after the record is updated, so their receivers see the new values.
 */
#include "task/gamedata_requests.h"

#include <cstdint>

#include "common/report.h"
#include "system/file/record_file.h"
#include "task/gamedata_service.h"

namespace {

// value + delta held within [low, high], computed wide enough that no delta overflows.
std::uint8_t HeldSum(int value, int delta, int low, int high) {
    // Example: gold 90, delta 20, high 99 gives a sum of 110, which is held at 99. A delta of -200
    // gives the low bound 0. The wide sum cannot wrap even for the most negative int.
    const long long sum = static_cast<long long>(value) + delta;
    if (sum < low) return static_cast<std::uint8_t>(low);
    if (sum > high) return static_cast<std::uint8_t>(high);
    return static_cast<std::uint8_t>(sum);
}

GameStatus& Status() { return GetGameDataRecord().status; }

}  // namespace

int GameDataSelectItem(const SelectItemParam& request, Handle caster) {
    // Taken as unsigned numbers, so a negative slot or item stops like one too large.
    const struct {
        std::uint32_t no;
        std::uint32_t item;
    } param{static_cast<std::uint32_t>(request.slot), static_cast<std::uint32_t>(request.item)};
    const auto* pParam = &param;
    // Both checks stop the program instead of answering 0.
    VM_VERIFY(pParam->no<SELECT_ITEM_NUM);
    VM_VERIFY(pParam->item<ITEM_NUM);

    GameStatus& status = Status();
    // An item that is not owned changes nothing and casts no spell.
    if (!status.item.Test(pParam->item)) return 0;
    if (status.selectItem[pParam->no] == pParam->item) return 0;
    // from defaults to the requested slot. When the item is in no other slot, the copy below
    // writes that slot onto itself and only the new item lands. Example: slots {3,7,255}, request
    // slot 2 with item 3: from = 0, so slot 0 gets 255 and slot 2 gets 3, giving {255,7,3}.
    std::uint32_t from = pParam->no;
    for (std::uint32_t j = 0; j < SELECT_ITEM_NUM; ++j) {
        if (status.selectItem[j] == pParam->item) {
            from = j;
            break;
        }
    }
    status.selectItem[from] = status.selectItem[pParam->no];
    status.selectItem[pParam->no] = static_cast<std::uint8_t>(pParam->item);
    CastGameDataSpell(SPELL_GAMEDATA_SELECT_ITEM, caster);
    return 1;
}

void GameDataAddLife(int delta, Handle caster) {
    GameStatus& status = Status();
    // At life 0 no delta applies, so healing does not revive and spell 100 is not cast a second
    // time.
    if (status.life == 0) return;
    status.life = HeldSum(status.life, delta, 0, status.lifeMax);
    CastGameDataSpell(SPELL_GAMEDATA_LIFE, caster);
    // Example: life 2 with delta -5 is held at 0, casting spell 68 and then spell 100.
    if (status.life == 0) CastGameDataSpell(SPELL_GAMEDATA_DEAD, caster);
}

void GameDataAddMagic(int delta, Handle caster) {
    GameStatus& status = Status();
    status.magic = HeldSum(status.magic, delta, 0, status.magicMax);
    CastGameDataSpell(SPELL_GAMEDATA_MAGIC, caster);
}

void GameDataAddGold(int delta, Handle caster) {
    GameStatus& status = Status();
    status.gold = HeldSum(status.gold, delta, 0, status.goldMax);
    CastGameDataSpell(SPELL_GAMEDATA_GOLD, caster);
}

void GameDataAddBombs(int delta, Handle caster) {
    std::uint8_t& bombs = Status().itemVar[ITEMVAR_BOMBS];
    bombs = HeldSum(bombs, delta, 0, 255);
    CastGameDataSpell(SPELL_GAMEDATA_BOMBS, caster);
}

void GameDataAddMaxLife(int delta, Handle caster) {
    GameStatus& status = Status();
    // Example: a maximum of 15 with delta +3 is held at 16, and life is then filled to 16.
    status.lifeMax = HeldSum(status.lifeMax, delta, 0, LIFE_MAX_LIMIT);
    status.life = status.lifeMax;
    CastGameDataSpell(SPELL_GAMEDATA_LIFE_MAX, caster);
}

int GameDataEquip(OutfitSlot& slot, std::int8_t index, unsigned spell, Handle caster) {
    // Only -1 takes the piece off. A piece outside 0..4 or not owned returns 0 before any spell is
    // cast.
    if (index == -1) {
        slot.equip = OUTFIT_EQUIP_NONE;
    } else if (index >= 0 && index < OUTFIT_NUM && slot.owned.Test(static_cast<std::size_t>(index))) {
        slot.equip = static_cast<std::uint8_t>(index);
    } else {
        return 0;
    }
    CastGameDataSpell(spell, caster);
    return 1;
}

int GameDataReadSlot(ReadSlotParam& param) {
    const ReadSlotParam* pParam = &param;
    // The slot number is taken as unsigned: a negative one stops on the same check as one too large.
    if (static_cast<std::uint32_t>(pParam->nFileNo) >= static_cast<std::uint32_t>(GAMEDATAFILE_NUM))
        VM_STOP("pParam->nFileNo<GAMEDATAFILE_NUM");
    // Reads into param.data, not the service's record, so a rejected file leaves only the caller's
    // buffer as it was.
    return ReadGameDataFile(kGameDataFileNames[param.nFileNo], &param.data, GameData::FILE_VERSION) ? 1 : 0;
}
