// The three save slots: the 272-byte file image, the files a load refuses (record untouched), the
// current slot, failed saves and the slot numbers that stop.
#include "task/gamedata_service.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/file.h"
#include "support/stop_matchers.h"
#include "system/file/byte_order.h"
#include "system/file/full_disk.h"
#include "system/file/test_folder.h"
#include "task/gamedata_fixture.h"

namespace {

class GameDataSlotTest : public ::testing::Test {
protected:
    // Each test starts from a reset record, with no current slot and processing on, whatever an
    // earlier test left.
    void SetUp() override {
        ResetGameData(GetGameDataRecord());
        ClearCurrentGameDataSlot();
        SetGameDataProcess(1);
    }
    // Gives the record values of its own, so that a load visibly replaces them.
    static void MarkRecord(std::uint8_t mark) {
        GameData& data = GetGameDataRecord();
        data.gvar[0] = mark;
        data.status.gold = mark;
        // The play time is mark times 1000; for example, 0xFF gives 255000.
        data.nPlayTime = mark * 1000;
    }
    // The bytes are summed as unsigned char, in the same way as the byte sum in the file header.
    static std::uint32_t Sum(const std::string& bytes) {
        std::uint32_t sum = 0;
        for (unsigned char c : bytes) sum += c;
        return sum;
    }

