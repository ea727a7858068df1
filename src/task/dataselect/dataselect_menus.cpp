// The data select's two menus and its confirmation panel with the panel's input task.
#include "common/report.h"
#include "orvcore.h"
#include "system/sound/sound_calls.h"
#include "task/dataselect/dataselect.h"
#include "task/screen_cursor.h"
#include "task/task_state.h"
#include "typesafeprocess/p_system/pools.h"

MainMenu cMainMenu;
DelFileMenu cDelFileMenu;
ConfirmPanel cConfirmPanel;

namespace {

// Each cursor draws at priority 22, one above the 21 given to the menu and panel quads it moves
// over.
constexpr int MENU_PRIORITY = 21;
constexpr int MENU_CURSOR_PRIORITY = 22;
constexpr int PANEL_TASK_PRIORITY = 4;
// Most quads get this attribute word; the main title, the note and the cursors are each given
// their own word instead.
constexpr std::uint32_t SHOWN_ATTRIBUTE = 0x6000000;
// The load colour tints the main menu's cursor and the load panel's cursor; the delete colour
// tints the delete menu's cursor and the delete panel's cursor, and SetUp switches the panel
// cursor between the two.
constexpr std::uint32_t LOAD_COLOUR = 0xFF0064FF;
constexpr std::uint32_t DELETE_COLOUR = 0xFFFF6400;
// Rows start at (56, 96) and step 16 down per row, the same formula PlaceCursor uses, so row 2 and
// a cursor on row 2 both sit at y = 128; play times share each row's y at x 130.
constexpr int ROW_X = 56;
constexpr int ROW_Y = 96;
constexpr int TIME_X = 130;
// The two panel choices sit at x 80 and 132 (80 + 52) on y 182, and the panel cursor only ever
// takes one of those two x values.
constexpr int CHOICE_X = 80;
constexpr int CHOICE_STEP = 52;
constexpr int CHOICE_Y = 182;

constexpr ImageRect MAIN_TITLE_IMAGE = {96, 64, 160, 16};
constexpr ImageRect NOTE_IMAGE = {96, 128, 144, 16};
constexpr ImageRect MENU_CURSOR_IMAGE = {0, 176, 125, 16};
constexpr ImageRect DELETE_TITLE_IMAGE = {96, 96, 160, 16};
constexpr ImageRect BACK_ROW_IMAGE = {48, 160, 48, 16};
constexpr ImageRect LOAD_TITLE_IMAGE = {96, 80, 160, 16};
constexpr ImageRect DELETE_PANEL_TITLE_IMAGE = {96, 112, 160, 16};
// Entry i is drawn at choice position i, so image 0 is the left choice, the one the input frame
// confirms with the "yes" sound.
constexpr ImageRect CHOICE_IMAGES[2] = {{0, 144, 48, 16}, {0, 160, 48, 16}};
constexpr ImageRect PANEL_CURSOR_IMAGE = {0, 176, 48, 16};

// A menu quad on the common texture with its own attribute word and colour.
Sprite2D* NewMenuSprite(int x, int y, const ImageRect& rect, int priority, std::uint32_t attribute,
                        std::uint32_t colour = 0xFFFFFF) {
    // The colour is written after creation, so the default 0xFFFFFF replaces whatever colour the
    // new sprite started with.
    Sprite2D* sprite = NewScreenSprite(x, y, STATUS_COMMON_TEXTURE, rect, priority, attribute);
    sprite->rec.colour = colour;
    return sprite;
}

// The image of file row r: (0, 64 + 16 r, 64, 16).
void RowImage(int r, std::int16_t (&rect)[4]) {
    // Each row's image sits 16 below the previous one: row 0 at 64, row 2 at 96. The panel's file
    // label uses the same image as the slot's menu row.
    rect[0] = 0;
    rect[1] = static_cast<std::int16_t>(64 + 16 * r);
    rect[2] = 64;
    rect[3] = 16;
}

// The task parameter is the panel pointer handed to CreateTask in ConfirmPanel::Build, so it is
// valid only while that panel lives.
ConfirmPanel& PanelOf(Handle self) { return *static_cast<ConfirmPanel*>(P1::GetTaskParam(self)); }

Param PanelIdleState(Handle self) {
    // Entering idle clears busy; LoadFrame and DeleteFrame poll busy and act on the panel's choice
    // only once it is 0 again.
    static const TaskStateCalls calls{[](Handle task) { PanelOf(task).busy = 0; }, nullptr, nullptr};
    return AnswerTaskState<P1>(self, calls);
}

void PanelInputFrame(Handle self) {
    ConfirmPanel& o = PanelOf(self);
    const SystemCore& core = GetSystemCore();
    // On attack with choice 0 the panel stays on screen for the caller to close; choice 1 hides it
    // here. Either way the task goes back to idle.
    if (core.IsTriggeredAttack()) {
        if (o.choice == 0) {
            PlaySe(DATASELECT_SOUND_YES, 0);
        } else {
            PlaySe(DATASELECT_SOUND_BACK, 0);
            o.Hide();
        }
        P1::ChangeTaskProcess(self, &PanelIdleState);
    } else if (core.IsTriggeredRun()) {
        PlaySe(DATASELECT_SOUND_BACK, 0);
        o.Hide();
        // Run cancels with choice 3, which is neither panel position; callers only test choice ==
        // 0, so a cancel reads as "no".
        o.choice = 3;
        P1::ChangeTaskProcess(self, &PanelIdleState);
    } else {
        // The cursor is repositioned only when MoveChoiceLeftRight reports a move, but it glows on
        // every frame without a confirm or cancel.
        if (MoveChoiceLeftRight(o.choice)) o.PlaceCursor();
        GlowCursor(o.cursor);
    }
}

Param PanelInputState(Handle self) {
    // Busy is 1 for the whole time the input state is current; PanelInputFrame runs each frame
    // until attack or run sends the task back to idle.
    static const TaskStateCalls calls{[](Handle task) { PanelOf(task).busy = 1; }, nullptr, &PanelInputFrame};
    return AnswerTaskState<P1>(self, calls);
}

}  // namespace

