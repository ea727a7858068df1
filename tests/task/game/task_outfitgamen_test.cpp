// The equipment screen on the null backend, driven by input words: the rows as they open, the
// selection cycle with its requests to the game data, refused pieces, the row focus, and the
// slides in and out frame by frame with the results the game run reads.
#include "task/game/task_outfitgamen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/stop_matchers.h"
#include "task/game/item_screen_fixture.h"
#include "task/game/item_sheet.h"

namespace {

// Each test starts from the fixture's helpers: Open brings the screen fully in from the top, and
// Row and Name read one row of the screen's work by its kind.
class OutfitScreen : public ItemScreenTest {
protected:
    // Slid down from the top, with the sounds of opening taken.
    void Open() {
        // Slide 0 is the slide down from the top; the DownFromTheTop case shows it takes 13 frames
        // to reach oy 0.
        CreateOutfitScreen(0);
        Frames(kSlideFrames);
        // Clearing the log here means Sounds in a test counts only what that test's own input set
        // off.
        TakeLog();
    }
    static const OutfitRow& Row(int kind) { return GetOutfitScreenWork().rows[kind]; }
    // A hidden name reads as "", which is how the step tables mark a refused piece.
    static std::wstring Name(int kind) { return Shown(Row(kind).name) ? Row(kind).name->rec.text : L""; }
};

TEST_F(OutfitScreen, OpensEachRowOnTheWornPieceWithTheOwnedIcons) {
    // Taken before opening, so the drop in free sprites must equal OUTFITSCREEN_SPRITE_NUM
    // exactly.
    const int sprites = P1::GetSpriteFreeCount();
    Open();
    EXPECT_EQ(sprites - OUTFITSCREEN_SPRITE_NUM, P1::GetSpriteFreeCount());
    EXPECT_EQ(0, GetOutfitScreenWork().oy);
    // Pieces in a row sit 32 apart from x 70 (cells[4] at 70 + 4 * 32 = 198), and rows sit 48
    // apart (labels at y 48, 96, 144, icons 16 lower). The last two numbers of a piece are its
    // width and height, 24 for the none cell and 32 for a piece. Each cursor starts on the worn
    // piece: the sword's on piece 0 at 70, the shield's on piece 1 at 102, and the mask's on the
    // none cell at 46.
    const struct {
        const Sprite2D* sprite;
        SpritePiece piece;
        bool shown;
    } pieces[] = {
        {Row(OUTFIT_SWORD).label, {30, 48, 160, 192, 48, 16}, true},
        {Row(OUTFIT_SWORD).icons[0], {70, 64, 0, 160, 32, 32}, true},
        {Row(OUTFIT_SWORD).icons[1], {102, 64, 32, 160, 32, 32}, false},
        {Row(OUTFIT_SWORD).icons[2], {134, 64, 64, 160, 32, 32}, true},
        {Row(OUTFIT_SWORD).cells[4], {198, 64, 192, 224, 32, 32}, true},
        {Row(OUTFIT_SWORD).noneCell, {46, 64, 192, 96, 24, 32}, true},
        {Row(OUTFIT_SWORD).cursor, {70, 64, 224, 224, 32, 32}, true},
        {Row(OUTFIT_SHIELD).label, {30, 96, 160, 208, 48, 16}, true},
        {Row(OUTFIT_SHIELD).icons[1], {102, 112, 32, 192, 32, 32}, true},
        {Row(OUTFIT_SHIELD).cursor, {102, 112, 224, 224, 32, 32}, true},
        {Row(OUTFIT_MASK).label, {30, 144, 160, 176, 32, 16}, true},
        {Row(OUTFIT_MASK).icons[4], {198, 160, 128, 224, 32, 32}, false},
        {Row(OUTFIT_MASK).cursor, {46, 160, 216, 96, 24, 32}, true},
    };
    for (const auto& p : pieces) {
        // The entry's index in the table tags each failure so the failing piece can be found.
        const int label = static_cast<int>(&p - pieces);
        ExpectPiece(p.sprite->rec, p.piece, label);
        EXPECT_EQ(ITEM_SHEET_TEXTURE, p.sprite->rec.textureSlot) << label;
        EXPECT_EQ(p.shown, Shown(p.sprite)) << label;
    }
    EXPECT_EQ(ITEM_SHEET_CELL_ATTRIBUTE, Row(OUTFIT_MASK).noneCell->rec.attribute);
    EXPECT_EQ(0x00FF00u, Row(OUTFIT_MASK).cursor->rec.colour);
    // The name sits just right of the 48-wide label (30 + 48 = 78), on the label's own line.
    EXPECT_EQ(78, Row(OUTFIT_SHIELD).name->rec.x);
    EXPECT_EQ(96, Row(OUTFIT_SHIELD).name->rec.y);
    EXPECT_EQ(L"ショートソード", Name(OUTFIT_SWORD));
    EXPECT_EQ(L"鉄の盾", Name(OUTFIT_SHIELD));
    EXPECT_EQ(L"なし", Name(OUTFIT_MASK));
    EXPECT_EQ(OUTFIT_SWORD, GetOutfitScreenWork().focus);
}

TEST_F(OutfitScreen, AWornByteOutsideThePiecesStops) {
    Status().shield.equip = 7;
    // A worn byte of 7 is neither one of the pieces nor the none value, so creation stops with
    // this assertion text.
    EXPECT_STOP(CreateOutfitScreen(0), "pOutfitd->u8Select < OUTFIT_FLAG_MAX || NULL_SELECT==pOutfitd->u8Select");
}

// Each step: the input, the focused row, its selection, the worn byte the game data then holds,
// the name shown ("" hidden) and the sound that follows the request (0: a row change, sound 10
// alone).
struct OutfitStep {
    std::uint32_t input;
    int focus;
    // 255 is the none cell; 0 to 4 are the five pieces.
    int select;
    int worn;
    const wchar_t* name;
    int sound;
};

TEST_F(OutfitScreen, LeftAndRightCycleThroughNoneAndTheFivePiecesEquippingAtOnce) {
    Open();
    // Left from piece 0 goes to none and then wraps to piece 4, and right from 4 goes back through
    // none to 0. A piece that is not owned still takes the cursor, but the worn byte keeps its old
    // value, the name is hidden and sound 12 plays in place of 13.
    const OutfitStep steps[] = {
        {CTLBIT_LEFT, OUTFIT_SWORD, 255, 255, L"なし", 13},
        {CTLBIT_LEFT, OUTFIT_SWORD, 4, 255, L"", 12},  // not owned: refused, the cursor stays on it
        {CTLBIT_RIGHT, OUTFIT_SWORD, 255, 255, L"なし", 13},
        {CTLBIT_RIGHT, OUTFIT_SWORD, 0, 0, L"ショートソード", 13},
        {CTLBIT_RIGHT, OUTFIT_SWORD, 1, 0, L"", 12},
        {CTLBIT_RIGHT, OUTFIT_SWORD, 2, 2, L"ソード2", 13},
        {CTLBIT_UP, OUTFIT_MASK, 255, 255, L"なし", 0},  // sword's row above is the mask's
        {CTLBIT_RIGHT, OUTFIT_MASK, 0, 255, L"", 12},
        {CTLBIT_RIGHT, OUTFIT_MASK, 1, 255, L"", 12},
        {CTLBIT_RIGHT, OUTFIT_MASK, 2, 255, L"", 12},
        {CTLBIT_RIGHT, OUTFIT_MASK, 3, 255, L"", 12},
        {CTLBIT_RIGHT, OUTFIT_MASK, 4, 255, L"", 12},
        {CTLBIT_RIGHT, OUTFIT_MASK, 255, 255, L"なし", 13},
        {CTLBIT_DOWN, OUTFIT_SWORD, 2, 2, L"ソード2", 0},  // and below the mask's the sword's
        {CTLBIT_DOWN, OUTFIT_SHIELD, 1, 1, L"鉄の盾", 0},
        {CTLBIT_LEFT, OUTFIT_SHIELD, 0, 1, L"", 12},
        {CTLBIT_RIGHT, OUTFIT_SHIELD, 1, 1, L"鉄の盾", 13},
    };
    // The table is indexed by focus, so it relies on the kinds being 0, 1 and 2 in the order
    // sword, shield, mask.
    const OutfitSlot* records[] = {&Status().sword, &Status().shield, &Status().mask};
    for (const OutfitStep& step : steps) {
        const int i = static_cast<int>(&step - steps);
        Tap({step.input});
        ASSERT_EQ(step.focus, GetOutfitScreenWork().focus) << i;
        EXPECT_EQ(step.select, Row(step.focus).select) << i;
        EXPECT_EQ(step.worn, records[step.focus]->equip) << i;
        EXPECT_EQ(std::wstring(step.name), Name(step.focus)) << i;
        // Every tap plays sound 10 once, whether it changes the row or the selection.
        EXPECT_EQ(1, Sounds(10)) << i;
        // Sound 13 plays only for an accepted piece and 12 only for a refused one; a row change
        // plays neither.
        EXPECT_EQ(step.sound == 13, Sounds(13) == 1) << i;
        EXPECT_EQ(step.sound == 12, Sounds(12) == 1) << i;
        const OutfitRow& row = Row(step.focus);
        // For example, select 2 puts the cursor at 70 + 64 = 134, and none puts it at 46.
        const int x = step.select == 255 ? 70 - 24 : 70 + 32 * step.select;
        EXPECT_EQ(x, row.cursor->rec.x) << i;
        EXPECT_EQ(step.select == 255 ? 24 : 32, row.cursor->rec.srcWidth) << i;
        TakeLog();
    }
    // The last steps moved the focus off the sword and then the mask, and both of those cursors
    // stay shown.
    EXPECT_TRUE(Shown(Row(OUTFIT_SWORD).cursor)) << "a row keeps showing its selection";
    EXPECT_TRUE(Shown(Row(OUTFIT_MASK).cursor));
}

// Up and down pressed together move the focus to the row below, once and with one sound.
TEST_F(OutfitScreen, UpAndDownTogetherMoveTheFocusDownOnce) {
    Open();
    // The focus moves down and wraps from the mask back to the sword.
    for (const int focus : {OUTFIT_SHIELD, OUTFIT_MASK, OUTFIT_SWORD}) {
        Tap({CTLBIT_UP | CTLBIT_DOWN});
        EXPECT_EQ(focus, GetOutfitScreenWork().focus);
        EXPECT_EQ(1, Sounds(10)) << focus;
        TakeLog();
    }
}

TEST_F(OutfitScreen, ReopeningPlacesEachCursorOnTheWornPieceNotTheRefusedOne) {
    Open();
    // Piece 1 of the sword is not owned, so the cursor moves onto it while the sword stays worn as
    // 0.
    Tap({CTLBIT_RIGHT});
    ASSERT_EQ(1, Row(OUTFIT_SWORD).select);
    Tap({CTLBIT_START});
    Frames(kSlideFrames);
    ASSERT_EQ(OUTFITSCREEN_CLOSED, GetOutfitScreenResult());
    Open();
    // Reopening goes by the worn byte, not the last cursor, so the cursor is back at piece 0, x
    // 70.
    EXPECT_EQ(0, Row(OUTFIT_SWORD).select);
    EXPECT_EQ(70, Row(OUTFIT_SWORD).cursor->rec.x);
}

TEST_F(OutfitScreen, TheFocusedCursorBlinksEveryFourthFrame) {
    Open();
    std::vector<bool> shown;
    for (int frame = 0; frame < 8; ++frame) {
        Frames(1);
        shown.push_back(Shown(Row(OUTFIT_SWORD).cursor));
    }
    // After opening, the focused cursor shows for frames 1 to 3, is hidden for frames 4 to 7, and
    // shows again on frame 8.
    EXPECT_EQ((std::vector<bool>{true, true, true, false, false, false, false, true}), shown);
    EXPECT_TRUE(Shown(Row(OUTFIT_SHIELD).cursor)) << "only the focused row blinks";
}

// Where the moving coordinate stands after each frame of a slide.
struct OutfitSlideCase {
    const char* name;
    // The argument passed to CreateOutfitScreen when sliding in: 0 slides down from the top,
    // OUTFITSCREEN_FROM_RIGHT comes in from the right.
    int slide;
    std::uint32_t closeWith;  // 0: a slide in
    bool horizontal;
    // ox or oy after each frame; the size of the path is also the number of frames run.
    std::vector<int> path;
    int result;
};
class OutfitSlide : public OutfitScreen, public ::testing::WithParamInterface<OutfitSlideCase> {};

TEST_P(OutfitSlide, MovesTwentyAFrame) {
    const OutfitSlideCase& c = GetParam();
    if (c.closeWith != 0) {
        Open();
        Input({c.closeWith});
    } else {
        CreateOutfitScreen(c.slide);
    }
    std::vector<int> path;
    for (std::size_t frame = 0; frame < c.path.size(); ++frame) {
        // Closing with VIEW reports TO_ITEMS from the input on. Every other case reads OPEN until
        // its path has ended, so CLOSED appears only after the last frame.
        EXPECT_EQ(c.closeWith == CTLBIT_VIEW ? OUTFITSCREEN_TO_ITEMS : OUTFITSCREEN_OPEN, GetOutfitScreenResult());
        Frames(1);
        path.push_back(c.horizontal ? GetOutfitScreenWork().ox : GetOutfitScreenWork().oy);
        // Once the screen closes, the row's sprites may be gone. While the label exists, it
        // follows the offset at 30 across and 48 down.
        if (const Sprite2D* label = Row(OUTFIT_SWORD).label; label != nullptr) {
            EXPECT_EQ(path.back() + (c.horizontal ? 30 : 48), c.horizontal ? label->rec.x : label->rec.y);
        }
    }
    EXPECT_EQ(c.path, path);
    EXPECT_EQ(c.result, GetOutfitScreenResult());
    // A slide in leaves the screen task running, while a close ends it.
    EXPECT_EQ(c.closeWith == 0, P1::EnableTaskHandle(GetOutfitScreenTask()));
    if (c.closeWith == 0) {
        // One more frame is needed before the input task is running.
        Frames(1);
        EXPECT_TRUE(P1::EnableTaskHandle(GetOutfitScreenInputTask()));
    } else {
        EXPECT_EQ(nullptr, Row(OUTFIT_MASK).cursor);
    }
}

// Each slide moves 20 a frame and stops exactly at its end. Coming in from -236, twelve steps
// reach -16 and a last step of 16 lands on 0; from 235, the last step is 15. Going out, twelve
// steps reach 240 and a last step of 16 lands on 256.
INSTANTIATE_TEST_SUITE_P(
    Slides, OutfitSlide,
    ::testing::Values(
        OutfitSlideCase{"DownFromTheTop", 0, 0, false, {-236, -216, -196, -176, -156, -136, -116, -96, -76, -56, -36, -16, 0}, 0},
        OutfitSlideCase{"InFromTheRightOneShort", OUTFITSCREEN_FROM_RIGHT, 0, true, {235, 215, 195, 175, 155, 135, 115, 95, 75, 55, 35, 15, 0}, 0},
        OutfitSlideCase{"UpClosingWithThree", 0, CTLBIT_START, false, {-20, -40, -60, -80, -100, -120, -140, -160, -180, -200, -220, -240, -256}, OUTFITSCREEN_CLOSED},
        OutfitSlideCase{"RightClosingWithTwo", 0, CTLBIT_VIEW, true, {20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220, 240, 256}, OUTFITSCREEN_TO_ITEMS}),
    [](const ::testing::TestParamInfo<OutfitSlideCase>& info) { return std::string(info.param.name); });

}  // namespace
