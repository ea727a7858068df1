/*
 * Shows the item page: an item grid, a key-item row and an options label, all drawn from one
 * origin. CreateItemScreen finds the GAMEDATA task, keeps its game data, builds the sprites and
 * starts the page task, either sliding in or directly in its main state. The main state's entry
 * starts a second task, the focus task, which moves between grid, key row and options, and sends
 * item-select requests. The page task handles the screens and view buttons and the chosen options,
 * sliding out where needed. Close sets the polled result, releases the sprites and clears g_pGame,
 * which DestroyItemScreen checks.
 */
#include "task/game/task_itemgamen.h"

#include "common/report.h"
#include "orvcore.h"
#include "orvservice.h"
#include "system/control/control_ids.h"
#include "system/sound/sound_calls.h"
#include "task/game/item_sheet.h"
#include "task/screen_cursor.h"
#include "task/task_state.h"
#include "typesafeprocess/p_system/gamedata_messages.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

// The page's sprites must take under half of the P1 sprite pool.
static_assert(ITEMSCREEN_SPRITE_NUM < PoolConfig1::SPRITE_NUM / 2, "the page and the screens around it fit the P1 sprites");

constexpr ImageRect GRID_LABEL = {208, 192, 48, 16};
constexpr ImageRect KEY_LABEL = {208, 208, 48, 16};
constexpr ImageRect OPTIONS_LABEL = {160, 160, 64, 16};
constexpr ImageRect OPTIONS_HIGHLIGHT = {192, 176, 64, 16};
constexpr int KEY_ICON_V = 128;
constexpr int NAME_X = 100, NAME_Y = 232;
constexpr int GRID_X = 32, GRID_Y = 48;
constexpr int KEY_ROW_Y = 196;
constexpr int OPTIONS_X = 192, OPTIONS_Y = 232;
constexpr int PAGE_PARKED = 255;  // the origin while the page is being built
// The key row spans the whole 256-unit width: its cells let the clear margin of their picture
// through, so that the row stands off the window's edges (the grid's cells draw it black).
constexpr std::uint32_t KEY_CELL_ATTRIBUTE = ITEM_SHEET_CELL_ATTRIBUTE | ATR_ENABLE_TEXTUREALPHA;

// The item buttons, slots 0, 1 and 2.
constexpr int kItemButtons[SELECT_ITEM_NUM] = {CTLID_X, CTLID_Y, CTLID_Z};

// The 32 names are indexed by item number; GetItemName checks the range.
const wchar_t* const kItemNames[ITEMSCREEN_NAME_NUM] = {
    L"お城の鍵", L"指輪", L"軍手", L"手紙",
    L"アイテム04", L"アイテム05", L"アイテム06", L"アイテム07",
    L"ロープ", L"アイテム09", L"真実の鏡", L"アイテム11",
    L"爆弾", L"青色のペンキ", L"アイテム14", L"たいまつ",
    L"望遠鏡", L"アイテム17", L"アイテム18", L"アイテム19",
    L"パンドラの箱", L"空きびん", L"空きびん", L"空きびん",
    L"不思議なキノコ", L"塔の許可証", L"写真", L"錆びた鍵",
    L"宝石(赤）", L"宝石(緑）", L"宝石(青）", L"大きな財布",
};

ItemScreenWork g_work;
const GameData* g_pGame = nullptr;
Handle g_hGameData;
std::int32_t g_result = ITEMSCREEN_OPEN;
Handle g_hTask;
Handle g_hInput;

// An item is owned when its bit in the game data's item set is on. This needs g_pGame, which is
// set only between CreateItemScreen and Close.
bool Owned(int item) { return g_pGame->status.item.Test(static_cast<std::size_t>(item)); }
// Items are numbered row by row: row r, column c is item ITEMGRID_COLUMNS · r + c.
int GridItem() { return ITEMGRID_COLUMNS * g_work.row + g_work.column; }