// ---- The file menus ----

void FileMenu::BuildTimes(const SlotPreview* previews) {
    // Slot s's play time goes on row s; previews must hold at least GAMEDATAFILE_NUM entries.
    for (int s = 0; s < GAMEDATAFILE_NUM; ++s) times[s].Create(previews[s].data, TIME_X, ROW_Y + 16 * s);
}

void FileMenu::Release() {
    ReleaseStatusSprite(title);
    for (Sprite2D*& row : rows) ReleaseStatusSprite(row);
    ReleaseStatusSprite(cursor);
    for (PlayTimeText& time : times) time.Release();
}

void FileMenu::Show() {
    ShowScreenSprite(title, true);
    // Only the first rowNum rows are touched, so the main and delete menus can share this code
    // with different row counts.
    for (int r = 0; r < rowNum; ++r) ShowScreenSprite(rows[r], true);
    ShowScreenSprite(cursor, true);
    for (PlayTimeText& time : times) ShowScreenSprite(time.text, 1);
}

void FileMenu::Hide() {
    ShowScreenSprite(title, false);
    for (int r = 0; r < rowNum; ++r) ShowScreenSprite(rows[r], false);
    ShowScreenSprite(cursor, false);
    for (PlayTimeText& time : times) ShowScreenSprite(time.text, 0);
}

// Only y moves; the cursor keeps the x it was built with, the rows' x.
void FileMenu::PlaceCursor() { cursor->rec.y = ROW_Y + 16 * s_nCursol; }

void FileMenu::UpdatePlayTimes(const SlotPreview* previews) {
    for (int s = 0; s < GAMEDATAFILE_NUM; ++s) times[s].Update(previews[s].data);
}

void MainMenu::Build(const SlotPreview* previews) {
    // Every build starts with the cursor on row 0, matching the cursor quad built at ROW_Y below.
    s_nCursol = 0;
    rowNum = DATASELECT_MAIN_ROWS;
    title = NewMenuSprite(32, 48, MAIN_TITLE_IMAGE, MENU_PRIORITY, 0x4010000);
    for (int r = 0; r < DATASELECT_MAIN_ROWS; ++r) {
        std::int16_t rect[4];
        RowImage(r, rect);
        rows[r] = NewMenuSprite(ROW_X, ROW_Y + 16 * r, rect, MENU_PRIORITY, SHOWN_ATTRIBUTE);
    }
    note = NewMenuSprite(120, 144, NOTE_IMAGE, MENU_PRIORITY, 0x4010000);
    cursor = NewMenuSprite(ROW_X, ROW_Y, MENU_CURSOR_IMAGE, MENU_CURSOR_PRIORITY, 0x4030000, LOAD_COLOUR);
    BuildTimes(previews);
    // The unqualified call resolves to MainMenu::Hide, so the note is hidden too; nothing shows
    // until a state shows the menu.
    Hide();
}

void MainMenu::Release() {
    FileMenu::Release();
    ReleaseStatusSprite(note);
}

void MainMenu::Hide() {
    FileMenu::Hide();
    ShowScreenSprite(note, false);
}

