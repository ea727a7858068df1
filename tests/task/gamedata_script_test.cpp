// The game data's script words, run from real scripts through the forwarding command: every
// command and variable written and read, their indices and their syntax errors, and the saves
// that "@GAMEDATA" makes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "system/file/byte_order.h"
#include "system/file/full_disk.h"
#include "task/gamedata_fixture.h"

namespace {

using GameDataScriptTest = GameDataTest;

TEST_F(GameDataScriptTest, DeleteWritesANewGameThatLoadsBack) {
    Status().gold = 60;
    Data().gflg[9] = true;
    ASSERT_EQ(1, Run({"@GAMEDATA DELETE 1"}));
    const std::string file = TestFolder::Read("01.dat");
    ASSERT_EQ(272u, file.size());
    EXPECT_EQ(std::string("VM3D1.6\0", 8), file.substr(0, 8));
    std::uint32_t sum = 0;
    // Each record byte is added as unsigned char, so a byte such as 0xFF adds 255; the header and
    // the bytes after offset 175 are not part of the sum.
    for (unsigned char c : file.substr(12, 164)) sum += c;
    EXPECT_EQ(sum, GetLE32(reinterpret_cast<const unsigned char*>(file.data()) + 8));
    EXPECT_EQ(NewGameImage(), file.substr(12, 164));
    EXPECT_EQ(-1, GetCurrentGameDataNo()) << "deleting makes no slot current";

    Status().gold = 61;
    Data().gflg[9] = true;
    EXPECT_EQ(1, MsgLoadSlot.Send(hData, 1, Handle()));
    EXPECT_EQ(NewGameImage(), RecordImage(Data()));
    EXPECT_EQ(1, GetCurrentGameDataNo());
}

TEST_F(GameDataScriptTest, SaveWritesTheCurrentSlotAndProcessOffSkipsTheFiles) {
    ASSERT_EQ(1, Run({"@GAMEDATA DELETE 2"}));
    ASSERT_EQ(1, MsgLoadSlot.Send(hData, 2, Handle()));
    ASSERT_EQ(1, Run({"@GVAR04 = 44", "@GAMEDATA SAVE"}));
    // The slot file is read into `preview` rather than into the record, so the check sees what
    // SAVE put on disk.
    ReadSlotParam preview;
    preview.nFileNo = 2;
    ASSERT_EQ(1, MsgReadSlot.Send(hData, &preview, Handle()));
    EXPECT_EQ(44, preview.data.gvar[4]);

    // With PROCESS OFF, SAVE and DELETE write nothing: the record keeps 45, no "00.dat" appears,
    // and slot 2's file still holds 44.
    ASSERT_EQ(1, Run({"@GAMEDATA PROCESS OFF", "@GVAR04 = 45", "@GAMEDATA SAVE", "@GAMEDATA DELETE 0"}));
    EXPECT_EQ(0, IsGameDataProcessOn());
    EXPECT_EQ(45, Data().gvar[4]) << "DELETE changed nothing";
    EXPECT_EQ(std::vector<std::string>{"02.dat"}, folder.Names());
    ASSERT_EQ(1, MsgReadSlot.Send(hData, &preview, Handle()));
    EXPECT_EQ(44, preview.data.gvar[4]);
    ASSERT_EQ(1, Run({"@GAMEDATA PROCESS ON"}));
    EXPECT_EQ(1, IsGameDataProcessOn());

    // Slot numbers run from 0 to 2, so DELETE 3 stops on the slot-number check even though SAVE
    // has already stopped for want of a current slot.
    ClearCurrentGameDataSlot();
    EXPECT_STOP(Run({"@GAMEDATA SAVE"}), "-1!=s_CurrentGameDataNo");
    EXPECT_STOP(Run({"@GAMEDATA DELETE 3"}), "nDataNo<GAMEDATAFILE_NUM");
}

TEST_F(GameDataScriptTest, ADeleteOfASlotBeyondTheThreeNamesTheScriptsFileAndLineBeforeItsStop) {
    ::testing::internal::CaptureStderr();
    // Stderr is captured so that the position of the script-line report can be compared with the
    // position of the stop message.
    bool stopped = false;
    try {
        Run({"@GVAR00 = 1", "@GAMEDATA DELETE 7"});
    } catch (const StopError& stop) {
        stopped = true;
        EXPECT_EQ("nDataNo<GAMEDATAFILE_NUM", stop.record().expr);
    }
    const std::string output = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(stopped);
    // The report names the script file in the current folder and, in parentheses, the line on
    // which the game stops.
    const std::size_t line = output.find(std::string(CurrentFolder()) + "/gamedata.txt(3) : the game stops on this script line\n");
    const std::size_t stop = output.find("stop: nDataNo<GAMEDATAFILE_NUM");
    ASSERT_NE(std::string::npos, line) << output;
    EXPECT_LT(line, stop) << "the script line comes first: " << output;
    EXPECT_TRUE(folder.Names().empty()) << "no slot was written";
}

TEST_F(GameDataScriptTest, ASaveThatFailsKeepsTheOldFileAndTheScriptGoesOn) {
    ASSERT_EQ(1, Run({"@GAMEDATA DELETE 0"}));
    ASSERT_EQ(1, MsgLoadSlot.Send(hData, 0, Handle()));
    const std::string old = TestFolder::Read("00.dat");
    {
        FullDisk disk(100);
        EXPECT_EQ(1, Run({"@GVAR00 = 1", "@GAMEDATA SAVE", "@GAMEDATA DELETE 0", "@GVAR01 = 2"}));
    }
    EXPECT_EQ(old, TestFolder::Read("00.dat"));
    EXPECT_EQ(2, Data().gvar[1]) << "the lines after the saves ran";
}

TEST_F(GameDataScriptTest, LinesTheGameDataCannotCarryOutAreSyntaxErrors) {
    // The lines cover flag and variable indices past 31 or below 0, unknown actions such as SET
    // and TAKE, missing arguments and values, unknown value names, ITEMVAR16, the mask piece 5,
    // and BOTTLEVAR without exactly one digit 0 to 2. Each line is followed by "@GVAR03 = 1" in
    // ExpectSyntaxError.
    const char* lines[] = {"@GAMEDATA",       "@GAMEDATA LOAD 1", "@GAMEDATA PROCESS",  "@GAMEDATA PROCESS YES",
                           "@GFLG32 ON",      "@GFLG-1 ON",       "@GFLG05 SET",        "@SFLG40 OFF",
                           "@ITEM32 ON",      "@ITEM01",          "@SWORD05 ON",        "@SWORD-1 ON",
                           "@SHIELD02 TAKE",  "@MASK05 ON",       "@GVAR32 = 1",        "@GVAR02 := 1",
                           "@GVAR02 = NOSUCH", "@SVAR02 = NOSUCH", "@ITEMVAR16 = 1",    "@ITEMVAR03 =",
                           "@SET GVAR00 BOTTLEVAR3", "@SET GVAR00 BOTTLEVAR", "@SET GVAR00 BOTTLEVAR00",
                           "@SET GVAR00 GFLG32", "@SET GVAR00 OUTFIT_SWORDS"};
    Data().gvar[2] = 7;
    Data().svar[2] = 8;
    const std::string before = RecordImage(Data());
    for (const char* line : lines) ExpectSyntaxError({line, "@GVAR03 = 1"});
    EXPECT_EQ(before, RecordImage(Data())) << "no failing line changed anything";
    EXPECT_EQ("", spellLog.Take());
}

TEST_F(GameDataScriptTest, FlagCommandsTakeTheUpToTwoCharactersAfterTheWordAsIndex) {
    // Only up to two characters after the word are read as the index: "@GFLG ON" sets bit 0, and
    // "@GFLG123" reads "12" and sets bit 12. Word 0 is therefore 0x80000000 | 0x1000 | 0x80 | 0x1.
    // SFLG02 is set and cleared again, so only bit 30 of sflg stays set.
    ASSERT_EQ(1, Run({"@GFLG7 ON", "@GFLG ON", "@GFLG31 ON", "@GFLG123 ON", "@SFLG02 ON", "@SFLG02 OFF", "@SFLG30 ON"}));
    EXPECT_EQ((1u << 7) | 1u | (1u << 31) | (1u << 12), Data().gflg.GetWord(0));
    EXPECT_EQ(1u << 30, Data().sflg.GetWord(0));
    // "07" names the same flag as the "7" used above.
    ASSERT_EQ(1, Run({"@GFLG07 OFF"}));
    EXPECT_FALSE(Data().gflg.Test(7));
}

TEST_F(GameDataScriptTest, ItemThirtyOneSetsTheGoldMaximum) {
    Status().gold = 80;
    // ITEM31 raises goldMax from 99 to 255 and leaves the 80 gold in place. Each of the two runs
    // logs "71" once.
    ASSERT_EQ(1, Run({"@ITEM31 ON", "@ITEM04 ON"}));
    EXPECT_TRUE(Status().item.Test(31));
    EXPECT_TRUE(Status().item.Test(4));
    EXPECT_EQ(255, Status().goldMax);
    EXPECT_EQ(80, Status().gold);
    EXPECT_EQ("71", spellLog.Take());
    // Taking ITEM31 away sets goldMax back to 99 and gold to 0.
    ASSERT_EQ(1, Run({"@ITEM04 OFF", "@ITEM31 OFF"}));
    EXPECT_EQ(0u, Status().item.GetWord(0));
    EXPECT_EQ(99, Status().goldMax);
    EXPECT_EQ(0, Status().gold);
    EXPECT_EQ("71", spellLog.Take());
}

TEST_F(GameDataScriptTest, VariableCommandsStoreANumberOrAVariablesValue) {
    Data().gvar[5] = 123;
    // ITEMVAR03 writes itemVar[3], not item bit 3, and "GVAR05" as a value copies 123 into GVAR02.
    // ITEMVAR15 is the last item variable, so the write to it must not reach sword.equip, which
    // follows the item variables.
    ASSERT_EQ(1, Run({"@ITEMVAR03 = 5", "@GVAR02 = GVAR05", "@SVAR31 = 200", "@GVAR00 = ITEMVAR03", "@ITEMVAR15 = 9"}));
    EXPECT_EQ(5, Status().itemVar[3]);
    EXPECT_FALSE(Status().item.Test(3)) << "@ITEMVAR is not @ITEM";
    EXPECT_EQ(123, Data().gvar[2]);
    EXPECT_EQ(200, Data().svar[31]);
    EXPECT_EQ(5, Data().gvar[0]);
    EXPECT_EQ(9, Status().itemVar[15]);
    EXPECT_EQ(0, Status().sword.equip) << "the equipment after the item variables is untouched";
}

TEST_F(GameDataScriptTest, SwordAndShieldCommandsGiveAndTakeButNeverTheFirstPiece) {
    // Sword and shield piece 0 is already owned after the reset: giving piece 2 makes 0x05, and
    // giving piece 4 makes 0x11.
    ASSERT_EQ(1, Run({"@SWORD02 ON", "@SHIELD04 ON"}));
    EXPECT_EQ(0x05u, Status().sword.owned.GetWord(0));
    EXPECT_EQ(0x11u, Status().shield.owned.GetWord(0));
    Status().sword.equip = 2;
    ASSERT_EQ(1, Run({"@SWORD02 OFF"}));
    EXPECT_EQ(0x01u, Status().sword.owned.GetWord(0));
    EXPECT_EQ(2, Status().sword.equip) << "the worn sword is not touched";
    EXPECT_EQ("", spellLog.Take());
    // Piece 0 cannot be given or taken. "@SHIELD" with no index means piece 0, so both lines stop
    // on "0!= m_idx".
    EXPECT_STOP(Run({"@SWORD00 OFF"}), "0!= m_idx");
    EXPECT_STOP(Run({"@SHIELD ON"}), "0!= m_idx");
}

TEST_F(GameDataScriptTest, TakingTheWornMaskTakesItOff) {
    // Masks take index 0. Bits 0 and 3 give 0x09, and giving masks logs nothing.
    ASSERT_EQ(1, Run({"@MASK00 ON", "@MASK03 ON"}));
    EXPECT_EQ(0x09u, Status().mask.owned.GetWord(0));
    EXPECT_EQ("", spellLog.Take());
    Status().mask.equip = 3;
    ASSERT_EQ(1, Run({"@MASK00 OFF"}));
    EXPECT_EQ(3, Status().mask.equip);
    EXPECT_EQ("", spellLog.Take());
    // Taking the worn mask sets equip to 255 and logs "67". Taking mask 0 while mask 3 is worn
    // changed nothing in equip.
    ASSERT_EQ(1, Run({"@MASK03 OFF"}));
    EXPECT_EQ(255, Status().mask.equip);
    EXPECT_EQ(0u, Status().mask.owned.GetWord(0));
    EXPECT_EQ("67", spellLog.Take());
}

// Each variable written with @SET from a constant, then read back into GVAR31 with @SET.
TEST_F(GameDataScriptTest, EveryVariableIsWrittenAndReadFromAScript) {
    // `write` is the constant given to @SET. `spells` is what the write logs; reading logs
    // nothing.
    struct Case {
        const char* name;
        int write;
        std::function<int()> stored;  // what the record holds after the write
        int read;                     // what GVAR31 then reads
        const char* spells;
    };
    // Flag variables store 1 for any nonzero value, so ITEM07 reads 1 after a write of 2. GOLDVAR
    // 200 is held to 99, the gold maximum, because the ITEM31 variable case leaves goldMax at 99.
    // MAGICVAR 9 is stored as 5. BOMVAR is itemVar[0], and BOTTLEVARn is itemVar[n+1].
    const Case cases[] = {
        {"GFLG05", 9, [this] { return Data().gflg.Test(5); }, 1, ""},
        {"SFLG31", 1, [this] { return Data().sflg.Test(31); }, 1, ""},
        {"ITEM07", 2, [this] { return Status().item.Test(7); }, 1, ""},
        // The variable owns the item only; the gold maximum is the command's business.
        {"ITEM31", 1, [this] { return Status().item.Test(31) + (Status().goldMax != 99 ? 10 : 0); }, 1, ""},
        {"SWORD03", 1, [this] { return Status().sword.owned.Test(3); }, 1, ""},
        {"SHIELD4", 1, [this] { return Status().shield.owned.Test(4); }, 1, ""},
        {"MASK01", 1, [this] { return Status().mask.owned.Test(1); }, 1, ""},
        {"GVAR07", 77, [this] { return Data().gvar[7]; }, 77, ""},
        {"SVAR00", 78, [this] { return Data().svar[0]; }, 78, ""},
        {"ITEMVAR15", 79, [this] { return Status().itemVar[15]; }, 79, ""},
        {"OUTFIT_SWORD", 3, [this] { return Status().sword.equip; }, 3, ""},
        {"OUTFIT_SHIELD", 200, [this] { return Status().shield.equip; }, 200, ""},
        {"OUTFIT_MASK", 1, [this] { return Status().mask.equip; }, 1, ""},
        {"GOLDVAR", 200, [this] { return Status().gold; }, 99, "71(null)"},
        {"GOLDVAR", 50, [this] { return Status().gold; }, 50, "71(null)"},
        {"MAGICVAR", 9, [this] { return Status().magic; }, 5, "70(null)"},
        {"BOMVAR", 30, [this] { return Status().itemVar[0]; }, 30, "72(null)"},
        {"BOTTLEVAR0", 4, [this] { return Status().itemVar[1]; }, 4, "73(null)"},
        {"BOTTLEVAR2", 6, [this] { return Status().itemVar[3]; }, 6, "73(null)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        ASSERT_EQ(1, Run({"@SET " + name + " " + std::to_string(c.write)}));
        EXPECT_EQ(c.read, c.stored());
        EXPECT_EQ(c.spells, spellLog.Take());
        // GVAR31 is cleared so that each read shows only the current case's value.
        Data().gvar[31] = 0;
        ASSERT_EQ(1, Run({"@SET GVAR31 " + name}));
        EXPECT_EQ(c.read, Data().gvar[31]);
        EXPECT_EQ("", spellLog.Take()) << "reading casts nothing";
    }
    // @IF reads flags as variables: GFLG12 is set, so 3 is added; GFLG13 is clear, so 10 is not
    // added.
    Data().gflg[12] = true;
    ASSERT_EQ(1, Run({"@IF GFLG12 = 1", "@ADD SVAR01 3", "@ENDIF", "@IF GFLG13 = 1", "@ADD SVAR01 10", "@ENDIF"}));
    EXPECT_EQ(3, Data().svar[1]);
}

TEST_F(GameDataScriptTest, ItemVariablesBeyondSixteenReadZeroAndWriteNothing) {
    const std::string before = RecordImage(Data());
    // ITEMVAR16 to ITEMVAR31 are accepted by @SET, but no byte of the record changes.
    ASSERT_EQ(1, Run({"@SET ITEMVAR16 5", "@SET ITEMVAR24 7", "@SET ITEMVAR31 9"}));
    EXPECT_EQ(before, RecordImage(Data()));
    // The worn sword lies after itemVar[15]. Setting it to 1 shows that ITEMVAR16 does not read
    // it.
    Status().sword.equip = 1;
    ASSERT_EQ(1, Run({"@SET GVAR30 ITEMVAR16"}));
    EXPECT_EQ(0, Data().gvar[30]) << "ITEMVAR16 is not the worn sword";
}

TEST_F(GameDataScriptTest, APieceAboveFourStopsTheVariable) {
    // Piece indices run from 0 to 4. Index 5 and index 31 stop on the bit set's range check,
    // whether written or read.
    EXPECT_STOP(Run({"@SET SWORD05 1"}), "pos < NUMBITS");
    EXPECT_STOP(Run({"@SET GVAR00 MASK31"}), "pos < NUMBITS");
}

}  // namespace
