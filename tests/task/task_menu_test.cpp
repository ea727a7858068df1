// The choice menu in the started game on the null backend: its layout at two display widths, the
// texts that count, the rows and the frame's height once open, the four keys in one frame, the
// script that waits on "DISPLAY" and reads "MENU", a menu without items that refuses to open, and
// its place among the P0 service's tasks.
#include "task/task_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "task/talk_window_fixture.h"
#include "task/task_msg.h"

namespace {

// Fixture over the started game's choice menu: the accessors read the menu's sprites and its input
// task, which these tests expect parked at priority 14 while closed and at priority 1 while open.
class MenuTest : public TalkWindowTest {
protected:
    static const ChoiceMenu& M() { return GetChoiceMenu(); }
    // Reads the priority from the input task's control block, which is how every test here tells a
    // parked menu from an open one.
    static int InputPriority() { return RESTCB::GetTask(M().hInputTask)->priority; }
    static bool TitleShown(int i) { return Shown(M().titles[i].sprite->rec.attribute); }
    static bool ItemShown(int i) { return Shown(M().items[i].sprite->rec.attribute); }
    // Rows are 16 units from y 152.
    static int Row(int row) { return 152 + 16 * row; }
    // Runs the display command as a script line. The check for priority 1 comes after one frame,
    // so a menu that opened but whose input task never started would fail here.
    void Display() {
        ASSERT_EQ(1, Run("@MENU DISPLAY"));
        Frames(1);  // the input task runs from the next frame on
        ASSERT_EQ(1, InputPriority());
    }
};

// Three display widths at a height of 512. The 480 case gives the same numbers the start-up frame
// shows (x 16, width 224), and the 256 case expects a negative x of -82 and a box 420 wide, wider
// than the display itself.
TEST_F(MenuTest, TheLayoutFollowsFontBAndTheDisplayWidth) {
    const struct {
        int displayWidth;
        MenuLayout expected;  // L, x, y, width
    } cases[] = {
        {480, {16, 16, 152, 224}},
        {640, {12, 44, 146, 168}},
        {256, {30, -82, 173, 420}},
    };
    // Each expectation streams the display width, so a failure names the case it came from.
    for (const auto& c : cases) {
        SetDisplaySizes(c.displayWidth, 512);
        const MenuLayout l = CurrentMenuLayout();
        EXPECT_EQ(c.expected.unit, l.unit) << c.displayWidth;
        EXPECT_EQ(c.expected.x, l.x) << c.displayWidth;
        EXPECT_EQ(c.expected.y, l.y) << c.displayWidth;
        EXPECT_EQ(c.expected.width, l.width) << c.displayWidth;
    }
    // Y keeps the fraction of 5 Lf: font B at 31 on 480 gives Lf 16.53, L 16, 82.67 + 72 = 154.
    EXPECT_EQ(154, MenuLayoutFor(31.0f * 256.0f / 480.0f).y);
}

// The menu must be the last of P0's registered tasks, right after the message window and two after
// game data. The size check comes first because n - 3 on a std::size_t would wrap around if fewer
// than three tasks were registered.
TEST_F(MenuTest, RegisteredWithP0AfterGameDataAndTheMessageWindowLast) {
    const std::vector<Handle> tasks = RegisteredP0Tasks();
    ASSERT_GE(tasks.size(), 3u);
    const std::size_t n = tasks.size();
    EXPECT_EQ(gServiceP0.FindTask("GAMEDATA", true), tasks[n - 3]);
    EXPECT_EQ(&MsgTaskProc, RESTCB::GetTask(tasks[n - 2])->process);
    EXPECT_EQ(&MenuTaskProc, RESTCB::GetTask(tasks[n - 1])->process);
    EXPECT_EQ(14, RESTCB::GetTask(tasks[n - 1])->priority);
}

// With no SET yet, the menu has seven rows of 16, 112 units high. The bar sits on Row(2) = 184,
// which is consistent with two title rows above five item rows.
TEST_F(MenuTest, BeforeAnySetADisplayShowsSevenEmptyRowsWithTheBarOnRowTwo) {
    EXPECT_EQ(16, M().frame->rec.x);
    EXPECT_EQ(224, M().frame->rec.displayWidth);
    EXPECT_EQ(7 * 16, M().frame->rec.displayHeight);
    EXPECT_EQ(MENU_BOX_ATTRIBUTE, M().frame->rec.attribute);
    EXPECT_EQ(MENU_BAR_COLOUR, M().bar->rec.colour);
    // The frame and bar are expected at draw priority 5, while item text is at 1.
    EXPECT_EQ(5, DrawPriorityOf(M().frame, 1));
    EXPECT_EQ(5, DrawPriorityOf(M().bar, 1));
    EXPECT_EQ(1, DrawPriorityOf(M().items[4].sprite, 1));
    EXPECT_EQ(14, InputPriority());
    Display();
    EXPECT_TRUE(Shown(M().frame->rec.attribute));
    EXPECT_EQ(7 * 16, M().frame->rec.displayHeight);
    EXPECT_EQ(Row(2), M().bar->rec.y);
    for (int i = 0; i < MENU_ITEM_MAX; ++i) EXPECT_FALSE(ItemShown(i)) << "no text: " << i;
}

// Each case: the title and item words; the counts, the result of each SET.
TEST_F(MenuTest, OnlyLeadingPresentTextsCount) {
    // The cases run in order against one menu, so counts carry over between them. For example,
    // "SET ITEM" with no words returns 0 and drops the items to 0 but keeps the one title from the
    // line before. A sixth item word is not counted. Standard error is captured only to keep the
    // syntax-error output of the failing lines out of the log.
    const struct {
        const char* line;
        int result, titles, items;
    } cases[] = {
        {"@MENU SET TEXT 一行 二行", 1, 2, 5},
        {"@MENU SET TEXT 一行", 1, 1, 5},
        {"@MENU SET ITEM はい いいえ", 1, 1, 2},
        {"@MENU SET ITEM A B C D E F", 1, 1, 5},
        {"@MENU SET ITEM", 0, 1, 0},
        {"@MENU SET TEXT", 0, 0, 0},
        {"@MENU SET WHAT A", 0, 0, 0},
        {"@MENU PUT TEXT A", 0, 0, 0},
    };
    ::testing::internal::CaptureStderr();
    for (const auto& c : cases) {
        EXPECT_EQ(c.result, Run(c.line)) << c.line;
        EXPECT_EQ(c.titles, M().titleCount) << c.line;
        EXPECT_EQ(c.items, M().itemCount) << c.line;
    }
    ::testing::internal::GetCapturedStderr();
    // The counted texts and their boxes: as wide as their characters.
    ASSERT_EQ(1, Run("@MENU SET ITEM はい いいえ"));
    // "いいえ" is three characters, so its box is 3 * 16 = 48 wide, and with only two words the third
    // item slot is left not present.
    EXPECT_EQ(std::wstring(L"いいえ"), M().items[1].text);
    EXPECT_EQ(3 * 16, M().items[1].sprite->rec.clipWidth);
    EXPECT_EQ(MENU_TEXT_HEIGHT, M().items[1].sprite->rec.clipHeight);
    EXPECT_FALSE(M().items[2].present);
}

// One title and three items give 4 rows, 64 high. Titles sit at x 16 and items one unit further in
// at x 32, so the bar lands on Row(1) = 168.
TEST_F(MenuTest, OpeningPlacesTheTitlesTheItemsTheBarAndTheFrame) {
    ASSERT_EQ(1, Run("@MENU SET TEXT どうする？"));
    ASSERT_EQ(1, Run("@MENU SET ITEM 話す 買う 去る"));
    Display();
    EXPECT_EQ(4 * 16, M().frame->rec.displayHeight) << "one title and three items";
    EXPECT_EQ(Row(1), M().bar->rec.y) << "the first item, directly under the title";
    EXPECT_TRUE(TitleShown(0));
    EXPECT_FALSE(TitleShown(1));
    EXPECT_EQ(16, M().titles[0].sprite->rec.x);
    EXPECT_EQ(Row(0), M().titles[0].sprite->rec.y);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(ItemShown(i)) << i;
        EXPECT_EQ(32, M().items[i].sprite->rec.x) << i;
        EXPECT_EQ(Row(1 + i), M().items[i].sprite->rec.y) << i;
    }
    EXPECT_FALSE(ItemShown(3));
    EXPECT_EQ(1, IsMenuOpen());
}