void DelFileMenu::Build(const SlotPreview* previews) {
    s_nCursol = 0;
    // The delete menu has one row per slot plus a back row at index GAMEDATAFILE_NUM;
    // DeleteMenuFrame treats any cursor at or past that index as "back".
    rowNum = DATASELECT_DELETE_ROWS;
    title = NewMenuSprite(32, 48, DELETE_TITLE_IMAGE, MENU_PRIORITY, SHOWN_ATTRIBUTE);
    for (int r = 0; r < GAMEDATAFILE_NUM; ++r) {
        std::int16_t rect[4];
        RowImage(r, rect);
        rows[r] = NewMenuSprite(ROW_X, ROW_Y + 16 * r, rect, MENU_PRIORITY, SHOWN_ATTRIBUTE);
    }
    // The back row uses the same 16-pixel step, one row below the last slot.
    rows[GAMEDATAFILE_NUM] = NewMenuSprite(ROW_X, ROW_Y + 16 * GAMEDATAFILE_NUM, BACK_ROW_IMAGE, MENU_PRIORITY,
                                           SHOWN_ATTRIBUTE);
    cursor = NewMenuSprite(ROW_X, ROW_Y, MENU_CURSOR_IMAGE, MENU_CURSOR_PRIORITY, 0x4010000, DELETE_COLOUR);
    BuildTimes(previews);
    Hide();
}

// ---- The confirmation panel ----

void ConfirmPanel::Build(const SlotPreview& preview) {
    std::int16_t rect[4];
    // Row 0's image is only a starting label; SetUp replaces it with the chosen slot's row image.
    RowImage(0, rect);
    title = NewMenuSprite(32, 48, LOAD_TITLE_IMAGE, MENU_PRIORITY, SHOWN_ATTRIBUTE);
    fileLabel = NewMenuSprite(64, 80, rect, MENU_PRIORITY, SHOWN_ATTRIBUTE);
    time.Create(preview.data, 136, 80);
    for (int i = 0; i < 2; ++i)
        choices[i] = NewMenuSprite(CHOICE_X + CHOICE_STEP * i, CHOICE_Y, CHOICE_IMAGES[i], MENU_PRIORITY, SHOWN_ATTRIBUTE);
    cursor = NewMenuSprite(CHOICE_X, CHOICE_Y, PANEL_CURSOR_IMAGE, MENU_CURSOR_PRIORITY, 0x4010000, LOAD_COLOUR);
    choice = 0;
    busy = 0;
    Hide();
    // The task is created last, in the idle state, with this panel as its parameter; the panel
    // must outlive the task.
    hTask = P1::CreateTask(&PanelIdleState, PANEL_TASK_PRIORITY, this);
}

void ConfirmPanel::Release() {
    // The task is killed before the sprites are released, so no input frame can reach a released
    // cursor.
    P1::KillTask(hTask);
    hTask = Handle();
    ReleaseStatusSprite(title);
    ReleaseStatusSprite(fileLabel);
    time.Release();
    for (Sprite2D*& c : choices) ReleaseStatusSprite(c);
    ReleaseStatusSprite(cursor);
}

// The slot number must be 0, 1 or 2. The panel is redrawn for the slot and kind, with choice back
// on the left and busy cleared. It neither shows the panel nor starts input; OpenPanel does both
// afterwards.
void ConfirmPanel::SetUp(PanelKind kind, int nFileNo, const GameData& game) {
    VM_VERIFY(nFileNo<3);
    VM_VERIFY(0<=nFileNo);
    std::int16_t rect[4];
    RowImage(nFileNo, rect);
    SetSpriteImage(fileLabel, STATUS_COMMON_TEXTURE, rect);
    SetSpriteImage(title, STATUS_COMMON_TEXTURE, kind == PanelKind::Load ? LOAD_TITLE_IMAGE : DELETE_PANEL_TITLE_IMAGE);
    time.Update(game);
    cursor->rec.colour = kind == PanelKind::Load ? LOAD_COLOUR : DELETE_COLOUR;
    choice = 0;
    busy = 0;
    PlaceCursor();
}

void ConfirmPanel::Show() {
    ShowScreenSprite(title, true);
    ShowScreenSprite(fileLabel, true);
    ShowScreenSprite(time.text, 1);
    for (Sprite2D* c : choices) ShowScreenSprite(c, true);
    ShowScreenSprite(cursor, true);
}

void ConfirmPanel::Hide() {
    ShowScreenSprite(title, false);
    ShowScreenSprite(fileLabel, false);
    ShowScreenSprite(time.text, 0);
    for (Sprite2D* c : choices) ShowScreenSprite(c, false);
    ShowScreenSprite(cursor, false);
}

void ConfirmPanel::StartInput() { P1::ChangeTaskProcess(hTask, &PanelInputState); }

// Choice 0 puts the cursor at x 80 and choice 1 at x 132.
void ConfirmPanel::PlaceCursor() { cursor->rec.x = CHOICE_X + CHOICE_STEP * choice; }
