// The game record: the new game, the stored layout field by field, the stage path, and the values
// a file can carry past its checksum that are brought back into their tables.
#include "task/gamedata_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "system/file/record_file.h"

namespace {

TEST(GameDataRecord, ANewGameStartsWithSixHeartsSwordAndShieldAndTheFirstStage) {
    GameData data;
    // Every field is filled with other values first, so each check shows ResetGameData writing it
    // rather than an initial zero.
    data.gflg.SetWord(0, 0xFFFFFFFFu);
    data.sflg.SetWord(0, 0xFFFFFFFFu);
    std::memset(data.gvar, 9, sizeof data.gvar);
    std::memset(data.svar, 9, sizeof data.svar);
    std::memset(data.status.itemVar, 9, sizeof data.status.itemVar);
    data.status.item.SetWord(0, 0xFFFFFFFFu);
    data.status.mask.owned[3] = true;
    data.status.mask.equip = 3;
    data.nPlayTime = 12345;
    ResetGameData(data);

    const GameStatus& st = data.status;
    EXPECT_EQ(0u, data.gflg.GetWord(0));
    EXPECT_EQ(0u, data.sflg.GetWord(0));
    // The OR is zero only when both the global and the stage variable are zero.
    for (int i = 0; i < GAMEVAR_NUM; ++i) EXPECT_EQ(0, data.gvar[i] | data.svar[i]) << i;
    EXPECT_STREQ("script/stage0/stage0x.txt", data.szStagePath);
    EXPECT_EQ(6, st.life);
    EXPECT_EQ(6, st.lifeMax);
    EXPECT_EQ(0, st.gauge);
    EXPECT_EQ(20, st.gaugeMax);
    EXPECT_EQ(0, st.magic);
    EXPECT_EQ(5, st.magicMax);
    EXPECT_EQ(0, st.gold);
    EXPECT_EQ(99, st.goldMax);
    // 255 marks an empty selected-item slot.
    for (std::uint8_t slot : st.selectItem) EXPECT_EQ(255, slot);
    EXPECT_EQ(0u, st.item.GetWord(0));
    for (std::uint8_t value : st.itemVar) EXPECT_EQ(0, value);
    EXPECT_EQ(0, st.sword.equip);
    // Owned word 1 means only piece 0 is owned, and equip 0 wears it; the mask's 255 means none is
    // worn and none owned.
    EXPECT_EQ(1u, st.sword.owned.GetWord(0));
    EXPECT_EQ(0, st.shield.equip);
    EXPECT_EQ(1u, st.shield.owned.GetWord(0));
    EXPECT_EQ(255, st.mask.equip);
    EXPECT_EQ(0u, st.mask.owned.GetWord(0));
    EXPECT_EQ(0, data.nPlayTime);
}

// A record whose every field holds a value of its own.
GameData DistinctRecord() {
    GameData data;
    data.gflg.SetWord(0, 0x04030201u);
    // With the offsets checked below, gvar fills 0x04 to 0x23, 32 bytes, so its last value is 0x10
    // plus 31, 0x2F.
    for (int i = 0; i < GAMEVAR_NUM; ++i) data.gvar[i] = static_cast<std::uint8_t>(0x10 + i);
    data.sflg.SetWord(0, 0x88776655u);
    for (int i = 0; i < GAMEVAR_NUM; ++i) data.svar[i] = static_cast<std::uint8_t>(0x40 + i);
    std::strcpy(data.szStagePath, "script/stage3/stage3a.txt");
    GameStatus& st = data.status;
    st.life = 7, st.lifeMax = 8, st.gauge = 9, st.gaugeMax = 10, st.magic = 11, st.magicMax = 12;
    st.gold = 13, st.goldMax = 14;
    st.selectItem[0] = 21, st.selectItem[1] = 22, st.selectItem[2] = 255;
    // Padding is given a value too, so the round trip below can show that padding bytes are
    // stored.
    st.pad = 0xEE;
    st.item.SetWord(0, 0x80C0E0F0u);
    for (int i = 0; i < ITEMVAR_NUM; ++i) st.itemVar[i] = static_cast<std::uint8_t>(0xA0 + i);
    st.sword.equip = 1, st.sword.pad[0] = 0xD1, st.sword.owned.SetWord(0, 0x03);
    st.shield.equip = 2, st.shield.pad[1] = 0xD2, st.shield.owned.SetWord(0, 0x07);
    st.mask.equip = 255, st.mask.pad[2] = 0xD3, st.mask.owned.SetWord(0, 0x1F);
    // -2 is stored little-endian as FE FF FF FF.
    data.nPlayTime = -2;
    return data;
}

TEST(GameDataRecord, IsStoredFieldByFieldLittleEndianAtItsOffsets) {
    static_assert(GameDataRecord<GameData>);
    // The 164-byte record sits in a file of 272 bytes.
    static_assert(GameData::RECORD_SIZE == 164 && GameData::FILE_SIZE == 272);
    unsigned char out[GameData::RECORD_SIZE];
    // Prefilling with 0xCC makes any byte that Serialize skipped show up as a mismatch.
    std::memset(out, 0xCC, sizeof out);
    DistinctRecord().Serialize(out);

    // Each entry gives an offset and the bytes expected there; for the arrays only the first and
    // last bytes are checked, and each equipment piece takes 8 bytes: equip, three pad bytes, then
    // a 4-byte owned word.
    const struct {
        std::size_t offset;
        std::string bytes;
    } fields[] = {
        {0x00, "\x01\x02\x03\x04"}, {0x04, "\x10\x11"}, {0x23, "\x2F"}, {0x24, "\x55\x66\x77\x88"},
        {0x28, "\x40"}, {0x47, "\x5F"}, {0x48, std::string("script/stage3/stage3a.txt\0", 26)},
        {0x68, "\x07\x08\x09\x0A\x0B\x0C\x0D\x0E"}, {0x70, "\x15\x16\xFF\xEE"}, {0x74, "\xF0\xE0\xC0\x80"},
        {0x78, "\xA0"}, {0x87, "\xAF"}, {0x88, std::string("\x01\xD1\0\0\x03\0\0\0", 8)},
        {0x90, std::string("\x02\0\xD2\0\x07\0\0\0", 8)}, {0x98, std::string("\xFF\0\0\xD3\x1F\0\0\0", 8)},
        {0xA0, "\xFE\xFF\xFF\xFF"},
    };
    for (const auto& field : fields)
        EXPECT_EQ(field.bytes, std::string(reinterpret_cast<const char*>(out) + field.offset, field.bytes.size()))
            << "offset " << field.offset;

    GameData back;
    // Deserializing and serializing again must give back the same bytes, padding included.
    back.Deserialize(out);
    unsigned char again[GameData::RECORD_SIZE];
    back.Serialize(again);
    EXPECT_EQ(0, std::memcmp(out, again, sizeof out)) << "the padding bytes come back as they were";

    GameData copy;
    // Assign into a separate record, serialized, must match the original image byte for byte.
    copy.Assign(back);
    copy.Serialize(again);
    EXPECT_EQ(0, std::memcmp(out, again, sizeof out)) << "Assign copies every field";
}

TEST(GameDataRecord, SettingTheStagePathClearsOnlyTheStageFlagsAndVariables) {
    GameData data = DistinctRecord();
    // A new stage path clears sflg and svar but keeps gflg and gvar.
    SetStageScriptPath(data, "script/stage1/stage1b.txt");
    EXPECT_STREQ("script/stage1/stage1b.txt", data.szStagePath);
    EXPECT_EQ(0u, data.sflg.GetWord(0));
    for (std::uint8_t value : data.svar) EXPECT_EQ(0, value);
    EXPECT_EQ(0x04030201u, data.gflg.GetWord(0));
    EXPECT_EQ(0x10, data.gvar[0]);

    // The path buffer holds 31 characters and a terminator, so 40 characters are cut to 31.
    const std::string longPath(40, 'p');
    SetStageScriptPath(data, longPath.c_str());
    EXPECT_EQ(std::string(31, 'p'), data.szStagePath);
}

// A field whose stored value would index past its table is brought back on reading; the valid
// values, "empty" and "none" included, stay as stored.
TEST(GameDataRecord, ReadingBringsIndexFieldsBackIntoTheirTables) {
    struct Case {
        const char* what;
        std::function<void(unsigned char*)> poke;
        std::function<void(const GameData&)> check;
    };
    const Case cases[] = {
        {"a stage path without terminator", [](unsigned char* in) { std::memset(in + 0x48, 'a', 32); },
         [](const GameData& d) { EXPECT_EQ(std::string(31, 'a'), d.szStagePath); }},
        {"bytes after the path's terminator", [](unsigned char* in) { in[0x48 + 31] = 'z'; },
         [](const GameData& d) {
             // The path ends at its first terminator, but the byte written after it is still kept
             // in the buffer.
             EXPECT_STREQ("script/stage0/stage0x.txt", d.szStagePath);
             EXPECT_EQ('z', d.szStagePath[31]);
         }},
        {"selected items 24, 254, 23", [](unsigned char* in) { in[0x70] = 24, in[0x71] = 254, in[0x72] = 23; },
         [](const GameData& d) {
             // 24 and 254 lie past the table and become 255, the empty slot; 23 is in range and is
             // kept.
             EXPECT_EQ(255, d.status.selectItem[0]);
             EXPECT_EQ(255, d.status.selectItem[1]);
             EXPECT_EQ(23, d.status.selectItem[2]);
         }},
        {"worn pieces 5, 254, 4", [](unsigned char* in) { in[0x88] = 5, in[0x90] = 254, in[0x98] = 4; },
         [](const GameData& d) {
             // 5 and 254 become 255, none worn; 4 is kept.
             EXPECT_EQ(255, d.status.sword.equip);
             EXPECT_EQ(255, d.status.shield.equip);
             EXPECT_EQ(4, d.status.mask.equip);
         }},
        {"maximum life 17", [](unsigned char* in) { in[0x69] = 17; },
         [](const GameData& d) { EXPECT_EQ(16, d.status.lifeMax); }},
        {"maximum life 16", [](unsigned char* in) { in[0x69] = 16; },
         [](const GameData& d) { EXPECT_EQ(16, d.status.lifeMax); }},
        {"a gauge with maximum 0", [](unsigned char* in) { in[0x6A] = 7, in[0x6B] = 0; },
         [](const GameData& d) { EXPECT_EQ(0, d.status.gauge); }},
        {"a gauge with maximum 20", [](unsigned char* in) { in[0x6A] = 7; },
         [](const GameData& d) {
             // A gauge of 7 is kept under a maximum of 20, while under a maximum of 0 it is cut to
             // 0.
             EXPECT_EQ(7, d.status.gauge);
             EXPECT_EQ(20, d.status.gaugeMax);
         }},
    };
    // Each case pokes a fresh new-game image, so the poked bytes are the only change from a valid
    // record.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameData fresh;
        ResetGameData(fresh);
        unsigned char image[GameData::RECORD_SIZE];
        fresh.Serialize(image);
        c.poke(image);
        GameData read;
        read.Deserialize(image);
        c.check(read);
    }
}

}  // namespace