    TestFolder folder;
    // `inFolder` is declared after `folder` because it is built from `folder.path()`, and
    // declaration order sets the construction order. The slot files are written in that folder.
    InFolder inFolder{folder.path()};
};

TEST_F(GameDataSlotTest, ASaveIsVersionByteSumRecordAndReservedBytes272InAll) {
    // Marking with 0xFF puts bytes above 0x7F into the record; each must add 255 to the sum, not a
    // negative value.
    MarkRecord(0xFF);
    ASSERT_EQ(1, SaveGameDataSlot(2));
    const std::string file = TestFolder::Read("02.dat");
    ASSERT_EQ(272u, file.size());
    EXPECT_EQ(std::string("VM3D1.6\0", 8), file.substr(0, 8));
    const std::string record = file.substr(12, 164);
    EXPECT_EQ(RecordImage(GetGameDataRecord()), record);
    EXPECT_EQ(Sum(record), GetLE32(reinterpret_cast<const unsigned char*>(file.data()) + 8))
        << "0xFF counts as 255";
    EXPECT_EQ(std::vector<std::string>{"02.dat"}, folder.Names());

    const std::string saved = RecordImage(GetGameDataRecord());
    MarkRecord(1);
    EXPECT_EQ(1, LoadGameDataSlot(2));
    EXPECT_EQ(saved, RecordImage(GetGameDataRecord()));
}

TEST_F(GameDataSlotTest, ARefusedFileLeavesTheRecordAsItWas) {
    MarkRecord(0x42);
    ASSERT_EQ(1, SaveGameDataSlot(0));
    const std::string good = TestFolder::Read("00.dat");
    // Each case changes a copy of a good slot-0 file. A load must then return 0, leave the record
    // unchanged and name "00.dat" in the error text.
    struct Case {
        const char* what;
        std::function<void(std::string&)> change;
    };
    // Offset 12 + 0x6E is inside the record, and byte 175 is its last byte (12 + 164 - 1). A
    // 232-byte file, a header-only file and a 271-byte file are all refused by size. Byte 6 turns
    // the version text from "VM3D1.6" to "VM3D1.5".
    const Case cases[] = {
        {"a record byte flipped", [](std::string& f) { f[12 + 0x6E] ^= 0x01; }},
        {"the last record byte flipped", [](std::string& f) { f[175] ^= 0x80; }},
        {"truncated by one byte", [](std::string& f) { f.pop_back(); }},
        {"truncated to the header", [](std::string& f) { f.resize(12); }},
        {"the option file's size", [](std::string& f) { f.resize(232); }},
        {"another version", [](std::string& f) { f[6] = '5'; }},
        {"a checksum off by one", [](std::string& f) { f[8] = static_cast<char>(f[8] + 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file = good;
        c.change(file);
        folder.Write("00.dat", file);
        MarkRecord(7);
        const std::string before = RecordImage(GetGameDataRecord());
        // The error text is cleared so that each case's message can only come from its own load.
        ClearFileError();
        EXPECT_EQ(0, LoadGameDataSlot(0));
        EXPECT_EQ(before, RecordImage(GetGameDataRecord()));
        EXPECT_NE(std::string::npos, FileErrorText().find("00.dat")) << FileErrorText();
    }
    // A slot with no file, here slot 1, is also refused without touching the record.
    MarkRecord(7);
    const std::string before = RecordImage(GetGameDataRecord());
    EXPECT_EQ(0, LoadGameDataSlot(1)) << "no file";
    EXPECT_EQ(before, RecordImage(GetGameDataRecord()));
}

// A slot file longer than 272 bytes is read by its first 272, which its version and byte sum
// judge as in any other file; what follows them is not looked at.
TEST_F(GameDataSlotTest, ALongerFileIsReadByItsFirst272Bytes) {
    MarkRecord(0x42);
    ASSERT_EQ(1, SaveGameDataSlot(2));
    const std::string saved = RecordImage(GetGameDataRecord());
    const std::string good = TestFolder::Read("02.dat");
    ASSERT_EQ(272u, good.size());
    std::string wrongSum = good;
    // Flipping bit 2 of record byte 3 makes the stored sum wrong, so that file is refused even
    // though extra bytes follow it.
    wrongSum[12 + 3] = static_cast<char>(wrongSum[12 + 3] ^ 0x04);
    const struct {
        const char* what;
        std::string file;
        bool loads;
    } cases[] = {
        {"one zero byte more", good + '\0', true},
        {"a second slot behind", good + good, true},
        {"4 KiB of 0xFF behind", good + std::string(4096, '\xFF'), true},
        {"a changed record byte, more behind", wrongSum + std::string(16, 'x'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        folder.Write("02.dat", c.file);
        MarkRecord(7);
        const std::string before = RecordImage(GetGameDataRecord());
        EXPECT_EQ(c.loads ? 1 : 0, LoadGameDataSlot(2));
        EXPECT_EQ(c.loads ? saved : before, RecordImage(GetGameDataRecord()));
    }
}

TEST_F(GameDataSlotTest, ReservedBytesMayHoldAnything) {
    MarkRecord(0x42);
    ASSERT_EQ(1, SaveGameDataSlot(1));
    const std::string saved = RecordImage(GetGameDataRecord());
    std::string file = TestFolder::Read("01.dat");
    // Offsets 176 to 271 lie after the record and outside the byte sum. Changing them still lets
    // the file load with the saved record.
    for (std::size_t i : {176u, 200u, 271u}) file[i] = static_cast<char>(file[i] ^ 0x5A);
    folder.Write("01.dat", file);
    MarkRecord(7);
    EXPECT_EQ(1, LoadGameDataSlot(1));
    EXPECT_EQ(saved, RecordImage(GetGameDataRecord()));
}

TEST_F(GameDataSlotTest, AFileWithAForeignIndexLoadsWithItsIndexBroughtBack) {
    GameData& data = GetGameDataRecord();
    // The stored values pass the checksum, yet the load sets selectItem[1] and sword.equip to 255
    // and lifeMax to 16.
    data.status.selectItem[1] = 30;  // no writer of this program stores this
    data.status.sword.equip = 9;
    data.status.lifeMax = 40;
    ASSERT_EQ(1, SaveGameDataSlot(0));
    ResetGameData(data);
    EXPECT_EQ(1, LoadGameDataSlot(0)) << "the checksum is right";
    EXPECT_EQ(255, data.status.selectItem[1]);
    EXPECT_EQ(255, data.status.sword.equip);
    EXPECT_EQ(16, data.status.lifeMax);
}

TEST_F(GameDataSlotTest, ResetAndSaveWritesANewGameAndKeepsTheCurrentSlot) {
    MarkRecord(3);
    ASSERT_EQ(1, SaveGameDataSlot(2));
    ASSERT_EQ(1, LoadGameDataSlotAsCurrent(2));
    EXPECT_EQ(1, ResetAndSaveGameDataSlot(0));
    EXPECT_EQ(NewGameImage(), RecordImage(GetGameDataRecord()));
    EXPECT_EQ(2, GetCurrentGameDataNo());
    MarkRecord(5);
    EXPECT_EQ(1, LoadGameDataSlot(0));
    EXPECT_EQ(NewGameImage(), RecordImage(GetGameDataRecord()));
}

TEST_F(GameDataSlotTest, OnlyASuccessfulLoadMakesItsSlotCurrent) {
    EXPECT_EQ(-1, GetCurrentGameDataNo());
    // Before any successful load no slot is current, so saving the current slot stops.
    EXPECT_STOP(SaveCurrentGameDataSlot(), "-1!=s_CurrentGameDataNo");
    // Slot 1 has no file yet, so this load fails and leaves no slot current.
    EXPECT_EQ(0, LoadGameDataSlotAsCurrent(1));
    EXPECT_EQ(-1, GetCurrentGameDataNo());
    MarkRecord(9);
    ASSERT_EQ(1, SaveGameDataSlot(1));
    EXPECT_EQ(1, LoadGameDataSlotAsCurrent(1));
    EXPECT_EQ(1, GetCurrentGameDataNo());
    MarkRecord(10);
    EXPECT_EQ(1, SaveCurrentGameDataSlot());
    MarkRecord(11);
    EXPECT_EQ(1, LoadGameDataSlot(1));
    EXPECT_EQ(10, GetGameDataRecord().gvar[0]);
    // Slot 0 has no file, so this load fails and slot 1 stays current.
    EXPECT_EQ(0, LoadGameDataSlotAsCurrent(0));
    EXPECT_EQ(1, GetCurrentGameDataNo()) << "a failed load leaves the current slot";
    ClearCurrentGameDataSlot();
    EXPECT_EQ(-1, GetCurrentGameDataNo());
}

TEST_F(GameDataSlotTest, AFailedSaveIsReportedAndKeepsTheOldFile) {
    MarkRecord(1);
    ASSERT_EQ(1, SaveGameDataSlot(0));
    const std::string old = TestFolder::Read("00.dat");
    MarkRecord(2);
    ClearFileError();
    {
        // While `disk` is in scope, both the save and the reset-and-save return 0.
        FullDisk disk(100);
        EXPECT_EQ(0, SaveGameDataSlot(0));
        EXPECT_EQ(0, ResetAndSaveGameDataSlot(0));
    }
    EXPECT_NE(std::string::npos, FileErrorText().find("00.dat")) << FileErrorText();
    EXPECT_EQ(old, TestFolder::Read("00.dat"));
    // The file list holds only "00.dat" after the failed saves.
    EXPECT_EQ(std::vector<std::string>{"00.dat"}, folder.Names()) << "no temporary file left";
}

TEST_F(GameDataSlotTest, SlotNumbersOutsideZeroToTwoStop) {
    for (int n : {3, -1, 100}) {
        SCOPED_TRACE(n);
        EXPECT_STOP(SaveGameDataSlot(n), "nDataNo<GAMEDATAFILE_NUM");
        EXPECT_STOP(LoadGameDataSlot(n), "nDataNo<GAMEDATAFILE_NUM");
        EXPECT_STOP(ResetAndSaveGameDataSlot(n), "nDataNo<GAMEDATAFILE_NUM");
        EXPECT_STOP(LoadGameDataSlotAsCurrent(n), "nDataNo<GAMEDATAFILE_NUM");
    }
    EXPECT_TRUE(folder.Names().empty());
}

}  // namespace
