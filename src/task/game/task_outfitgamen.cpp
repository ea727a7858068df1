/*
 * Builds and runs the equipment page: three rows of sprites are made from the game data's sword,
 * shield and mask records, then a page task slides the page in, waits in its main state and slides
 * it out. The main state creates a second, focus task whose process is one of three row states,
 * switched as the focus moves; left or right in a row changes its selection and at once sends that
 * kind's equip message to "GAMEDATA". All of this shares the file's globals, and
 * `CreateOutfitScreen` must run first because building a row reads `g_pGame`. `Close` frees the
 * sprites and nulls `g_pGame`, which marks the page as no longer open.
 */
#include "task/game/task_outfitgamen.h"

#include "common/report.h"
#include "orvcore.h"
#include "orvservice.h"
#include "system/sound/sound_calls.h"
#include "task/game/item_sheet.h"
#include "task/screen_cursor.h"
#include "task/task_state.h"
#include "typesafeprocess/p_system/gamedata_messages.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

// The page takes 3 × (4 + 2 × 5) = 42 sprites, which must stay under half of P1's sprite pool.
static_assert(OUTFITSCREEN_SPRITE_NUM < PoolConfig1::SPRITE_NUM / 2, "the page and the screens around it fit the P1 sprites");

// Where the none place's cell and its own cursor picture sit on the item sheet texture.
constexpr ImageRect NONE_CELL = {192, 96, 24, 32};
constexpr ImageRect NONE_CURSOR = {216, 96, 24, 32};
// Pixels left of a row's origin.
constexpr int NONE_OFFSET = 24;   // the none place left of piece 0
// The label sits 40 pixels left of and 16 above the row's origin; the name sits 8 pixels right of
// it at the label's height.
constexpr int LABEL_OFFSET_X = 40, LABEL_OFFSET_Y = 16;
constexpr int NAME_OFFSET_X = 8;

// One kind's fixed layout: the row's origin, its label picture, the v coordinate of its icon strip
// on the sheet, its five names and the message that equips a piece of it.
struct OutfitKindDef {
    int x, y;
    ImageRect label;
    int iconV;
    const wchar_t* names[OUTFIT_NUM];
    TypedMessage<std::int8_t, int>* equip;
};

// Indexed by `OutfitKind`, so the order must stay sword, shield, mask; the rows stand 48 pixels
// apart.
const OutfitKindDef kKinds[OUTFIT_ROW_NUM] = {
    {70, 64, {160, 192, 48, 16}, 160,
     {L"ショートソード", L"ロングソード", L"ソード2", L"ドラゴンキラー", L"ソード4"}, &MsgEquipSword},
    {70, 112, {160, 208, 48, 16}, 192,
     {L"木の盾", L"鉄の盾", L"ガラスの盾", L"シルバーシールド", L"ゴールドシールド"}, &MsgEquipShield},
    {70, 160, {160, 176, 32, 16}, 224,
     {L"ピエロのお面", L"幸せのお面", L"首長族のお面", L"巨人のお面", L"ゴールドナイトのお面"}, &MsgEquipMask},
};
constexpr const wchar_t* NONE_NAME = L"なし";

// The page's shared state; `g_pGame` is non-null only between `CreateOutfitScreen` and `Close`.
OutfitScreenWork g_work;
GameData* g_pGame = nullptr;
Handle g_hGameData;
std::int32_t g_result = OUTFITSCREEN_OPEN;
Handle g_hTask;
// The focus task, alive only while `MainState` is current.
Handle g_hInput;

// Any kind other than sword or shield gives the mask record.
OutfitSlot& KindRecord(int kind) {
    GameStatus& status = g_pGame->status;
    return kind == OUTFIT_SWORD ? status.sword : (kind == OUTFIT_SHIELD ? status.shield : status.mask);
}

// Places every sprite of a row relative to the page offset (ox, oy). For example, with ox 0 and
// the row's x at 70, piece 2's icon, cell and the cursor on it land at 70 + 2 × `ITEM_SHEET_CELL`,
// and the none place at 70 − 24 = 46.
void PlaceRow(const OutfitRow& row) {
    const int x = g_work.ox + row.x, y = g_work.oy + row.y;
    PlacePageSprite(row.label, x - LABEL_OFFSET_X, y - LABEL_OFFSET_Y);
    PlacePageSprite(row.name, x + NAME_OFFSET_X, y - LABEL_OFFSET_Y);
    for (int i = 0; i < OUTFIT_NUM; ++i) {
        PlacePageSprite(row.icons[i], x + ITEM_SHEET_CELL * i, y);
        PlacePageSprite(row.cells[i], x + ITEM_SHEET_CELL * i, y);
    }
    PlacePageSprite(row.noneCell, x - NONE_OFFSET, y);
    if (row.select == OUTFIT_SELECT_NONE)
        PlacePageSprite(row.cursor, x - NONE_OFFSET, y);
    else
        PlacePageSprite(row.cursor, x + ITEM_SHEET_CELL * row.select, y);
}