// Every sprite is placed from the origin ox, oy, so a slide changes only the origin and calls this
// again. Icon and cell n go to column n mod ITEMGRID_COLUMNS and row n / ITEMGRID_COLUMNS. Both
// name texts share x 100, y 232, and each focus state's exit hides its own name.
void Place() {
    const int ox = g_work.ox, oy = g_work.oy;
    PlacePageSprite(g_work.gridLabel, ox + 16, oy + 32);
    for (int n = 0; n < ITEM_NUM; ++n) {
        const int x = ox + GRID_X + ITEM_SHEET_CELL * (n % ITEMGRID_COLUMNS);
        const int y = oy + GRID_Y + ITEM_SHEET_CELL * (n / ITEMGRID_COLUMNS);
        PlacePageSprite(g_work.icons[n], x, y);
        PlacePageSprite(g_work.cells[n], x, y);
    }
    PlacePageSprite(g_work.gridCursor, ox + GRID_X + ITEM_SHEET_CELL * g_work.column,
                    oy + GRID_Y + ITEM_SHEET_CELL * g_work.row);
    PlacePageSprite(g_work.gridName, ox + NAME_X, oy + NAME_Y);
    PlacePageSprite(g_work.keyLabel, ox + 8, oy + 180);
    for (int i = 0; i < KEYITEM_NUM; ++i) {
        // Key item i sits ITEM_SHEET_CELL · i from the page's left edge at y 196, without the
        // grid's margin.
        PlacePageSprite(g_work.keyIcons[i], ox + ITEM_SHEET_CELL * i, oy + KEY_ROW_Y);
        PlacePageSprite(g_work.keyCells[i], ox + ITEM_SHEET_CELL * i, oy + KEY_ROW_Y);
    }
    PlacePageSprite(g_work.keyCursor, ox + ITEM_SHEET_CELL * g_work.keyIndex, oy + KEY_ROW_Y);
    PlacePageSprite(g_work.keyName, ox + NAME_X, oy + NAME_Y);
    PlacePageSprite(g_work.optionsLabel, ox + OPTIONS_X, oy + OPTIONS_Y);
    PlacePageSprite(g_work.optionsHighlight, ox + OPTIONS_X, oy + OPTIONS_Y);
}

// The name text shows the item's name while the item is owned.
void ShowName(TextSprite* text, int item) {
    // The text is set even for an item that is not owned; it is only hidden.
    text->rec.text = kItemNames[item];
    ShowScreenSprite(text, Owned(item));
}
void UpdateGridName() { ShowName(g_work.gridName, GridItem()); }
void UpdateKeyName() { ShowName(g_work.keyName, KEYITEM_FIRST + g_work.keyIndex); }

void Build() {
    BuildItemIconTable();
    g_work.gridLabel = NewItemSheetSprite(GRID_LABEL, ITEM_SHEET_ICON_PRIORITY);
    for (int n = 0; n < ITEM_NUM; ++n) {
        // Each grid icon's picture comes from GetItemIcon for the current game data. The key-item
        // icons are cut from the sheet row at v 128, with key item i at u = ITEM_SHEET_CELL · i.
        const SpriteImageRec image = GetItemIcon(n, *g_pGame);
        const ImageRect rect = {image.x, image.y, image.width, image.height};
        g_work.icons[n] = NewItemSheetSprite(rect, ITEM_SHEET_ICON_PRIORITY);
        g_work.cells[n] = NewItemSheetCell();
    }
    g_work.gridCursor = NewItemSheetCursor();
    g_work.gridName = NewItemSheetText();
    g_work.keyLabel = NewItemSheetSprite(KEY_LABEL, ITEM_SHEET_ICON_PRIORITY);
    for (int i = 0; i < KEYITEM_NUM; ++i) {
        const ImageRect rect = {static_cast<std::int16_t>(ITEM_SHEET_CELL * i), KEY_ICON_V, ITEM_SHEET_CELL,
                                ITEM_SHEET_CELL};
        g_work.keyIcons[i] = NewItemSheetSprite(rect, ITEM_SHEET_ICON_PRIORITY);
        g_work.keyCells[i] = NewItemSheetCell();
        g_work.keyCells[i]->rec.attribute = KEY_CELL_ATTRIBUTE;
    }
    g_work.keyCursor = NewItemSheetCursor();
    g_work.keyName = NewItemSheetText();
    g_work.optionsLabel = NewItemSheetSprite(OPTIONS_LABEL, ITEM_SHEET_ICON_PRIORITY);
    g_work.optionsHighlight = NewItemSheetSprite(OPTIONS_HIGHLIGHT, ITEM_SHEET_CURSOR_PRIORITY);
    g_work.optionsHighlight->rec.colour = ITEM_SHEET_CURSOR_COLOUR;

    // At the start, the labels, the grid cursor and name, the owned icons and the options label
    // are shown. The key cursor, the key name and the options highlight stay hidden until their
    // part takes the focus.
    ShowScreenSprite(g_work.gridLabel, true);
    ShowScreenSprite(g_work.gridName, true);
    for (int n = 0; n < ITEM_NUM; ++n) ShowScreenSprite(g_work.icons[n], Owned(n));
    ShowScreenSprite(g_work.gridCursor, true);
    UpdateGridName();
    ShowScreenSprite(g_work.keyLabel, true);
    for (int i = 0; i < KEYITEM_NUM; ++i) ShowScreenSprite(g_work.keyIcons[i], Owned(KEYITEM_FIRST + i));
    ShowScreenSprite(g_work.keyCursor, false);
    ShowScreenSprite(g_work.keyName, false);
    ShowScreenSprite(g_work.optionsLabel, true);
    ShowScreenSprite(g_work.optionsHighlight, false);
}

