// The task "GAMEDATA": its reset, its name, the requests of the hero, the pick-ups, the screens
// and the game run with the spells they cast, and the slot requests with processing on and off.
#include "task/task_gamedata.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "system/file/full_disk.h"
#include "task/gamedata_fixture.h"
#include "typesafeprocess/p_system/object_protocol.h"

namespace {

using GameDataTaskTest = GameDataTest;

TEST_F(GameDataTaskTest, MessageTenMakesANewGameWithNoSlotAndTheSpellFieldOfTheTask) {
    // The record is changed, saved and loaded into slot 1, and processing turned off, so the reset
    // must undo each of these.
    Status().gold = 50;
    Data().gflg[4] = true;
    ASSERT_EQ(1, MsgResetAndSaveSlot.Send(hData, 1, Handle()));
    ASSERT_EQ(1, MsgLoadSlot.Send(hData, 1, Handle()));
    SetGameDataProcess(0);
    Status().gold = 50;

    // The reset answers 0, restores the new-game record, drops the current slot to -1 and turns
    // processing back on.
    EXPECT_EQ(0, SendTaskMessage(hData, TASKMSG_RESET, 0, Handle()));
    EXPECT_EQ(NewGameImage(), RecordImage(Data()));
    EXPECT_EQ(-1, GetCurrentGameDataNo());
    EXPECT_EQ(1, IsGameDataProcessOn());
    // The reset also gives the task a spell field under the root, bound to its own handle.
    SpellField* field = FindSpellField(*spells, "GAMEDATA");
    EXPECT_EQ(hData, field->GetTaskHandle());
    EXPECT_EQ(spells->pRoot, field->pConnect_);
    EXPECT_EQ("", spellLog.Take()) << "a reset casts nothing";
}

TEST_F(GameDataTaskTest, IsFoundByItsNameAndAcceptsTheQuietMessages) {
    // Found by its exact name; a shorter or longer name answers 0.
    EXPECT_EQ(hData, gServiceP0.FindTask("GAMEDATA", true));
    EXPECT_EQ(0, MsgIsName.Send(hData, "GAMEDAT", Handle()));
    EXPECT_EQ(0, MsgIsName.Send(hData, "GAMEDATAX", Handle()));
    const std::string before = RecordImage(Data());
    ReportCapture capture;
    // These types answer 0, leave the record as it was and report nothing; spell 64 likewise.
    for (Param type : {TASKMSG_CREATE, TASKMSG_FRAME, MsgMonsterDefeated.GetId(), MsgServiceNotice.GetId()})
        EXPECT_EQ(0, SendTaskMessage(hData, type, 1, Handle())) << type;
    SpellParam spell{64, 0, nullptr, nullptr};
    EXPECT_EQ(0, MsgSpell.Send(hData, &spell, Handle()));
    EXPECT_EQ(before, RecordImage(Data()));
    EXPECT_EQ(0u, capture.Count());

    // Type 4 is unknown: it answers -1 and is reported.
    EXPECT_EQ(-1, SendTaskMessage(hData, 4, 0, Handle()));
    EXPECT_TRUE(capture.Has("!\"Invalid State\""));
}

TEST_F(GameDataTaskTest, GivesOutItsRecordAndEndsOnDelete) {
    // The task hands out the address of its own record.
    EXPECT_EQ(&Data(), MsgGetGameData.Send(hData, Handle()));
    MsgDelete.Send(hData, Handle());
    EXPECT_FALSE(P0::EnableTaskHandle(hData));
}

TEST_F(GameDataTaskTest, LifeStaysWithinZeroAndItsMaximumAndReportsDeathOnce) {
    Status().life = 2;
    // Life is clamped at 0; 68 is cast for the change and 100 as well because life reached 0, with
    // the task as caster even though a listener asked.
    MsgAddLife.Send(hData, -3, hListener);
    EXPECT_EQ(0, Status().life);
    EXPECT_EQ("68 100", spellLog.Take()) << "the task casts as itself, whoever asked";
    MsgAddLife.Send(hData, 2, Handle());
    // At 0 nothing raises life and nothing is cast.
    EXPECT_EQ(0, Status().life) << "nothing brings back a hero at 0";
    EXPECT_EQ("", spellLog.Take());

    const struct {
        int life, delta, expected;
        const char* spells;
    } cases[] = {
        {3, 2, 5, "68"}, {3, 10, 6, "68"}, {3, INT_MAX, 6, "68"}, {6, -5, 1, "68"}, {6, INT_MIN, 0, "68 100"},
        {1, -1, 0, "68 100"}, {4, 0, 4, "68"},
    };
    for (const auto& c : cases) {
        Status().life = static_cast<std::uint8_t>(c.life);
        MsgAddLife.Send(hData, c.delta, Handle());
        EXPECT_EQ(c.expected, Status().life) << c.life << " + " << c.delta;
        EXPECT_EQ(c.spells, spellLog.Take()) << c.life << " + " << c.delta;
    }
}

TEST_F(GameDataTaskTest, MaximumLifeGoesUpToSixteenNeverUpByANegativeDeltaAndRefillsLife) {
    const struct {
        int lifeMax, delta, expected;
    } cases[] = {{15, 2, 16}, {6, 1, 7}, {16, 1, 16}, {6, 250, 16}, {6, -1, 5}, {6, -10, 0}, {6, INT_MIN, 0}};
    for (const auto& c : cases) {
        Status().lifeMax = static_cast<std::uint8_t>(c.lifeMax);
        Status().life = 1;
        MsgAddMaxLife.Send(hData, c.delta, Handle());
        EXPECT_EQ(c.expected, Status().lifeMax) << c.lifeMax << " + " << c.delta;
        // Life is refilled to the new maximum, and 101 is cast each time.
        EXPECT_EQ(c.expected, Status().life) << c.lifeMax << " + " << c.delta;
        EXPECT_EQ("101", spellLog.Take());
    }
}

TEST_F(GameDataTaskTest, MagicGoldAndBombsStayWithinTheirLimits) {
    Status().goldMax = 99;
    const struct {
        // Each case writes its start through a pointer into the status, sends the message and
        // reads the result back through the same pointer.
        const TypedMessage<int, void>& message;
        std::uint8_t* value;
        int start, delta, expected;
        const char* spell;
    } cases[] = {
        {MsgAddMagic, &Status().magic, 1, 3, 4, "70"},   {MsgAddMagic, &Status().magic, 4, 3, 5, "70"},
        {MsgAddMagic, &Status().magic, 2, -5, 0, "70"},  {MsgAddGold, &Status().gold, 90, 20, 99, "71"},
        {MsgAddGold, &Status().gold, 10, -11, 0, "71"},  {MsgAddGold, &Status().gold, 10, INT_MAX, 99, "71"},
        {MsgAddBombs, &Status().itemVar[0], 250, 10, 255, "72"}, {MsgAddBombs, &Status().itemVar[0], 3, -1, 2, "72"},
        {MsgAddBombs, &Status().itemVar[0], 3, INT_MIN, 0, "72"},
    };
    for (const auto& c : cases) {
        *c.value = static_cast<std::uint8_t>(c.start);
        c.message.Send(hData, c.delta, Handle());
        EXPECT_EQ(c.expected, *c.value) << c.start << " + " << c.delta;
        EXPECT_EQ(c.spell, spellLog.Take());
    }
    Status().goldMax = 255;
    // With goldMax at 255, 200 + 50 gives 250, under the limit.
    Status().gold = 200;
    MsgAddGold.Send(hData, 50, Handle());
    EXPECT_EQ(250, Status().gold) << "the wallet's maximum";
}

TEST_F(GameDataTaskTest, SelectingAnItemMovesOrSwapsItIntoTheSlot) {
    Status().item[5] = true;
    Status().item[7] = true;
    Status().selectItem[0] = 7;
    Status().selectItem[2] = 5;
    const SelectItemParam five{0, 5};
    // Item 5 was in slot 2 and slot 0 held 7, so the two swap: slot 0 gets 5 and slot 2 gets 7.
    EXPECT_EQ(1, MsgSelectItem.Send(hData, &five, Handle()));
    EXPECT_EQ(5, Status().selectItem[0]);
    EXPECT_EQ(255, Status().selectItem[1]);
    EXPECT_EQ(7, Status().selectItem[2]);
    EXPECT_EQ("64", spellLog.Take());
    // Choosing what a slot already holds answers 0 and casts nothing.
    EXPECT_EQ(0, MsgSelectItem.Send(hData, &five, Handle())) << "already there";

    const SelectItemParam sevenInSlot1{1, 7};
    // Item 7 moves from slot 2 to slot 1, and the empty 255 of slot 1 goes to slot 2.
    EXPECT_EQ(1, MsgSelectItem.Send(hData, &sevenInSlot1, Handle()));
    EXPECT_EQ(255, Status().selectItem[2]) << "the empty slot swaps too";
    EXPECT_EQ(7, Status().selectItem[1]);
    const SelectItemParam notOwned{2, 6};
    // An unowned item answers 0; only the swap before it cast 64.
    EXPECT_EQ(0, MsgSelectItem.Send(hData, &notOwned, Handle()));
    EXPECT_EQ("64", spellLog.Take());
}

TEST_F(GameDataTaskTest, ASelectionOutsideTheSlotsOrItemsStops) {
    const struct {
        SelectItemParam param;
        const char* stop;
    } cases[] = {{{3, 0}, "pParam->no<SELECT_ITEM_NUM"},
                 {{-1, 0}, "pParam->no<SELECT_ITEM_NUM"},
                 {{0, 24}, "pParam->item<ITEM_NUM"},
                 {{0, -1}, "pParam->item<ITEM_NUM"}};
    // A slot or item out of range stops, and the record stays as new.
    for (const auto& c : cases) EXPECT_STOP(MsgSelectItem.Send(hData, &c.param, Handle()), c.stop);
    EXPECT_EQ(NewGameImage(), RecordImage(Data()));
}

TEST_F(GameDataTaskTest, OnlyAnOwnedPieceOrNoneCanBeWorn) {
    const struct {
        const TypedMessage<std::int8_t, int>& message;
        OutfitSlot* slot;
        const char* spell;
    } kinds[] = {{MsgEquipSword, &Status().sword, "65"}, {MsgEquipShield, &Status().shield, "66"},
                 {MsgEquipMask, &Status().mask, "67"}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.spell);
        // Word 0x05 marks pieces 0 and 2 as owned.
        kind.slot->owned.SetWord(0, 0x05);  // pieces 0 and 2
        kind.slot->equip = 0;
        // Unowned or out-of-range indices answer 0, leave the piece as it was and cast nothing.
        for (int index : {3, 5, 100, -2, -128}) {
            EXPECT_EQ(0, kind.message.Send(hData, static_cast<std::int8_t>(index), Handle())) << index;
            EXPECT_EQ(0, kind.slot->equip);
        }
        EXPECT_EQ("", spellLog.Take());
        EXPECT_EQ(1, kind.message.Send(hData, 2, Handle()));
        EXPECT_EQ(2, kind.slot->equip);
        // -1 takes the piece off, stored as 255; each accepted choice casts once.
        EXPECT_EQ(1, kind.message.Send(hData, -1, Handle()));
        EXPECT_EQ(255, kind.slot->equip);
        EXPECT_EQ(std::string(kind.spell) + " " + kind.spell, spellLog.Take());
    }
}