// Used as the per-frame placement callback while the page slides.
void Place() {
    for (const OutfitRow& row : g_work.rows) PlaceRow(row);
}

// The name of the selection (none: "なし", shown; a piece: shown while owned) and the cursor's
// picture for it.
void UpdateName(OutfitRow& row) {
    if (row.select == OUTFIT_SELECT_NONE) {
        row.name->rec.text = NONE_NAME;
        ShowScreenSprite(row.name, true);
        SetSpriteImage(row.cursor, ITEM_SHEET_TEXTURE, NONE_CURSOR);
        return;
    }
    row.name->rec.text = row.names[row.select];
    // The cursor may stand on a piece that is not owned; its name is then hidden.
    ShowScreenSprite(row.name, row.outfit->owned.Test(static_cast<std::size_t>(row.select)));
    SetSpriteImage(row.cursor, ITEM_SHEET_TEXTURE, ITEM_SHEET_CURSOR);
}

// Starts from a blank row, binds it to the kind's status record and selects the piece worn now.
void BuildRow(int kind) {
    const OutfitKindDef& def = kKinds[kind];
    OutfitRow& row = g_work.rows[kind];
    row = OutfitRow();
    row.outfit = &KindRecord(kind);
    const std::uint8_t worn = row.outfit->equip;
    // The worn byte must be a piece index or the none value; anything else stops.
    if (!(worn < OUTFIT_NUM || worn == OUTFIT_SELECT_NONE))
        VM_STOP("pOutfitd->u8Select < OUTFIT_FLAG_MAX || NULL_SELECT==pOutfitd->u8Select");
    row.x = def.x;
    row.y = def.y;
    row.select = worn;
    row.names = def.names;
    row.labelImage = def.label;
    row.label = NewItemSheetSprite(def.label, ITEM_SHEET_ICON_PRIORITY);
    row.name = NewItemSheetText();
    row.cursor = NewItemSheetCursor();
    for (int i = 0; i < OUTFIT_NUM; ++i) {
        // A kind's icons lie in one strip at v = `iconV`, piece i at u = `ITEM_SHEET_CELL` × i.
        const ImageRect icon = {static_cast<std::int16_t>(ITEM_SHEET_CELL * i), static_cast<std::int16_t>(def.iconV),
                                ITEM_SHEET_CELL, ITEM_SHEET_CELL};
        row.icons[i] = NewItemSheetSprite(icon, ITEM_SHEET_ICON_PRIORITY);
        row.cells[i] = NewItemSheetCell();
    }
    row.noneCell = NewScreenSprite(0, 0, ITEM_SHEET_TEXTURE, NONE_CELL, ITEM_SHEET_CELL_PRIORITY,
                                   ITEM_SHEET_CELL_ATTRIBUTE);
    PlaceRow(row);
    ShowScreenSprite(row.label, true);
    ShowScreenSprite(row.name, true);
    // Only the icons of owned pieces are shown.
    for (int i = 0; i < OUTFIT_NUM; ++i) ShowScreenSprite(row.icons[i], row.outfit->owned.Test(static_cast<std::size_t>(i)));
    ShowScreenSprite(row.cursor, true);
    // Sets the name text and the cursor picture, which differs for the none place.
    UpdateName(row);
}

// Does not end any task: it runs when a slide-out state is left, and also from
// `DestroyOutfitScreen`. Nulling `g_pGame` lets `DestroyOutfitScreen` tell that the page is
// already closed.
void Close(int r) {
    g_result = r;
    for (OutfitRow& row : g_work.rows) {
        ReleaseStatusSprite(row.label);
        ReleaseStatusSprite(row.name);
        ReleaseStatusSprite(row.cursor);
        for (Sprite2D*& sprite : row.icons) ReleaseStatusSprite(sprite);
        for (Sprite2D*& sprite : row.cells) ReleaseStatusSprite(sprite);
        ReleaseStatusSprite(row.noneCell);
        row.outfit = nullptr;
    }
    g_pGame = nullptr;
}