// The result is set first; clearing g_pGame at the end marks the page as released for
// DestroyItemScreen.
void Close(int r) {
    g_result = r;
    ReleaseStatusSprite(g_work.gridLabel);
    for (Sprite2D*& sprite : g_work.icons) ReleaseStatusSprite(sprite);
    for (Sprite2D*& sprite : g_work.cells) ReleaseStatusSprite(sprite);
    ReleaseStatusSprite(g_work.gridCursor);
    ReleaseStatusSprite(g_work.gridName);
    ReleaseStatusSprite(g_work.keyLabel);
    for (Sprite2D*& sprite : g_work.keyIcons) ReleaseStatusSprite(sprite);
    for (Sprite2D*& sprite : g_work.keyCells) ReleaseStatusSprite(sprite);
    ReleaseStatusSprite(g_work.keyCursor);
    ReleaseStatusSprite(g_work.keyName);
    ReleaseStatusSprite(g_work.optionsLabel);
    ReleaseStatusSprite(g_work.optionsHighlight);
    g_pGame = nullptr;
}

// ---- The focus task ----

Param GridState(Handle self);
Param KeyRowState(Handle self);
Param OptionsState(Handle self);

void FocusTo(Handle self, TaskProc state, int focus) {
    g_work.focus = focus;
    P1::ChangeTaskProcess(self, state);
}

// The moved cursor: sound 10, shown, its blink restarted, placed.
void CursorMoved(int focus, Sprite2D* cursor) {
    PlaySe(PAGE_SOUND_MOVE, 0);
    ShowScreenSprite(cursor, true);
    // Zeroing this part's blink count while the cursor is shown restarts its blink from visible.
    g_work.blink[focus] = 0;
    Place();
}

void GridFrame(Handle self) {
    const SystemCore& core = GetSystemCore();
    BlinkPageSprite(g_work.blink[ITEMFOCUS_GRID], g_work.gridCursor);
    if (core.IsTriggeredUp()) {
        // Up from the top row leaves the grid for the options, and down from the bottom row leaves
        // it for the key row. Left and right wrap within the columns.
        if (g_work.row == 0) {
            PlaySe(PAGE_SOUND_MOVE, 0);
            FocusTo(self, &OptionsState, ITEMFOCUS_OPTIONS);
            return;
        }
        --g_work.row;
        CursorMoved(ITEMFOCUS_GRID, g_work.gridCursor);
        UpdateGridName();
    } else if (core.IsTriggeredDown()) {
        if (g_work.row == ITEMGRID_ROWS - 1) {
            PlaySe(PAGE_SOUND_MOVE, 0);
            FocusTo(self, &KeyRowState, ITEMFOCUS_KEYROW);
            return;
        }
        ++g_work.row;
        CursorMoved(ITEMFOCUS_GRID, g_work.gridCursor);
        UpdateGridName();
    } else if (core.IsTriggeredLeft() || core.IsTriggeredRight()) {
        g_work.column = WrapIndex(g_work.column + (core.IsTriggeredRight() ? 1 : -1), ITEMGRID_COLUMNS);
        CursorMoved(ITEMFOCUS_GRID, g_work.gridCursor);
        UpdateGridName();
    }
    // The first of X, Y, Z whose bit is pressed asks the game data to put the grid item in that
    // slot. The chosen sound plays only when the reply is 1, and at most one slot is asked per
    // frame.
    for (int slot = 0; slot < SELECT_ITEM_NUM; ++slot) {
        if ((core.controlSystem.pressed & ControlBit(kItemButtons[slot])) == 0) continue;
        const SelectItemParam request{slot, GridItem()};
        if (MsgSelectItem.Send(g_hGameData, &request, Handle()) == 1) PlaySe(PAGE_SOUND_CHOSEN, 0);
        break;
    }
}

