/*
 * Builds new-game records and converts the record between its in-memory struct and a fixed
 * 164-byte little-endian layout. Serialize and Deserialize walk the same offset table in the same
 * order. Words go through PutLE32/GetLE32 and byte arrays through memcpy, so a record read back
 * from its own bytes matches field for field. Deserialize then brings values used as indices back
 * into range. ResetGameData sets the stage path through SetStageScriptPath, which also clears the
 * stage flags and variables, and then resets the status.
 */
#include "task/gamedata_record.h"

#include <cstring>

#include "system/file/byte_order.h"

namespace {

// Offsets of the stored fields.
constexpr std::size_t OFS_GFLG = 0x00, OFS_GVAR = 0x04, OFS_SFLG = 0x24, OFS_SVAR = 0x28, OFS_PATH = 0x48;
// The status part starts at 0x68 and the play time follows its 56 bytes. The static_asserts below
// tie these offsets to one another and to RECORD_SIZE.
constexpr std::size_t OFS_STATUS = 0x68, OFS_PLAYTIME = 0xA0;
// Offsets inside the status part.
constexpr std::size_t ST_SELECT = 0x08, ST_PAD = 0x0B, ST_ITEM = 0x0C, ST_ITEMVAR = 0x10, ST_SWORD = 0x20,
                      ST_SHIELD = 0x28, ST_MASK = 0x30, STATUS_SIZE = 0x38;
constexpr std::size_t OUTFIT_SIZE = 8;
// 0x68 + 0x38 = 0xA0 and 0xA0 + 4 = 164: moving one offset or resizing the record without the
// others stops the build instead of shifting fields silently.
static_assert(OFS_STATUS + STATUS_SIZE == OFS_PLAYTIME, "the status part is 56 bytes");
static_assert(OFS_PLAYTIME + 4 == GameData::RECORD_SIZE, "the record is 164 bytes");
static_assert(ST_MASK + OUTFIT_SIZE == STATUS_SIZE, "the three outfit slots end the status part");

// Each outfit slot takes 8 bytes: the worn piece at 0, the three padding bytes copied as they are
// at 1..3, and word 0 of the owned bits, little-endian, at 4.
void PutOutfit(unsigned char* out, const OutfitSlot& slot) {
    out[0] = slot.equip;
    std::memcpy(out + 1, slot.pad, sizeof slot.pad);
    PutLE32(out + 4, slot.owned.GetWord(0));
}

// The reverse of PutOutfit over the same 8 bytes, so a round trip keeps the padding.
void GetOutfit(const unsigned char* in, OutfitSlot& slot) {
    slot.equip = in[0];
    std::memcpy(slot.pad, in + 1, sizeof slot.pad);
    slot.owned.SetWord(0, GetLE32(in + 4));
}

// A worn piece the tables do not have becomes none.
void ClampEquip(OutfitSlot& slot) {
    // For example, a stored 7 becomes 255 (none), while 4 and 255 stay as they are.
    if (slot.equip >= OUTFIT_NUM && slot.equip != OUTFIT_EQUIP_NONE) slot.equip = OUTFIT_EQUIP_NONE;
}

}  // namespace

void ResetGameStatus(GameStatus& status) {
    status.life = 6;
    status.lifeMax = 6;
    status.gauge = 0;
    status.gaugeMax = 20;
    status.magic = 0;
    status.magicMax = 5;
    status.gold = 0;
    status.goldMax = GOLD_MAX_NORMAL;
    // Each of the three slots gets SELECT_ITEM_EMPTY (255), so an empty slot never reads as item
    // 0.
    for (std::uint8_t& slot : status.selectItem) slot = SELECT_ITEM_EMPTY;
    status.item.ClearAll();
    for (std::uint8_t& value : status.itemVar) value = 0;
    // All three slots are cleared first. Then only sword 0 and shield 0 are given and worn, and
    // the mask stays at none with nothing owned.
    for (OutfitSlot* slot : {&status.sword, &status.shield, &status.mask}) {
        slot->equip = OUTFIT_EQUIP_NONE;
        slot->owned.ClearAll();
    }
    status.sword.owned[0] = true;
    status.sword.equip = 0;
    status.shield.owned[0] = true;
    status.shield.equip = 0;
}

void ResetGameData(GameData& data) {
    data.gflg.ClearAll();
    for (std::uint8_t& value : data.gvar) value = 0;
    // Going through SetStageScriptPath clears the stage flags and variables along with setting the
    // path.
    SetStageScriptPath(data, NEW_GAME_STAGE_PATH);
    ResetGameStatus(data.status);
    data.nPlayTime = 0;
}