// ---- The focus task: one state per row, each the same ----

// The cycle none, 0, 1, 2, 3, 4, none; right forwards.
std::int32_t NextSelection(std::int32_t select, bool forwards) {
    // Maps the selection to places 0 .. 5 and steps round them. For example, piece 4 forwards
    // gives place 5 + 1 = 6, which wraps to 0, so the result is none; none backwards gives −1,
    // which wraps to place 5, so the result is piece 4.
    const int place = select == OUTFIT_SELECT_NONE ? 0 : select + 1;  // none is place 0
    const int next = WrapIndex(place + (forwards ? 1 : -1), OUTFIT_NUM + 1);
    return next == 0 ? OUTFIT_SELECT_NONE : next - 1;
}

// Declared ahead because `RowFrame` switches states and the table of row states comes after the
// template.
TaskProc RowStateOf(int kind);

// When up and down both trigger, down wins; it moves the focus by switching this task's process to
// the other row's state and wraps over the three rows.
void RowFrame(Handle self, int kind) {
    const SystemCore& core = GetSystemCore();
    OutfitRow& row = g_work.rows[kind];
    BlinkPageSprite(row.blink, row.cursor);
    if (core.IsTriggeredUp() || core.IsTriggeredDown()) {
        PlaySe(PAGE_SOUND_MOVE, 0);
        const int next = WrapIndex(kind + (core.IsTriggeredDown() ? 1 : -1), OUTFIT_ROW_NUM);
        g_work.focus = next;
        P1::ChangeTaskProcess(self, RowStateOf(next));
        return;
    }
    // When left and right both trigger, right wins.
    if (!core.IsTriggeredLeft() && !core.IsTriggeredRight()) return;
    row.select = NextSelection(row.select, core.IsTriggeredRight() != 0);
    PlaySe(PAGE_SOUND_MOVE, 0);
    ShowScreenSprite(row.cursor, true);
    row.blink = 0;
    UpdateName(row);
    PlaceRow(row);
    // None is sent as −1; a piece is sent as its index.
    const std::int8_t piece = row.select == OUTFIT_SELECT_NONE ? -1 : static_cast<std::int8_t>(row.select);
    // The reply picks the second sound: 1 means the piece was equipped; any other reply plays the
    // open and close sound.
    const int equipped = kKinds[kind].equip->Send(g_hGameData, piece, Handle());
    PlaySe(equipped == 1 ? PAGE_SOUND_CHOSEN : PAGE_SOUND_OPEN_CLOSE, 0);
}

// One state per kind, so each kind has its own static calls. On entry the cursor is shown steady
// and the name refreshed; on leaving, the cursor is left shown, so a row that loses the focus does
// not keep it blinked off.
template <int Kind>
Param RowState(Handle self) {
    static const TaskStateCalls state{
        [](Handle) {
            OutfitRow& row = g_work.rows[Kind];
            ShowScreenSprite(row.cursor, true);
            row.blink = 0;
            UpdateName(row);
        },
        [](Handle) { ShowScreenSprite(g_work.rows[Kind].cursor, true); },
        [](Handle task) { RowFrame(task, Kind); },
    };
    return AnswerTaskState<P1>(self, state);
}

// No bounds check: the kind must be 0 .. 2.
TaskProc RowStateOf(int kind) {
    static const TaskProc states[OUTFIT_ROW_NUM] = {&RowState<OUTFIT_SWORD>, &RowState<OUTFIT_SHIELD>,
                                                    &RowState<OUTFIT_MASK>};
    return states[kind];
}

// ---- The page task ----

Param SlideUpState(Handle self);
Param SlideRightState(Handle self);