Param GridState(Handle self) {
    static const TaskStateCalls state{
        [](Handle) {
            ShowScreenSprite(g_work.gridCursor, true);
            UpdateGridName();
        },
        [](Handle) {
            ShowScreenSprite(g_work.gridCursor, false);
            ShowScreenSprite(g_work.gridName, false);
        },
        &GridFrame,
    };
    return AnswerTaskState<P1>(self, state);
}

void KeyRowFrame(Handle self) {
    const SystemCore& core = GetSystemCore();
    BlinkPageSprite(g_work.blink[ITEMFOCUS_KEYROW], g_work.keyCursor);
    // Down goes on to the options and up back to the grid, so the three parts form a loop: grid,
    // key row, options.
    if (core.IsTriggeredDown()) {
        FocusTo(self, &OptionsState, ITEMFOCUS_OPTIONS);
    } else if (core.IsTriggeredUp()) {
        FocusTo(self, &GridState, ITEMFOCUS_GRID);
    } else if (core.IsTriggeredLeft() || core.IsTriggeredRight()) {
        g_work.keyIndex = WrapIndex(g_work.keyIndex + (core.IsTriggeredRight() ? 1 : -1), KEYITEM_NUM);
        CursorMoved(ITEMFOCUS_KEYROW, g_work.keyCursor);
        UpdateKeyName();
    }
}

Param KeyRowState(Handle self) {
    static const TaskStateCalls state{
        [](Handle) {
            ShowScreenSprite(g_work.keyCursor, true);
            UpdateKeyName();
        },
        [](Handle) {
            ShowScreenSprite(g_work.keyCursor, false);
            ShowScreenSprite(g_work.keyName, false);
        },
        &KeyRowFrame,
    };
    return AnswerTaskState<P1>(self, state);
}

void OptionsFrame(Handle self) {
    const SystemCore& core = GetSystemCore();
    BlinkPageSprite(g_work.blink[ITEMFOCUS_OPTIONS], g_work.optionsHighlight);
    if (core.IsTriggeredUp()) {
        FocusTo(self, &KeyRowState, ITEMFOCUS_KEYROW);
    } else if (core.IsTriggeredDown()) {
        FocusTo(self, &GridState, ITEMFOCUS_GRID);
    } else if (core.IsTriggeredAttack()) {
        PlaySe(PAGE_SOUND_CHOSEN, 0);
        g_result = ITEMSCREEN_OPTIONS;
    }
}

Param OptionsState(Handle self) {
    static const TaskStateCalls state{
        [](Handle) { ShowScreenSprite(g_work.optionsHighlight, true); },
        [](Handle) { ShowScreenSprite(g_work.optionsHighlight, false); },
        &OptionsFrame,
    };
    return AnswerTaskState<P1>(self, state);
}

// ---- The page task ----

Param MainState(Handle self);
Param SlideUpState(Handle self);
Param SlideLeftState(Handle self);

void MainFrame(Handle self) {
    const SystemCore& core = GetSystemCore();
    // The screens button slides the page up and closes it with ITEMSCREEN_CLOSED. The view button
    // sets ITEMSCREEN_TO_OUTFIT at once, before the slide left, which closes with the same result.
    if (core.IsTriggeredScreens()) {
        PlaySe(PAGE_SOUND_OPEN_CLOSE, 0);
        P1::ChangeTaskProcess(self, &SlideUpState);
    } else if (core.IsTriggeredView()) {
        g_result = ITEMSCREEN_TO_OUTFIT;
        PlaySe(PAGE_SOUND_OPEN_CLOSE, 0);
        P1::ChangeTaskProcess(self, &SlideLeftState);
    } else if (g_result == ITEMSCREEN_OPTIONS) {
        // The game run has read the one-frame result and opened the options.
        P1::KillTask(self);
        Close(ITEMSCREEN_TO_OUTFIT);
    }
}

