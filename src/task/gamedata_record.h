// The saved game: the global and stage flags and variables, the stage script to resume from, the
// hero's status and the accumulated play time. One record lives for the whole run, owned by the
// game-data service; its slot files hold it behind the version "VM3D1.6" and its byte sum.
//
// Stored as 164 little-endian bytes, field by field (offsets from the record's start):
//   0x00 gflg (flag n = bit n)   0x04 gvar[32]   0x24 sflg   0x28 svar[32]   0x48 szStagePath[32]
//   0x68 status: life, lifeMax, gauge, gaugeMax, magic, magicMax, gold, goldMax,
//        0x70 selectItem[3], one padding byte, 0x74 item (bit n = ITEMnn), 0x78 itemVar[16],
//        0x88 sword, 0x90 shield, 0x98 mask (each: equip, 3 padding bytes, owned bits)
//   0xA0 nPlayTime (milliseconds)
// The padding bytes are kept as read, so they are written and summed back as they came.
#pragma once

#include <cstddef>
#include <cstdint>

#include "system/datastruct/bitarray.h"

constexpr int GAMEFLAG_NUM = 32;     // GFLG00..31, SFLG00..31, ITEM00..31
constexpr int GAMEVAR_NUM = 32;      // GVAR00..31, SVAR00..31
constexpr int ITEMVAR_NUM = 16;      // ITEMVAR00..15
constexpr int SELECT_ITEM_NUM = 3;   // the selected-item slots
constexpr int ITEM_NUM = 24;         // items 0..23 can be selected
constexpr int OUTFIT_NUM = 5;        // pieces 0..4 of each sword, shield and mask
constexpr int STAGE_PATH_SZ = 32;    // the stage path with its terminator
constexpr int LIFE_MAX_LIMIT = 16;   // maximum life never goes above this
constexpr std::uint8_t SELECT_ITEM_EMPTY = 255;  // a selected-item slot holding nothing
constexpr std::uint8_t OUTFIT_EQUIP_NONE = 255;  // no piece worn
constexpr int ITEM_GOLD_WALLET = 31;             // the item that raises the gold maximum
constexpr std::uint8_t GOLD_MAX_NORMAL = 99;
constexpr std::uint8_t GOLD_MAX_WALLET = 255;
constexpr int ITEMVAR_BOMBS = 0;                 // ITEMVAR00: the bomb count
constexpr int ITEMVAR_BOTTLE_FIRST = 1;          // ITEMVAR01..03: the three bottles' contents
constexpr int BOTTLE_NUM = 3;

// The stage script a new game starts from.
constexpr char NEW_GAME_STAGE_PATH[] = "script/stage0/stage0x.txt";

// One kind of equipment: the worn piece and the owned pieces.
struct OutfitSlot {
    std::uint8_t equip = 0;         // the worn piece 0..4, OUTFIT_EQUIP_NONE for none
    std::uint8_t pad[3] = {};
    BitArray<OUTFIT_NUM> owned;     // piece n owned; a piece above 4 stops
};

// The hero's status part of the record.
struct GameStatus {
    std::uint8_t life = 0;
    std::uint8_t lifeMax = 0;       // never above LIFE_MAX_LIMIT
    std::uint8_t gauge = 0;         // drawn as a bar of gauge / gaugeMax while not 0
    std::uint8_t gaugeMax = 0;
    std::uint8_t magic = 0;
    std::uint8_t magicMax = 0;
    std::uint8_t gold = 0;
    std::uint8_t goldMax = 0;       // 99, or 255 while ITEM31 is owned
    std::uint8_t selectItem[SELECT_ITEM_NUM] = {};  // item of each slot, SELECT_ITEM_EMPTY for none
    std::uint8_t pad = 0;
    BitArray<GAMEFLAG_NUM> item;    // owned items
    std::uint8_t itemVar[ITEMVAR_NUM] = {};
    OutfitSlot sword;
    OutfitSlot shield;
    OutfitSlot mask;
};

struct GameData {
    static constexpr char FILE_VERSION[] = "VM3D1.6";
    static constexpr std::size_t RECORD_SIZE = 164;
    static constexpr std::size_t FILE_SIZE = 272;  // 96 reserved bytes follow the record

    BitArray<GAMEFLAG_NUM> gflg;
    std::uint8_t gvar[GAMEVAR_NUM] = {};
    BitArray<GAMEFLAG_NUM> sflg;
    std::uint8_t svar[GAMEVAR_NUM] = {};
    char szStagePath[STAGE_PATH_SZ] = {};
    GameStatus status;
    std::int32_t nPlayTime = 0;     // milliseconds of the runs that have ended

    // Copies every field of the source (CopyGameData).
    void Assign(const GameData& source);
    // The record's 164 stored bytes.
    void Serialize(unsigned char* out) const;
    // Reads the 164 stored bytes. A file can pass its checksum and still hold values this
    // program never writes; those that screens and the game use as indices are brought back
    // into their tables: a stage path without terminator is cut at its last byte, a selected item
    // from 24 to 254 becomes empty, a worn piece from 5 to 254 becomes none, a maximum life above
    // 16 becomes 16, and a gauge whose maximum is 0 becomes 0 (hidden).
    void Deserialize(const unsigned char* in);
};

// The argument of `MsgReadSlot`: the slot to read and the caller's buffer for its record.
struct ReadSlotParam {
    std::int32_t nFileNo = 0;
    GameData data;
};

// The new-game status: life 6/6, gauge 0/20, magic 0/5, gold 0/99, no selected items, no items
// and item variables, sword 0 and shield 0 owned and worn, no mask.
void ResetGameStatus(GameStatus& status);
// The new-game record: flags and variables clear, the stage path NEW_GAME_STAGE_PATH, the
// new-game status, play time 0.
void ResetGameData(GameData& data);
// Copies the path (at most 31 characters, terminated) and clears the stage flags and variables.
void SetStageScriptPath(GameData& data, const char* path);
// Field-by-field copies of the whole status and the whole record.
void CopyGameStatus(GameStatus& to, const GameStatus& from);
void CopyGameData(GameData& to, const GameData& from);
