// The in-game status display on the null backend, driven by the game data's requests and the
// spells they cast: what a new game shows, heart containers, selected items and the bomb count,
// hiding and showing, the condition icon, the gold counter, and the way out.
#include "task/game/task_statusview.h"

#include <gtest/gtest.h>

#include <string>

#include "orvservice.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "task/game/status_screen_fixture.h"
#include "task/gamedata_service.h"
#include "typesafeprocess/p_system/gamedata_messages.h"
#include "typesafeprocess/p_system/object_protocol.h"

namespace {

// Each test builds the display itself with CreateStatusView; TearDown destroys it only while its
// task handle is still set, so a test that destroyed it already is not destroyed twice.
class StatusViewTest : public StatusScreenTest {
protected:
    void SetUp() override {
        StatusScreenTest::SetUp();
        // The game data task is found by its registered name; every request below goes to this
        // handle, and the display follows the record changes.
        hData = gServiceP0.FindTask("GAMEDATA", true);
    }
    void TearDown() override {
        if (!GetStatusViewTask().IsNull()) DestroyStatusView();
        StatusScreenTest::TearDown();
    }

    static const StatusView& View() { return GetStatusView(); }
    static GameStatus& Status() { return GetGameDataRecord().status; }
    // Counts the visible heart sprites, so a half heart counts as a whole one; its source width
    // tells the half apart.
    static int Hearts() {
        int n = 0;
        for (Sprite2D* heart : View().hearts.hearts) n += IsSpriteVisible(heart);
        return n;
    }
    static int Containers() {
        int n = 0;
        for (Sprite2D* container : View().hearts.containers) n += IsSpriteVisible(container);
        return n;
    }
    void Select(int slot, int item) {
        const SelectItemParam request{slot, item};
        MsgSelectItem.Send(hData, &request, Handle());
    }
    // A slot's count text is shown exactly when its TEXT_HIDE attribute bit is clear.
    static bool CountShown(int slot) { return (GetItemSlotView(slot).text->rec.attribute & TEXT_HIDE) == 0; }