// Entry puts the focus on the sword row and starts the focus task; leaving kills it, so no row
// reads input while the page slides. The screens key is checked first: it slides up and closes
// with result 3. The view key sets result 2 at once, before the slide right.
Param MainState(Handle self) {
    static const TaskStateCalls state{
        [](Handle) {
            g_work.focus = OUTFIT_SWORD;
            g_hInput = P1::CreateTask(RowStateOf(OUTFIT_SWORD), OUTFITSCREEN_TASK_PRIORITY, nullptr);
        },
        [](Handle) {
            P1::KillTask(g_hInput);
            g_hInput = Handle();
        },
        [](Handle task) {
            const SystemCore& core = GetSystemCore();
            if (core.IsTriggeredScreens()) {
                PlaySe(PAGE_SOUND_OPEN_CLOSE, 0);
                P1::ChangeTaskProcess(task, &SlideUpState);
            } else if (core.IsTriggeredView()) {
                g_result = OUTFITSCREEN_TO_ITEMS;
                PlaySe(PAGE_SOUND_OPEN_CLOSE, 0);
                P1::ChangeTaskProcess(task, &SlideRightState);
            }
        },
    };
    return AnswerTaskState<P1>(self, state);
}

// Slides oy from the −`PAGE_SLIDE_SPAN` set by `CreateOutfitScreen` toward 0, placing the page
// each frame, with `MainState` as the next state.
Param SlideDownState(Handle self) {
    static const TaskStateCalls state{nullptr, nullptr, [](Handle task) { SlidePageFrame(task, g_work.oy, 0, &Place, &MainState); }};
    return AnswerTaskState<P1>(self, state);
}

// Its entry replaces the creator's start offset, putting the page 255 to the right and level.
Param SlideFromRightState(Handle self) {
    static const TaskStateCalls state{
        [](Handle) {
            g_work.ox = OUTFITSCREEN_RIGHT_START;
            g_work.oy = 0;
        },
        nullptr,
        [](Handle task) { SlidePageFrame(task, g_work.ox, 0, &Place, &MainState); },
    };
    return AnswerTaskState<P1>(self, state);
}

// No next state is given; leaving this state is what closes the page, so result 3 appears only at
// that point.
Param SlideUpState(Handle self) {
    static const TaskStateCalls state{
        nullptr,
        [](Handle) { Close(OUTFITSCREEN_CLOSED); },
        [](Handle task) { SlidePageFrame(task, g_work.oy, -PAGE_SLIDE_SPAN, &Place, nullptr); },
    };
    return AnswerTaskState<P1>(self, state);
}

// Leaving closes the page with result 2, which `MainState` has already reported.
Param SlideRightState(Handle self) {
    static const TaskStateCalls state{
        nullptr,
        [](Handle) { Close(OUTFITSCREEN_TO_ITEMS); },
        [](Handle task) { SlidePageFrame(task, g_work.ox, PAGE_SLIDE_SPAN, &Place, nullptr); },
    };
    return AnswerTaskState<P1>(self, state);
}

}  // namespace

// The game data must be found before the rows are built, because `KindRecord` dereferences
// `g_pGame`.
Handle CreateOutfitScreen(int slide) {
    g_hGameData = gServiceP0.FindTask("GAMEDATA", true);
    g_pGame = MsgGetGameData.Send(g_hGameData, Handle());
    g_result = OUTFITSCREEN_OPEN;
    PlaySe(PAGE_SOUND_OPEN_CLOSE, 0);
    g_hInput = Handle();
    g_work = OutfitScreenWork();
    g_work.ox = 0;
    // The default start offset, above the screen; `SlideFromRightState` overrides it.
    g_work.oy = -PAGE_SLIDE_SPAN;
    for (int kind = 0; kind < OUTFIT_ROW_NUM; ++kind) BuildRow(kind);
    g_hTask = P1::CreateTask(slide == OUTFITSCREEN_FROM_RIGHT ? &SlideFromRightState : &SlideDownState,
                             OUTFITSCREEN_TASK_PRIORITY, nullptr);
    return g_hTask;
}

int GetOutfitScreenResult() { return g_result; }

// Ends the tasks first. If the page was already closed, `g_pGame` is null and `Close` is not run
// again.
void DestroyOutfitScreen() {
    EndPageTasks(g_hTask, g_hInput);
    if (g_pGame != nullptr) Close(OUTFITSCREEN_CLOSED);
}

const wchar_t* GetOutfitPieceName(int kind, int select) {
    VM_VERIFY(0 <= kind && kind < OUTFIT_ROW_NUM);
    // None (255) is handled before the range check on pieces.
    if (select == OUTFIT_SELECT_NONE) return NONE_NAME;
    VM_VERIFY(0 <= select && select < OUTFIT_NUM);
    return kKinds[kind].names[select];
}

const OutfitScreenWork& GetOutfitScreenWork() { return g_work; }
Handle GetOutfitScreenTask() { return g_hTask; }
Handle GetOutfitScreenInputTask() { return g_hInput; }