TEST_F(GameDataTaskTest, TheStagePathRequestKeepsThePathAndClearsTheStageWords) {
    Data().sflg[3] = true;
    Data().svar[3] = 9;
    Data().gflg[3] = true;
    // The path is kept, the stage flags and stage values are cleared, and the game flags are left
    // alone.
    MsgSetStagePath.Send(hData, "script/stage2/stage2a.txt", Handle());
    EXPECT_STREQ("script/stage2/stage2a.txt", Data().szStagePath);
    EXPECT_EQ(0u, Data().sflg.GetWord(0));
    EXPECT_EQ(0, Data().svar[3]);
    EXPECT_TRUE(Data().gflg.Test(3));
}

TEST_F(GameDataTaskTest, SlotRequestsActOnlyWhileProcessingIsOn) {
    Status().gold = 40;
    // Reset and save clears the gold but leaves the current slot at -1 until a load.
    EXPECT_EQ(1, MsgResetAndSaveSlot.Send(hData, 2, Handle()));
    EXPECT_EQ(0, Status().gold);
    EXPECT_EQ(-1, GetCurrentGameDataNo());
    EXPECT_EQ(0, MsgLoadSlot.Send(hData, 0, Handle())) << "no file";
    EXPECT_EQ(1, MsgLoadSlot.Send(hData, 2, Handle()));
    EXPECT_EQ(2, GetCurrentGameDataNo());
    Status().gold = 41;
    EXPECT_EQ(1, MsgSaveCurrent.Send(hData, Handle()));

    // With processing off every request still answers 1, but the record keeps 42, the slot stays 2
    // and only 02.dat exists.
    SetGameDataProcess(0);
    Status().gold = 42;
    EXPECT_EQ(1, MsgSaveCurrent.Send(hData, Handle()));
    EXPECT_EQ(1, MsgResetAndSaveSlot.Send(hData, 1, Handle()));
    EXPECT_EQ(42, Status().gold);
    EXPECT_EQ(1, MsgLoadSlot.Send(hData, 0, Handle()));
    EXPECT_EQ(42, Status().gold);
    EXPECT_EQ(2, GetCurrentGameDataNo());
    EXPECT_EQ(std::vector<std::string>{"02.dat"}, folder.Names());

    SetGameDataProcess(1);
    EXPECT_EQ(1, MsgLoadSlot.Send(hData, 2, Handle()));
    // Processing on again, slot 2 holds 41: the save made while off wrote nothing.
    EXPECT_EQ(41, Status().gold);
    EXPECT_STOP(MsgLoadSlot.Send(hData, 3, Handle()), "nDataNo<GAMEDATAFILE_NUM");
}