// Each case: the cursor before the frame, the keys pressed in it; the cursor after, the sounds.
TEST_F(MenuTest, UpDownRunAndAttackInOneFrameApplyInThatOrder) {
    // Within one frame, up, down, run and attack apply in that order. Each move plays sound 10 and
    // a decision plays 13. For example, up and down from cursor 1 go to 0 and back to 1, with two
    // sounds.
    const struct {
        const char* name;
        std::vector<std::uint32_t> before;  // frames that bring the cursor to its start
        std::uint32_t keys;
        int cursor;
        std::vector<int> sounds;
        bool open;
    } cases[] = {
        {"up from the first wraps to the last", {}, CTLBIT_UP, 2, {10}, true},
        {"down", {}, CTLBIT_DOWN, 1, {10}, true},
        {"down from the last wraps to the first", {CTLBIT_UP, 0}, CTLBIT_DOWN, 0, {10}, true},
        {"up and down cancel with two sounds", {CTLBIT_DOWN, 0}, CTLBIT_UP | CTLBIT_DOWN, 1, {10, 10}, true},
        {"run jumps to the last and stays open", {}, CTLBIT_B, 2, {10}, true},
        {"run and attack pick the last", {}, CTLBIT_B | CTLBIT_A, 2, {10, 13}, false},
        {"down and attack pick the second", {}, CTLBIT_DOWN | CTLBIT_A, 1, {10, 13}, false},
        {"up, down and run all apply", {CTLBIT_DOWN, 0}, CTLBIT_UP | CTLBIT_DOWN | CTLBIT_B, 2, {10, 10, 10}, true},
        {"attack decides the first", {}, CTLBIT_A, 0, {13}, false},
    };
    // This fixture has the two start-up title rows above the three items, which is why the bar is
    // expected on Row(2 + cursor).
    ASSERT_EQ(1, Run("@MENU SET ITEM A B C"));
    for (const auto& c : cases) {
        Display();
        if (!c.before.empty()) Input(c.before);
        sounds.Take();
        Input({c.keys}, 1);
        EXPECT_EQ(c.cursor, GetMenuCursor()) << c.name;
        EXPECT_EQ(c.sounds, sounds.Take()) << c.name;
        EXPECT_EQ(c.open ? 1 : 0, IsMenuOpen()) << c.name;
        EXPECT_EQ(Row(2 + c.cursor), M().bar->rec.y) << c.name;
        // A menu left open is closed with a fresh attack press, so every case starts from a closed
        // menu with the input task back at 14 and the sprites hidden.
        if (c.open) Input({0, CTLBIT_A}, 1);
        EXPECT_EQ(0, IsMenuOpen()) << c.name;
        EXPECT_EQ(14, InputPriority()) << c.name;
        EXPECT_FALSE(Shown(M().frame->rec.attribute)) << c.name;
        EXPECT_FALSE(ItemShown(0)) << c.name;
    }
}