Param MainState(Handle self) {
    static const TaskStateCalls state{
        [](Handle) {
            g_work.focus = ITEMFOCUS_GRID;
            // The focus task lives only while the main state runs. It is made on entry with the
            // focus on the grid and killed on exit, so no cursor moves during a slide.
            g_hInput = P1::CreateTask(&GridState, ITEMSCREEN_TASK_PRIORITY, nullptr);
        },
        [](Handle) {
            P1::KillTask(g_hInput);
            g_hInput = Handle();
        },
        &MainFrame,
    };
    return AnswerTaskState<P1>(self, state);
}

// The slides in: the moving coordinate grows by 20 a frame up to 0, then the main state; the
// slides out: it falls by 20 a frame down to -256, where the task ends itself.
Param SlideFromLeftState(Handle self) {
    static const TaskStateCalls state{
        [](Handle) {
            // Sliding in from the left starts with the page a whole span to the left, while
            // SlideDownState starts it a span above.
            g_work.ox = -PAGE_SLIDE_SPAN;
            g_work.oy = 0;
        },
        nullptr,
        [](Handle task) { SlidePageFrame(task, g_work.ox, 0, &Place, &MainState); },
    };
    return AnswerTaskState<P1>(self, state);
}

Param SlideDownState(Handle self) {
    static const TaskStateCalls state{
        [](Handle) {
            g_work.ox = 0;
            g_work.oy = -PAGE_SLIDE_SPAN;
        },
        nullptr,
        [](Handle task) { SlidePageFrame(task, g_work.oy, 0, &Place, &MainState); },
    };
    return AnswerTaskState<P1>(self, state);
}

Param SlideUpState(Handle self) {
    static const TaskStateCalls state{
        nullptr,
        [](Handle) { Close(ITEMSCREEN_CLOSED); },
        [](Handle task) { SlidePageFrame(task, g_work.oy, -PAGE_SLIDE_SPAN, &Place, nullptr); },
    };
    return AnswerTaskState<P1>(self, state);
}

Param SlideLeftState(Handle self) {
    static const TaskStateCalls state{
        nullptr,
        [](Handle) { Close(ITEMSCREEN_TO_OUTFIT); },
        [](Handle task) { SlidePageFrame(task, g_work.ox, -PAGE_SLIDE_SPAN, &Place, nullptr); },
    };
    return AnswerTaskState<P1>(self, state);
}

}  // namespace

Handle CreateItemScreen(int slide) {
    // The GAMEDATA task is looked up and its game data pointer kept, for the ownership tests and
    // the item-select messages while the page is open.
    g_hGameData = gServiceP0.FindTask("GAMEDATA", true);
    g_pGame = MsgGetGameData.Send(g_hGameData, Handle());
    g_result = ITEMSCREEN_OPEN;
    PlaySe(PAGE_SOUND_OPEN_CLOSE, 0);
    g_hInput = Handle();
    g_work = ItemScreenWork();
    Build();
    // The built sprites are first placed from the parked origin 255, 255; the start state then
    // sets the real origin.
    g_work.ox = PAGE_PARKED;
    g_work.oy = PAGE_PARKED;
    Place();
    TaskProc start = &SlideDownState;
    // ITEMSCREEN_AT_ONCE places the page at 0, 0 and starts in the main state.
    // ITEMSCREEN_FROM_LEFT slides in from the left, and any other value slides down from above.
    if (slide == ITEMSCREEN_AT_ONCE) {
        g_work.ox = 0;
        g_work.oy = 0;
        Place();
        start = &MainState;
    } else if (slide == ITEMSCREEN_FROM_LEFT) {
        start = &SlideFromLeftState;
    }
    g_hTask = P1::CreateTask(start, ITEMSCREEN_TASK_PRIORITY, nullptr);
    return g_hTask;
}

int GetItemScreenResult() { return g_result; }

void DestroyItemScreen() {
    // Both tasks end first. Close runs only when the page has not already closed, which the
    // cleared g_pGame shows.
    EndPageTasks(g_hTask, g_hInput);
    if (g_pGame != nullptr) Close(ITEMSCREEN_CLOSED);
}

const wchar_t* GetItemName(int item) {
    VM_VERIFY(0 <= item && item < ITEMSCREEN_NAME_NUM);
    return kItemNames[item];
}

const ItemScreenWork& GetItemScreenWork() { return g_work; }
Handle GetItemScreenTask() { return g_hTask; }
Handle GetItemScreenInputTask() { return g_hInput; }