TEST_F(GameDataTaskTest, ASaveRequestThatCannotWriteAnswersZeroAndKeepsTheOldFile) {
    ASSERT_EQ(1, MsgResetAndSaveSlot.Send(hData, 0, Handle()));
    ASSERT_EQ(1, MsgLoadSlot.Send(hData, 0, Handle()));
    const std::string old = TestFolder::Read("00.dat");
    Status().gold = 77;
    {
        // The full disk lasts only for this block; both writes answer 0 and the old file is kept
        // byte for byte.
        FullDisk disk(100);
        EXPECT_EQ(0, MsgSaveCurrent.Send(hData, Handle()));
        EXPECT_EQ(0, MsgResetAndSaveSlot.Send(hData, 0, Handle()));
    }
    EXPECT_EQ(old, TestFolder::Read("00.dat"));
}

TEST_F(GameDataTaskTest, ReadingASlotFillsOnlyTheCallersBuffer) {
    Status().gold = 33;
    ASSERT_EQ(1, SaveGameDataSlot(1));
    ResetGameData(Data());
    const std::string own = RecordImage(Data());

    ReadSlotParam preview;
    preview.nFileNo = 1;
    // The read fills only the caller's buffer: the task's record and its current slot stay
    // untouched.
    EXPECT_EQ(1, MsgReadSlot.Send(hData, &preview, Handle()));
    EXPECT_EQ(33, preview.data.status.gold);
    EXPECT_EQ(own, RecordImage(Data()));
    EXPECT_EQ(-1, GetCurrentGameDataNo());

    preview.nFileNo = 2;
    preview.data.status.gold = 5;
    const std::string kept = RecordImage(preview.data);
    // A missing file answers 0 and leaves the buffer as it was.
    EXPECT_EQ(0, MsgReadSlot.Send(hData, &preview, Handle())) << "no file";
    EXPECT_EQ(kept, RecordImage(preview.data));

    SetGameDataProcess(0);
    preview.nFileNo = 1;
    EXPECT_EQ(1, MsgReadSlot.Send(hData, &preview, Handle())) << "previews read while processing is off";
    // Any slot outside the files stops, the extremes of the 32-bit range included, even with
    // processing off.
    for (std::int32_t slot : {3, -1, -2147483647 - 1, 2147483647}) {
        SCOPED_TRACE(slot);
        preview.nFileNo = slot;
        EXPECT_STOP(MsgReadSlot.Send(hData, &preview, Handle()), "pParam->nFileNo<GAMEDATAFILE_NUM");
    }
}

}  // namespace