// The script holds on DISPLAY until a decision. Down, then a frame with no keys, then attack picks
// item 1, so the branch sets OVAR01 to 9 and MENUSELECT reads 1.
TEST_F(MenuTest, AScriptWaitsOnDisplayAndReadsTheChoiceFromMenu) {
    StartScript({"@MENU SET TEXT どれにする？", "@MENU SET ITEM 赤 青 緑", "@MENU DISPLAY", "@IF MENU = 1",
                 "@OVAR01 = 9", "@ENDIF", "@OVAR02 = MENUSELECT"});
    Frames(3);
    EXPECT_EQ(1, IsMenuOpen());
    Frames(30);
    EXPECT_FALSE(ScriptDone()) << "waiting for a decision";
    Input({CTLBIT_DOWN, 0, CTLBIT_A}, 3);
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(9, GetSystemCore().optionData.values[1]);
    EXPECT_EQ(1, GetSystemCore().optionData.values[2]) << "any name beginning with MENU reads the choice";
    ASSERT_EQ(1, Run("@SET MENU 4"));
    EXPECT_EQ(1, GetMenuCursor()) << "writing MENU changes nothing";
    EXPECT_EQ(-1, Read("MEN")) << "a shorter name is not MENU";
}

// With zero items, DISPLAY returns 0 and the syntax error is looked for in the captured standard
// error. Two frames later nothing has opened, the input task is still parked at 14, and both the
// frame and the bar stay hidden.
TEST_F(MenuTest, AMenuWithoutItemsIsAScriptErrorToDisplayAndNothingOpens) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(0, Run("@MENU SET ITEM"));
    ASSERT_EQ(0, M().itemCount);
    EXPECT_EQ(0, Run("@MENU DISPLAY"));
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, printed.find("/lines.txt(2) : スクリプトコマンドシンタックスエラー")) << printed;
    Frames(2);
    EXPECT_EQ(0, IsMenuOpen());
    EXPECT_EQ(14, InputPriority());
    EXPECT_FALSE(Shown(M().frame->rec.attribute));
    EXPECT_FALSE(Shown(M().bar->rec.attribute));
}

}  // namespace