    Handle hData;
};

TEST_F(StatusViewTest, ANewGameShowsThreeHeartsEmptySlotsInFramesAndGoldOfNinetyNine) {
    CreateStatusView();
    EXPECT_EQ(3, Hearts());
    EXPECT_EQ(3, Containers());
    for (int i = 0; i < SELECT_ITEM_NUM; ++i) {
        EXPECT_FALSE(IsSpriteVisible(View().itemIcons[i])) << i;
        EXPECT_TRUE(IsSpriteVisible(View().itemFrames[i])) << i;
        // Frames sit 32 apart: slot 0 at x 156 with source x 80, slot 1 at 188 with 112, slot 2 at
        // 220 with 144.
        EXPECT_EQ(80 + 32 * i, View().itemFrames[i]->rec.srcX);
        EXPECT_EQ(156 + 32 * i, View().itemFrames[i]->rec.x);
        EXPECT_FALSE(CountShown(i));
    }
    // Gold 0 of the new game's maximum of 99.
    EXPECT_EQ(std::wstring(L"0/99"), View().counter.text->rec.text);
    EXPECT_TRUE(IsSpriteVisible(View().counter.icon));
    EXPECT_TRUE(IsSpriteVisible(View().gaugeB.background));
    EXPECT_FALSE(IsSpriteVisible(View().gaugeB.bar)) << "no magic: no bar";
    EXPECT_FALSE(IsSpriteVisible(View().condition.icon));

    // The display owns a spell field under STATUSVIEW_FIELD_NAME, which is how it hears the game
    // data's spells.
    SpellField* field = FindSpellField(GetSystemCore().spellSystem, STATUSVIEW_FIELD_NAME);
    EXPECT_EQ(GetStatusViewTask(), field->GetTaskHandle());
}

TEST_F(StatusViewTest, AHeartContainerAddsAContainerAndRefillsInTheSameFrame) {
    // Life counts half hearts: 3 of a maximum of 6 gives two visible hearts on three containers.
    Status().life = 3;
    CreateStatusView();
    EXPECT_EQ(2, Hearts());
    // Adding 2 to the maximum makes 8, four containers, and refills life to 8, four hearts, within
    // this one request.
    MsgAddMaxLife.Send(hData, 2, Handle());
    EXPECT_EQ(4, Containers());
    EXPECT_EQ(4, Hearts());
    // Life 8 minus 3 is 5: two whole hearts and a half one, so the third heart is drawn 8 wide.
    MsgAddLife.Send(hData, -3, Handle());
    EXPECT_EQ(3, Hearts()) << "two and a half";
    EXPECT_EQ(8, View().hearts.hearts[2]->rec.srcWidth);
}

TEST_F(StatusViewTest, SwappingSelectedItemsSwapsBothIconsAndMovesTheBombCount) {
    Status().item.Set(ITEM_BOMBS);
    Status().item.Set(3);
    CreateStatusView();
    // Five bombs, so the bomb slot's count reads "  5", right-aligned in three places.
    MsgAddBombs.Send(hData, 5, Handle());
    Select(0, ITEM_BOMBS);
    Select(1, 3);
    EXPECT_TRUE(IsSpriteVisible(View().itemIcons[0]));
    // The bomb icon comes from source (0, 64) and item 3 from (96, 0); only the bomb slot shows a
    // count.
    EXPECT_EQ(0, View().itemIcons[0]->rec.srcX);
    EXPECT_EQ(64, View().itemIcons[0]->rec.srcY);
    EXPECT_EQ(96, View().itemIcons[1]->rec.srcX);
    EXPECT_EQ(0, View().itemIcons[1]->rec.srcY);
    EXPECT_TRUE(CountShown(0));
    EXPECT_EQ(std::wstring(L"  5"), GetItemSlotView(0).text->rec.text);
    EXPECT_FALSE(CountShown(1));

    // Selecting an item that already sits in slot 0 into slot 1 swaps the two slots rather than
    // holding the item twice.
    Select(1, ITEM_BOMBS);  // one spell 64: both slots change at once
    EXPECT_EQ(96, View().itemIcons[0]->rec.srcX);
    EXPECT_EQ(0, View().itemIcons[1]->rec.srcX);
    EXPECT_EQ(64, View().itemIcons[1]->rec.srcY);
    EXPECT_FALSE(CountShown(0));
    EXPECT_TRUE(CountShown(1));
    EXPECT_EQ(196, GetItemSlotView(1).text->rec.x) << "under the second slot";
    // 5 plus 7 makes 12, shown in the second slot where the count moved.
    MsgAddBombs.Send(hData, 7, Handle());
    EXPECT_EQ(std::wstring(L" 12"), GetItemSlotView(1).text->rec.text);
}

TEST_F(StatusViewTest, ASelectedItemNotOwnedAndABottleFollowTheirRecord) {
    Status().item.Set(21);
    Status().selectItem[0] = 21;
    // Slot 2 names an item the record does not own, so its icon stays hidden though the slot is
    // set.
    Status().selectItem[2] = 4;  // not owned
    CreateStatusView();
    EXPECT_TRUE(IsSpriteVisible(View().itemIcons[0]));
    EXPECT_EQ(96, View().itemIcons[0]->rec.srcX) << "an empty bottle";
    EXPECT_FALSE(IsSpriteVisible(View().itemIcons[2]));
    // After the item variable changes, the bottle spell makes the display reread it; the icon
    // moves from source x 96 to 224.
    Status().itemVar[1] = 2;
    CastGameDataSpell(SPELL_GAMEDATA_BOTTLE, Handle());
    EXPECT_EQ(224, View().itemIcons[0]->rec.srcX);
    EXPECT_EQ(0, View().itemIcons[0]->rec.srcY);
}

TEST_F(StatusViewTest, HiddenItWaitsWithTheHeartsAndShownAgainItShowsTheLatest) {
    Status().item.Set(ITEM_BOMBS);
    Status().selectItem[2] = ITEM_BOMBS;
    CreateStatusView();
    const Handle hView = GetStatusViewTask();
    EXPECT_TRUE(CountShown(2));
    // Parameter 0 hides the display and 1 shows it again.
    MsgSetVisible.Send(hView, 0, Handle());
    EXPECT_EQ(0, Hearts());
    EXPECT_EQ(0, Containers());
    EXPECT_FALSE(IsSpriteVisible(View().counter.icon));
    EXPECT_NE(0u, View().counter.text->rec.attribute & TEXT_HIDE);
    EXPECT_FALSE(IsSpriteVisible(View().gaugeB.background));
    for (int i = 0; i < SELECT_ITEM_NUM; ++i) {
        EXPECT_FALSE(IsSpriteVisible(View().itemIcons[i]));
        EXPECT_FALSE(IsSpriteVisible(View().itemFrames[i]));
        EXPECT_FALSE(CountShown(i));
    }
    // Life 6 falls to 5 while hidden; on the next show that is two whole hearts and a half one.
    MsgAddLife.Send(hData, -1, Handle());
    EXPECT_EQ(0, Hearts()) << "the hearts wait for the next show";
    MsgSetVisible.Send(hView, 1, Handle());
    EXPECT_EQ(3, Hearts());
    EXPECT_EQ(8, View().hearts.hearts[2]->rec.srcWidth);
    EXPECT_TRUE(IsSpriteVisible(View().itemIcons[2]));
    EXPECT_TRUE(CountShown(2));
}

// Everything changed while hidden stays hidden, kept for the next show: magic, gold (with its
// blink), a heart container, the selected items and the bomb count.
TEST_F(StatusViewTest, ChangesWhileHiddenStayHiddenAndTheNextShowShowsThem) {
    Status().item.Set(ITEM_BOMBS);
    Status().magicMax = 20;
    CreateStatusView();
    const Handle hView = GetStatusViewTask();
    MsgSetVisible.Send(hView, 0, Handle());
    MsgAddMagic.Send(hData, 10, Handle());
    MsgAddGold.Send(hData, 42, Handle());
    MsgAddMaxLife.Send(hData, 2, Handle());
    Select(1, ITEM_BOMBS);
    MsgAddBombs.Send(hData, 5, Handle());
    std::string seen;
    // 40 frames of five marks each give 200 characters; any part visible in any frame puts a
    // letter where a dot was expected.
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        const auto mark = [&seen](bool shown, char c) { seen += shown ? c : '.'; };
        mark(IsSpriteVisible(View().gaugeB.bar), 'm');
        mark(IsSpriteVisible(View().counter.icon), 'g');
        mark(Containers() != 0, 'h');
        mark(IsSpriteVisible(View().itemIcons[1]), 'i');
        mark(CountShown(1), 'b');
    }
    EXPECT_EQ(std::string(200, '.'), seen) << "nothing appears while hidden";
    MsgSetVisible.Send(hView, 1, Handle());
    EXPECT_TRUE(IsSpriteVisible(View().gaugeB.bar));
    EXPECT_EQ(40, View().gaugeB.bar->rec.srcWidth) << "magic 10 of 20";
    EXPECT_TRUE(IsSpriteVisible(View().counter.icon));
    EXPECT_EQ(std::wstring(L"42/99"), View().counter.text->rec.text);
    // The maximum of 6 plus 2 makes 8 half hearts, four containers.
    EXPECT_EQ(4, Containers());
    EXPECT_TRUE(IsSpriteVisible(View().itemIcons[1]));
    EXPECT_TRUE(CountShown(1));
    EXPECT_EQ(std::wstring(L"  5"), GetItemSlotView(1).text->rec.text);
}