void SetStageScriptPath(GameData& data, const char* path) {
    // strncpy copies at most 31 characters and pads a shorter path with zeros. For a path of 31 or
    // more characters it writes no terminator, so index 31 is set explicitly. The 25-character
    // new-game path fits with zeros after it.
    std::strncpy(data.szStagePath, path, STAGE_PATH_SZ - 1);
    data.szStagePath[STAGE_PATH_SZ - 1] = '\0';
    // A new stage path starts the stage afresh: its flags and variables return to 0.
    data.sflg.ClearAll();
    for (std::uint8_t& value : data.svar) value = 0;
}

// Every field is plain data, the padding bytes included: the member-wise copy is the whole copy.
void CopyGameStatus(GameStatus& to, const GameStatus& from) { to = from; }
void CopyGameData(GameData& to, const GameData& from) { to = from; }

void GameData::Assign(const GameData& source) { CopyGameData(*this, source); }

void GameData::Serialize(unsigned char* out) const {
    // Only word 0 of each 32-bit flag set is stored, with bit n holding flag n.
    PutLE32(out + OFS_GFLG, gflg.GetWord(0));
    std::memcpy(out + OFS_GVAR, gvar, sizeof gvar);
    PutLE32(out + OFS_SFLG, sflg.GetWord(0));
    std::memcpy(out + OFS_SVAR, svar, sizeof svar);
    std::memcpy(out + OFS_PATH, szStagePath, sizeof szStagePath);
    unsigned char* st = out + OFS_STATUS;
    // The eight status counters go as consecutive bytes at 0x68..0x6F, in the order Deserialize
    // reads them back.
    const std::uint8_t head[8] = {status.life,  status.lifeMax,  status.gauge, status.gaugeMax,
                                  status.magic, status.magicMax, status.gold,  status.goldMax};
    std::memcpy(st, head, sizeof head);
    std::memcpy(st + ST_SELECT, status.selectItem, sizeof status.selectItem);
    st[ST_PAD] = status.pad;
    PutLE32(st + ST_ITEM, status.item.GetWord(0));
    std::memcpy(st + ST_ITEMVAR, status.itemVar, sizeof status.itemVar);
    PutOutfit(st + ST_SWORD, status.sword);
    PutOutfit(st + ST_SHIELD, status.shield);
    PutOutfit(st + ST_MASK, status.mask);
    // The signed play time is stored as its unsigned bit pattern. Deserialize reads it with
    // GetLE32Signed, so a negative value survives the round trip.
    PutLE32(out + OFS_PLAYTIME, static_cast<std::uint32_t>(nPlayTime));
}

void GameData::Deserialize(const unsigned char* in) {
    gflg.SetWord(0, GetLE32(in + OFS_GFLG));
    std::memcpy(gvar, in + OFS_GVAR, sizeof gvar);
    sflg.SetWord(0, GetLE32(in + OFS_SFLG));
    std::memcpy(svar, in + OFS_SVAR, sizeof svar);
    std::memcpy(szStagePath, in + OFS_PATH, sizeof szStagePath);
    const unsigned char* st = in + OFS_STATUS;
    status.life = st[0];
    status.lifeMax = st[1];
    status.gauge = st[2];
    status.gaugeMax = st[3];
    status.magic = st[4];
    status.magicMax = st[5];
    status.gold = st[6];
    status.goldMax = st[7];
    std::memcpy(status.selectItem, st + ST_SELECT, sizeof status.selectItem);
    status.pad = st[ST_PAD];
    status.item.SetWord(0, GetLE32(st + ST_ITEM));
    std::memcpy(status.itemVar, st + ST_ITEMVAR, sizeof status.itemVar);
    GetOutfit(st + ST_SWORD, status.sword);
    GetOutfit(st + ST_SHIELD, status.shield);
    GetOutfit(st + ST_MASK, status.mask);
    nPlayTime = GetLE32Signed(in + OFS_PLAYTIME);

    // Values no writer of this program makes, brought back into their tables.
    if (std::memchr(szStagePath, '\0', sizeof szStagePath) == nullptr) szStagePath[STAGE_PATH_SZ - 1] = '\0';
    // A stored 30 becomes 255 (empty), while 23 and 255 stay.
    for (std::uint8_t& slot : status.selectItem)
        if (slot >= ITEM_NUM && slot != SELECT_ITEM_EMPTY) slot = SELECT_ITEM_EMPTY;
    ClampEquip(status.sword);
    ClampEquip(status.shield);
    ClampEquip(status.mask);
    // For example, a stored maximum of 20 becomes 16.
    if (status.lifeMax > LIFE_MAX_LIMIT) status.lifeMax = LIFE_MAX_LIMIT;
    // The bar is drawn from gauge / gaugeMax only while gauge is not 0. Forcing the gauge to 0
    // hides it rather than drawing it against a zero maximum.
    if (status.gaugeMax == 0) status.gauge = 0;
}
