// The item screen on the null backend, driven by input words: the page as it opens, its slides in
// and out frame by frame, the focus moves between the grid, the key row and the options button,
// the names shown, the item buttons, and the results the game run reads.
#include "task/game/task_itemgamen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "task/game/item_screen_fixture.h"
#include "task/game/item_sheet.h"

namespace {

class ItemScreen : public ItemScreenTest {
protected:
    // Opened at once, with the sounds of opening taken.
    void Open() {
        // Without a slide the origin is already at zero, so one frame is enough for the focus task
        // to take input. Emptying the log afterwards means each test counts only the sounds its
        // own input makes.
        CreateItemScreen(ITEMSCREEN_AT_ONCE);
        Frames(1);
        TakeLog();
    }
    // The work record is read again on each call. Its sprite pointers become null once the screen
    // closes, so a test must stop reading them after a close.
    static const ItemScreenWork& Work() { return GetItemScreenWork(); }
    // The name text of the focused area, empty when hidden.
    static std::wstring NameShown() {
        // The grid's name is checked before the key row's. When neither is shown, the result is
        // empty, as with an unowned item or with the options button focused.
        for (const TextSprite* text : {Work().gridName, Work().keyName})
            if (Shown(text)) return text->rec.text;
        return L"";
    }
};

TEST_F(ItemScreen, OpensWithTheOwnedIconsOverEmptyCellsAndTheGridFocused) {
    // The free count is taken before the screen is built, so the drop can be compared with
    // ITEMSCREEN_SPRITE_NUM, which must be 72.
    const int sprites = P1::GetSpriteFreeCount();
    CreateItemScreen(ITEMSCREEN_AT_ONCE);
    EXPECT_EQ(1, Sounds(12));
    EXPECT_EQ(ITEMSCREEN_OPEN, GetItemScreenResult());
    EXPECT_EQ(72, ITEMSCREEN_SPRITE_NUM);
    EXPECT_EQ(sprites - ITEMSCREEN_SPRITE_NUM, P1::GetSpriteFreeCount());
    // An icon and its cell share their first two values. Icon 23 and cell 23 both stand at 192,144
    // while showing different parts of the sheet. Hidden icons, such as icon 1, leave only the
    // empty cell visible.
    const struct {
        const Sprite2D* sprite;
        SpritePiece piece;
        bool shown;
    } pieces[] = {
        {Work().gridLabel, {16, 32, 208, 192, 48, 16}, true},
        {Work().icons[0], {32, 48, 0, 0, 32, 32}, true},
        {Work().icons[1], {64, 48, 32, 0, 32, 32}, false},
        {Work().icons[12], {32, 112, 0, 64, 32, 32}, true},
        {Work().icons[21], {128, 144, 224, 0, 32, 32}, true},  // the bottle shows its content
        {Work().icons[23], {192, 144, 160, 96, 32, 32}, false},
        {Work().cells[23], {192, 144, 192, 224, 32, 32}, true},
        {Work().gridCursor, {32, 48, 224, 224, 32, 32}, true},
        {Work().keyLabel, {8, 180, 208, 208, 48, 16}, true},
        {Work().keyIcons[0], {0, 196, 0, 128, 32, 32}, true},
        {Work().keyIcons[6], {192, 196, 192, 128, 32, 32}, false},
        {Work().keyIcons[7], {224, 196, 224, 128, 32, 32}, true},
        {Work().keyCells[6], {192, 196, 192, 224, 32, 32}, true},
        {Work().keyCursor, {0, 196, 224, 224, 32, 32}, false},
        {Work().optionsLabel, {192, 232, 160, 160, 64, 16}, true},
        {Work().optionsHighlight, {192, 232, 192, 176, 64, 16}, false},
    };
    for (const auto& p : pieces) {
        // The entry's index, found by pointer difference, labels any failure so it names the table
        // row.
        const int label = static_cast<int>(&p - pieces);
        ExpectPiece(p.sprite->rec, p.piece, label);
        EXPECT_EQ(ITEM_SHEET_TEXTURE, p.sprite->rec.textureSlot) << label;
        EXPECT_EQ(p.shown, Shown(p.sprite)) << label;
    }
    EXPECT_EQ(ITEM_SHEET_CELL_ATTRIBUTE, Work().cells[5]->rec.attribute);
    // The key row, as wide as the screen, lets its cells' clear margins through.
    EXPECT_EQ(0x6000000u, Work().keyCells[0]->rec.attribute);
    EXPECT_EQ(ITEM_SHEET_ATTRIBUTE, Work().icons[0]->rec.attribute);
    EXPECT_EQ(0x00FF00u, Work().gridCursor->rec.colour);
    EXPECT_EQ(0x00FF00u, Work().optionsHighlight->rec.colour);
    EXPECT_EQ(0xFFFFFFu, Work().icons[0]->rec.colour);
    // The name text sits below the grid at 100,232. The focus opens on cell 0, whose item is
    // owned, so its name is shown at once.
    EXPECT_EQ(100, Work().gridName->rec.x);
    EXPECT_EQ(232, Work().gridName->rec.y);
    EXPECT_EQ(0x500000u, Work().gridName->rec.attribute);
    EXPECT_EQ(0xFF00FF00u, Work().gridName->rec.colour);
    EXPECT_EQ(L"お城の鍵", NameShown());
    // Creation alone is not enough: only after one frame does the at-once screen's focus task
    // exist.
    Frames(1);
    EXPECT_TRUE(P1::EnableTaskHandle(GetItemScreenInputTask())) << "at once: the focus task runs";
}

// Where the origin stands after each frame of a slide in, and the frame the focus task starts.
struct SlideCase {
    // The name labels the instantiated test, and slide is passed straight to CreateItemScreen.
    // Horizontal picks whether ox or oy is the axis that moves.
    const char* name;
    int slide;
    bool horizontal;
};
class ItemSlideIn : public ItemScreen, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(ItemSlideIn, MovesTwentyAFrameAndStopsOnZero) {
    CreateItemScreen(GetParam().slide);
    // Before any frame, the label stands 255 to the right of its resting x of 16, for every slide
    // direction.
    EXPECT_EQ(255, Work().gridLabel->rec.x - 16) << "parked while it is built";
    std::vector<int> path;
    for (int frame = 0; frame < kSlideFrames; ++frame) {
        // During every slide frame the focus task is not running, so input cannot move the focus
        // while the page is moving.
        ASSERT_FALSE(P1::EnableTaskHandle(GetItemScreenInputTask())) << frame;
        Frames(1);
        path.push_back(GetParam().horizontal ? Work().ox : Work().oy);
        EXPECT_EQ(0, GetParam().horizontal ? Work().oy : Work().ox);
        // The label keeps its offset of 16,32 from the origin in every frame, so the whole page
        // moves as one.
        EXPECT_EQ(Work().ox + 16, Work().gridLabel->rec.x);
        EXPECT_EQ(Work().oy + 32, Work().gridLabel->rec.y);
    }
    // -236 plus twelve steps of 20 lands exactly on 0. The slide therefore takes 13 frames, and
    // kSlideFrames must be 13 for the path to compare equal.
    EXPECT_EQ((std::vector<int>{-236, -216, -196, -176, -156, -136, -116, -96, -76, -56, -36, -16, 0}), path);
    Frames(1);
    // The focus task only starts in the frame after the origin reaches 0.
    EXPECT_TRUE(P1::EnableTaskHandle(GetItemScreenInputTask()));
}

// ITEMSCREEN_FROM_LEFT slides along x. Zero and any other value, 7 here, slide down from the top.
INSTANTIATE_TEST_SUITE_P(Slides, ItemSlideIn,
                         ::testing::Values(SlideCase{"FromTheLeft", ITEMSCREEN_FROM_LEFT, true},
                                           SlideCase{"DownFromTheTop", 0, false}, SlideCase{"AnyOtherValue", 7, false}),
                         [](const ::testing::TestParamInfo<SlideCase>& info) { return std::string(info.param.name); });

TEST_F(ItemScreen, TheScreensKeySlidesItUpAndItClosesWithThreeWhenGone) {
    Open();
    const int sprites = P1::GetSpriteFreeCount();
    // START plays sound 12 and stops the focus task in the same frame, but the origin only starts
    // moving with the next frame.
    Input({CTLBIT_START});
    EXPECT_EQ(1, Sounds(12));
    EXPECT_FALSE(P1::EnableTaskHandle(GetItemScreenInputTask()));
    EXPECT_EQ(0, Work().oy) << "the slide starts with the next frame";
    Frames(kSlideFrames - 1);
    // Twelve frames of 20 take the origin to -240. The result stays ITEMSCREEN_OPEN until one more
    // frame frees the sprites and ends the task.
    EXPECT_EQ(-240, Work().oy);
    EXPECT_EQ(-240 + 32, Work().gridLabel->rec.y);
    EXPECT_EQ(ITEMSCREEN_OPEN, GetItemScreenResult());
    Frames(1);
    EXPECT_EQ(ITEMSCREEN_CLOSED, GetItemScreenResult());
    EXPECT_FALSE(P1::EnableTaskHandle(GetItemScreenTask()));
    EXPECT_EQ(sprites + ITEMSCREEN_SPRITE_NUM, P1::GetSpriteFreeCount());
    EXPECT_EQ(nullptr, Work().gridCursor);
}

TEST_F(ItemScreen, TheViewButtonAnswersTwoAsItStartsToSlideLeft) {
    Open();
    // VIEW sets the result at the start of the slide rather than at its end. The task and its
    // sprites then last until the frame after the origin reaches -240.
    Input({CTLBIT_VIEW});
    EXPECT_EQ(ITEMSCREEN_TO_OUTFIT, GetItemScreenResult());
    EXPECT_EQ(1, Sounds(12));
    Frames(kSlideFrames - 1);
    EXPECT_EQ(-240, Work().ox);
    EXPECT_TRUE(P1::EnableTaskHandle(GetItemScreenTask()));
    Frames(1);
    EXPECT_FALSE(P1::EnableTaskHandle(GetItemScreenTask()));
    EXPECT_EQ(ITEMSCREEN_TO_OUTFIT, GetItemScreenResult());
    EXPECT_EQ(nullptr, Work().optionsLabel);
}

// The focus after each input word, with where the cursors stand and the name shown.
struct FocusStep {
    // Each step gives the input word tapped and the expected focus, grid column, grid row and key
    // index. The name is the one expected after the tap.
    std::uint32_t input;
    int focus;
    int column, row, keyIndex;
    const wchar_t* name;
};

TEST_F(ItemScreen, FocusMovesThroughTheGridTheKeyRowAndTheOptionsButton) {
    Open();
    // The grid has six columns and four rows, and the key row holds eight keys. Down from grid row
    // 3 enters the key row, and down from the options button comes back to the grid. The grid's
    // column and row, and the key index, are kept while the focus is elsewhere. Up from grid row 0
    // goes to the options button.
    const FocusStep steps[] = {
        {CTLBIT_RIGHT, ITEMFOCUS_GRID, 1, 0, 0, L""},  // item 1 not owned: no name
        {CTLBIT_LEFT, ITEMFOCUS_GRID, 0, 0, 0, L"お城の鍵"},
        {CTLBIT_LEFT, ITEMFOCUS_GRID, 5, 0, 0, L""},  // the column wraps
        {CTLBIT_DOWN, ITEMFOCUS_GRID, 5, 1, 0, L""},
        {CTLBIT_RIGHT, ITEMFOCUS_GRID, 0, 1, 0, L""},
        {CTLBIT_DOWN, ITEMFOCUS_GRID, 0, 2, 0, L"爆弾"},
        {CTLBIT_DOWN, ITEMFOCUS_GRID, 0, 3, 0, L""},
        {CTLBIT_DOWN, ITEMFOCUS_KEYROW, 0, 3, 0, L"不思議なキノコ"},
        {CTLBIT_LEFT, ITEMFOCUS_KEYROW, 0, 3, 7, L"大きな財布"},  // the key row wraps
        {CTLBIT_RIGHT, ITEMFOCUS_KEYROW, 0, 3, 0, L"不思議なキノコ"},
        {CTLBIT_RIGHT, ITEMFOCUS_KEYROW, 0, 3, 1, L""},
        {CTLBIT_DOWN, ITEMFOCUS_OPTIONS, 0, 3, 1, L""},
        {CTLBIT_UP, ITEMFOCUS_KEYROW, 0, 3, 1, L""},
        {CTLBIT_UP, ITEMFOCUS_GRID, 0, 3, 1, L""},
        {CTLBIT_DOWN, ITEMFOCUS_KEYROW, 0, 3, 1, L""},
        {CTLBIT_DOWN, ITEMFOCUS_OPTIONS, 0, 3, 1, L""},
        {CTLBIT_DOWN, ITEMFOCUS_GRID, 0, 3, 1, L""},  // back to the old row and column
        {CTLBIT_UP, ITEMFOCUS_GRID, 0, 2, 1, L"爆弾"},
        {CTLBIT_UP, ITEMFOCUS_GRID, 0, 1, 1, L""},
        {CTLBIT_UP, ITEMFOCUS_GRID, 0, 0, 1, L"お城の鍵"},
        {CTLBIT_UP, ITEMFOCUS_OPTIONS, 0, 0, 1, L""},
        {CTLBIT_UP, ITEMFOCUS_KEYROW, 0, 0, 1, L""},
    };
    for (const FocusStep& step : steps) {
        const int i = static_cast<int>(&step - steps);
        // Tap sends the word and lets it go, so each step counts as one press.
        Tap({step.input});
        ASSERT_EQ(step.focus, Work().focus) << i;
        EXPECT_EQ(step.column, Work().column) << i;
        EXPECT_EQ(step.row, Work().row) << i;
        EXPECT_EQ(step.keyIndex, Work().keyIndex) << i;
        EXPECT_EQ(std::wstring(step.name), NameShown()) << i;
        // Exactly one of the three markers is shown, the one of the focused area.
        EXPECT_EQ(step.focus == ITEMFOCUS_GRID, Shown(Work().gridCursor)) << i;
        EXPECT_EQ(step.focus == ITEMFOCUS_KEYROW, Shown(Work().keyCursor)) << i;
        EXPECT_EQ(step.focus == ITEMFOCUS_OPTIONS, Shown(Work().optionsHighlight)) << i;
    }
    // The key cursor stands 32 per key index. The grid cursor stands at 32 plus 32 per column and
    // 48 plus 32 per row. Item 21 at row 3, column 3 gives 32+96=128 and 48+96=144, matching its
    // icon's place.
    EXPECT_EQ(32 * 1, Work().keyCursor->rec.x);
    EXPECT_EQ(32 + 0, Work().gridCursor->rec.x);
    EXPECT_EQ(48 + 0, Work().gridCursor->rec.y);
    // Sound 10 for every move inside the grid or the key row and for leaving the grid; none for
    // the key row's and the options button's focus changes.
    EXPECT_EQ(16, Sounds(10));
}

// Left and right pressed together step right, once and with one sound, in the grid and in the
// key row.
TEST_F(ItemScreen, LeftAndRightTogetherStepRightOnce) {
    Open();
    // Both directions in one word still make a single step, to column 1, with a single sound.
    Tap({CTLBIT_LEFT | CTLBIT_RIGHT});
    EXPECT_EQ(1, Work().column);
    EXPECT_EQ(1, Sounds(10));
    Tap({CTLBIT_DOWN, CTLBIT_DOWN, CTLBIT_DOWN, CTLBIT_DOWN});
    ASSERT_EQ(ITEMFOCUS_KEYROW, Work().focus);
    TakeLog();
    // The key row resolves the same word the same way, from key 0 to key 1.
    Tap({CTLBIT_LEFT | CTLBIT_RIGHT});
    EXPECT_EQ(1, Work().keyIndex);
    EXPECT_EQ(1, Sounds(10));
}

TEST_F(ItemScreen, TheFocusedCursorBlinksEveryFourthFrame) {
    Open();
    std::vector<bool> shown;
    for (int frame = 0; frame < 9; ++frame) {
        Frames(1);
        shown.push_back(Shown(Work().gridCursor));
    }
    // The focus task's first frame came with Open's.
    EXPECT_EQ((std::vector<bool>{true, true, false, false, false, false, true, true, true}), shown);
    // The move shows the cursor again and restarts the blink count. Three more frames keep it
    // shown, and the fourth hides it.
    Input({CTLBIT_RIGHT});
    EXPECT_TRUE(Shown(Work().gridCursor)) << "a move shows it and restarts the count";
    Frames(3);
    EXPECT_TRUE(Shown(Work().gridCursor));
    Frames(1);
    EXPECT_FALSE(Shown(Work().gridCursor));
}

// The bottles keep their name whatever they hold; the names of every item, owned or not.
TEST_F(ItemScreen, EveryItemHasItsNameAndTheBottlesAreAlwaysEmptyBottles) {
    const struct {
        int item;
        const wchar_t* name;
    } names[] = {{0, L"お城の鍵"},   {4, L"アイテム04"}, {10, L"真実の鏡"},      {13, L"青色のペンキ"},
                 {15, L"たいまつ"},   {20, L"パンドラの箱"}, {21, L"空きびん"},      {22, L"空きびん"},
                 {23, L"空きびん"},   {25, L"塔の許可証"},   {27, L"錆びた鍵"},      {28, L"宝石(赤）"},
                 {30, L"宝石(青）"}, {31, L"大きな財布"}};
    // Items 21 to 23 are the bottles, and all three give the same name.
    for (const auto& n : names) EXPECT_EQ(std::wstring(n.name), GetItemName(n.item)) << n.item;
    // The first bottle's variable is set before opening, so the icon is built from it.
    Status().itemVar[ITEMVAR_BOTTLE_FIRST] = 3;
    Open();
    // Three downs and three rights reach row 3, column 3, which is item 21 with six columns per
    // row.
    Tap({CTLBIT_DOWN, CTLBIT_DOWN, CTLBIT_DOWN, CTLBIT_RIGHT, CTLBIT_RIGHT, CTLBIT_RIGHT});
    EXPECT_EQ(L"空きびん", NameShown());
    EXPECT_EQ(192, Work().icons[21]->rec.srcX) << "its icon follows the content";
    EXPECT_EQ(32, Work().icons[21]->rec.srcY);
}

// Item buttons 0, 1, 2 put the grid's item in slots 0, 1, 2; sound 13 only when it changed.
TEST_F(ItemScreen, TheItemButtonsPutTheGridItemInTheirSlots) {
    Open();
    // Two downs reach row 2, column 0, which is item 12.
    Tap({CTLBIT_DOWN, CTLBIT_DOWN, CTLBIT_ITEM0});
    EXPECT_EQ(12, Status().selectItem[0]);
    EXPECT_EQ(1, Sounds(13));
    Tap({CTLBIT_ITEM0});
    EXPECT_EQ(1, Sounds(13)) << "already there: nothing";
    // Putting the item in slot 2 swaps slots 0 and 2, so slot 0 takes slot 2's old empty content.
    Tap({CTLBIT_ITEM2});
    EXPECT_EQ(SELECT_ITEM_EMPTY, Status().selectItem[0]) << "moved: the slots swap";
    EXPECT_EQ(12, Status().selectItem[2]);
    // With two item buttons in one word, ITEM0's slot is served and ITEM1's is ignored.
    Tap({CTLBIT_ITEM1 | CTLBIT_ITEM0});
    EXPECT_EQ(12, Status().selectItem[0]) << "the first button wins";
    EXPECT_EQ(SELECT_ITEM_EMPTY, Status().selectItem[1]);
    // Column 1 of row 2 is item 13, which is not owned, so ITEM1 leaves slot 1 alone. Sound 13 has
    // so far played only for the two real changes and the swap, three in all.
    Tap({CTLBIT_RIGHT, CTLBIT_ITEM1});
    EXPECT_EQ(SELECT_ITEM_EMPTY, Status().selectItem[1]) << "item 13 is not owned";
    EXPECT_EQ(3, Sounds(13));
    // The taps go down to the key row, then to the options button, pressing ITEM1 at each.
    Tap({CTLBIT_DOWN, CTLBIT_DOWN, CTLBIT_ITEM1, CTLBIT_DOWN, CTLBIT_ITEM1});
    ASSERT_EQ(ITEMFOCUS_OPTIONS, Work().focus);
    EXPECT_EQ(SELECT_ITEM_EMPTY, Status().selectItem[1]) << "only the grid takes the item buttons";
}

TEST_F(ItemScreen, TheOptionsButtonAnswersOneForAFrameThenClosesWithTwo) {
    Open();
    // Up from grid row 0 moves the focus to the options button, where decide gives
    // ITEMSCREEN_OPTIONS at once.
    Input({CTLBIT_UP, 0, CTLBIT_A});
    EXPECT_EQ(ITEMSCREEN_OPTIONS, GetItemScreenResult());
    EXPECT_EQ(1, Sounds(13));
    const int sprites = P1::GetSpriteFreeCount();
    Frames(1);
    // With no slide, the next frame ends both tasks, frees all 72 sprites and turns the result
    // into ITEMSCREEN_TO_OUTFIT.
    EXPECT_EQ(ITEMSCREEN_TO_OUTFIT, GetItemScreenResult());
    EXPECT_FALSE(P1::EnableTaskHandle(GetItemScreenTask()));
    EXPECT_FALSE(P1::EnableTaskHandle(GetItemScreenInputTask()));
    EXPECT_EQ(sprites + ITEMSCREEN_SPRITE_NUM, P1::GetSpriteFreeCount());
}

TEST_F(ItemScreen, DecideOnTheGridOrTheKeyRowChoosesNothing) {
    Open();
    // Decide is pressed once on the grid and once after four downs have reached the key row.
    // Neither press changes the result or plays sound 13.
    Tap({CTLBIT_A, CTLBIT_DOWN, CTLBIT_DOWN, CTLBIT_DOWN, CTLBIT_DOWN, CTLBIT_A});
    EXPECT_EQ(ITEMFOCUS_KEYROW, Work().focus);
    EXPECT_EQ(ITEMSCREEN_OPEN, GetItemScreenResult());
    EXPECT_EQ(0, Sounds(13));
}

}  // namespace