TEST_F(StatusViewTest, TheConditionIconBlinksOnlyWhileTheDisplayIsShown) {
    CreateStatusView();
    std::int32_t condition = 1;
    // The condition spell is cast from the root with a pointer to the condition value as its
    // parameter.
    CastSpell(GetSystemCore().spellSystem, nullptr, SPELL_HERO_CONDITION, reinterpret_cast<Param>(&condition), Handle());
    int shownFrames = 0;
    for (int i = 0; i < 44; ++i) {
        Frames(1);
        shownFrames += IsSpriteVisible(View().condition.icon);
    }
    // The icon blinks, visible in exactly half of the 44 frames.
    EXPECT_EQ(22, shownFrames);
    MsgSetVisible.Send(GetStatusViewTask(), 0, Handle());
    for (int i = 0; i < 44; ++i) {
        Frames(1);
        EXPECT_FALSE(IsSpriteVisible(View().condition.icon));
    }
    MsgSetVisible.Send(GetStatusViewTask(), 1, Handle());
    shownFrames = 0;
    for (int i = 0; i < 44; ++i) {
        Frames(1);
        shownFrames += IsSpriteVisible(View().condition.icon);
    }
    EXPECT_EQ(22, shownFrames) << "the blink resumes while the condition holds";
}

TEST_F(StatusViewTest, GoldUpdatesTheCounterAndBlinksItsIcon) {
    CreateStatusView();
    Frames(3);
    MsgAddGold.Send(hData, 42, Handle());
    EXPECT_EQ(std::wstring(L"42/99"), View().counter.text->rec.text);
    std::string blink;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        blink += IsSpriteVisible(View().counter.icon) ? '#' : '.';
    }
    // After the gold changes the icon is visible for 1 frame, hidden for 5, visible for 5, hidden
    // for 5, and then stays visible.
    EXPECT_EQ("#.....#####.....##############", blink);
}

TEST_F(StatusViewTest, LowLifeBeatsHeartZeroWithSound31) {
    CreateStatusView();
    // Life 6 minus 4 leaves 2, one heart; within 60 frames the beat sound plays twice.
    MsgAddLife.Send(hData, -4, Handle());
    Frames(60);
    EXPECT_EQ(2, Sounds(HEART_BEAT_SOUND));
}

TEST_F(StatusViewTest, DestroyingItReturnsEverySpriteTaskAndTheField) {
    // The free counts are taken before the display exists; equal counts after destroying it mean
    // its sprites and tasks all came back.
    const int sprites = P1::GetSpriteFreeCount();
    const int tasks = P1::GetTaskFreeCount();
    CreateStatusView();
    Frames(2);
    const Handle hView = GetStatusViewTask();
    const Handle hIcon = View().condition.hTask;
    DestroyStatusView();
    Frames(1);
    EXPECT_EQ(sprites, P1::GetSpriteFreeCount());
    EXPECT_EQ(tasks, P1::GetTaskFreeCount());
    EXPECT_FALSE(P1::EnableTaskHandle(hView));
    EXPECT_FALSE(P1::EnableTaskHandle(hIcon));
    // The gold request still goes to the game data task; with the display gone it has nothing to
    // update.
    MsgAddGold.Send(hData, 1, Handle());  // no receiver left to reach
    CreateStatusView();                   // and a second run builds it afresh
    EXPECT_EQ(3, Hearts());
}

}  // namespace
