/*
 * Runs the key-assignment page as one P1 task moving through four states that share g_work and the
 * file's globals. CreateInputAssignment loads the selected configuration into the live tables,
 * builds the page and starts in the waiting state, which lasts until decide is released. The main
 * state moves the cursor, jumps to rows, resets or exits. Right on a row passes through the
 * assign-wait state, until right is released, into the listening state, which assigns keys and
 * buttons until left returns to the main state. Every state's frame reads presses through
 * ReadPresses.
 */
#include "task/game/task_inputassignment.h"

#include <cwchar>

#include "common/report.h"
#include "orvcore.h"
#include "platform/debug_output.h"
#include "system/control/control_names.h"
#include "system/control/key_tables.h"
#include "system/control/systemcore_input.h"
#include "system/sound/sound_calls.h"
#include "system/tools/util.h"
#include "task/game/menu_sprites.h"
#include "task/game/task_optiongamen.h"
#include "task/screen_cursor.h"
#include "task/screen_task.h"
#include "task/task_state.h"
#include "typesafeprocess/p_system/pools.h"
#include "typesafeprocess/p_system/sprite_kinds.h"

// Each width is the label's width on screen. The label is drawn from x 150 − width so all labels
// end at 150, and the cursor arrow goes 8 to the left of the label.
const InputAssignRowDef kInputAssignRows[INPUTASSIGN_ROW_NUM] = {
    {CTLID_A, 110, L"攻撃／決定／投げる"},
    {CTLID_RS2, 100, L"防御"},
    {CTLID_B, 80, L"走る／持つ"},
    {CTLID_START, 135, L"アイテム画面／装備画面／オプション画面"},
    {CTLID_X, 80, L"アイテム０"},
    {CTLID_Y, 80, L"アイテム１"},
    {CTLID_Z, 80, L"アイテム２"},
    {CTLID_LS2, 80, L"ゲーム終了"},
    {CTLID_RS, 110, L"１人称視点／前宙返り"},
    {CTLID_LS, 110, L"カメラを真後ろへ"},
    {CTLID_C, 50, L"置く"},
    {CTLID_UP, 50, L"移動-上"},
    {CTLID_DOWN, 50, L"移動-下"},
    {CTLID_RIGHT, 50, L"移動-右"},
    {CTLID_LEFT, 50, L"移動-左"},
};

namespace {

constexpr int TASK_PRIORITY = 4;
constexpr int TEXT_PRIORITY = 1;
constexpr int SOUND_MOVE = 10;
constexpr int SOUND_CHOSEN = 13;
constexpr int SOUND_REFUSED = 14;
constexpr int ANIM_FRAMES = 8;
constexpr int BLINK_KEEP = 20;  // a blink count that is a multiple of this leaves the texts alone
constexpr int BUTTON_Y = 224;
constexpr int kButtonX[2] = {64, 164};  // reset, exit

constexpr MenuPiece kPieces[IA_SPRITE_NUM] = {
    {80, 40, {64, 64, 96, 16}, 6},   // title
    {64, 224, {96, 96, 64, 16}, 6},  // reset
    {164, 224, {224, 96, 32, 16}, 6},  // exit
    {10, 10, {0, 0, 0, 0}, 7},       // panel (made apart)
    {0, 0, {0, 16, 8, 8}, 6},        // cursor
};

InputAssignWork g_work;
std::int32_t g_result = 0;
std::int32_t g_frameCounter = 0;
Handle g_hTask;

// The key and the joystick button that were down in the last frame. The devices report a key or
// button for as long as it is held; the screen acts on the frame it goes down only.
int g_heldKey = 0;
int g_heldButton = -1;

struct Presses {
    int key;     // 0: none went down this frame
    int button;  // -1: none went down this frame
};

// Read once in every frame of every state, so that a key held across a change of state is not
// taken as a new press.
Presses ReadPresses() {
    const int key = GetLastKeyDown();
    const int button = FindPressedJoystickButton();
    // A press counts only on a change. A key held for three frames is reported in the first and
    // gives 0 in the next two; releasing it and pressing it again reports it anew.
    const Presses presses{key != g_heldKey ? key : 0, button != g_heldButton ? button : -1};
    g_heldKey = key;
    g_heldButton = button;
    return presses;
}

Param WaitingState(Handle self);
Param MainState(Handle self);
Param AssignWaitState(Handle self);
Param ListeningState(Handle self);

bool IsDirection(int control) { return control >= CTLID_UP && control <= CTLID_RIGHT; }

// Row 0 is at y 74 and each row is 8 lower, so row 14 is at 74 + 8 · 14 = 186.
int RowY(int row) { return INPUTASSIGN_TOP + INPUTASSIGN_ROW_STEP * row; }

TextSprite* NewText(const wchar_t* text, int x, int y) {
    TextSprite* sprite = P1::NewSprite<TextSprite>();
    VM_VERIFY(sprite);
    sprite->rec.text = text;
    sprite->rec.x = x;
    sprite->rec.y = y;
    sprite->rec.colour = INPUTASSIGN_TEXT_COLOUR;
    sprite->rec.attribute = INPUTASSIGN_TEXT_FLAGS;
    P1::LinkSprite(sprite, TEXT_PRIORITY, 0);
    return sprite;
}

void FillAllRows() {
    for (InputAssignRow& row : g_work.rows) FillInputAssignTexts(row.def->control, row.buttonText, row.keyText);
}

// The cursor at its place with the image of its frame: a small arrow before a row's label, the
// large one before a button.
void PlaceCursor() {
    Sprite2D* cursor = g_work.sprites[IA_CURSOR];
    const int f = g_work.animFrame;
    if (g_work.cursor < INPUTASSIGN_ROW_NUM) {
        // For row 0, with width 110, x = 150 − 8 − 110 = 32. Frame f picks the 8 × 8 arrow at u =
        // 8 f, v 16. Before a button, the 16 × 16 image at u = 16 f, v 0 sits 16 to its left: 48
        // for reset, 148 for exit.
        cursor->rec.x = INPUTASSIGN_LABEL_END - 8 - kInputAssignRows[g_work.cursor].width;
        cursor->rec.y = RowY(g_work.cursor);
        SetMenuImage(cursor, 8 * f, 16, 8, 8);
    } else {
        cursor->rec.x = kButtonX[g_work.cursor - INPUTASSIGN_RESET] - 16;
        cursor->rec.y = BUTTON_Y;
        SetMenuImage(cursor, 16 * f, 0, 16, 16);
    }
}

void Animate() {
    g_work.animFrame = (g_work.animFrame + 1) % 4;
    PlaceCursor();
}

// The current row's button and key texts shown (a blink may have left them hidden).
void ShowCurrentRow() {
    // Positions 15 and 16 are the buttons, which have no row texts.
    if (g_work.cursor >= INPUTASSIGN_ROW_NUM) return;
    ShowScreenSprite(g_work.rows[g_work.cursor].button, true);
    ShowScreenSprite(g_work.rows[g_work.cursor].key, true);
}

void BlinkCurrentRow() {
    InputAssignRow& row = g_work.rows[g_work.cursor];
    // Every 20th count is skipped, so the texts keep their state on those calls instead of
    // toggling.
    if (++row.blink % BLINK_KEEP == 0) return;
    // Both texts follow the button text's state, hidden ones shown and shown ones hidden, which
    // keeps the pair in step.
    const bool shown = (row.button->rec.attribute & ATR_HIDE) != 0;
    ShowScreenSprite(row.button, shown);
    ShowScreenSprite(row.key, shown);
}

void FreePage() {
    for (InputAssignRow& row : g_work.rows) {
        for (TextSprite** text : {&row.label, &row.button, &row.key}) {
            FreeScreenSprite(*text);
            *text = nullptr;
        }
    }
    for (Sprite2D*& sprite : g_work.sprites) {
        FreeScreenSprite(sprite);
        sprite = nullptr;
    }
}

// On exit the result becomes 1 and the task and the page go. The live keyboard and joystick tables
// are then copied into the option screen's copy of the selected configuration, the reverse of what
// CreateInputAssignment loaded.
void Close(Handle self) {
    g_result = 1;
    P1::KillTask(self);
    FreePage();
    OptionData& edit = GetOptionEditCopy();
    KeyConfig& config = edit.keyConfig[edit.keyConfigIndex];
    GetKeyboardKeyTable(config.keyboardKeys);
    GetJoystickButtonTable(config.joystickButtons);
}

// The row a newly pressed button or key jumps to; -1 leaves the cursor where it is.
int JumpRow(const Presses& presses) {
    // A button jumps only when its mask equals exactly one control's bit, so a button driving no
    // control or several is passed over. A newly pressed button is checked before a key.
    const int button = presses.button;
    if (button >= 0 && button < JOYSTICK_BUTTON_MAX) {
        const std::int32_t mask = GetJoystickButton(button);
        for (int c = 0; c < CTLID_MAX; ++c)
            if (mask == static_cast<std::int32_t>(ControlBit(c))) return InputAssignRowOfControl(c);
    }
    const int key = presses.key;
    if (key != 0) {
        const int control = FindControlIdOfKey(key);
        // Keys of direction controls never make a jump.
        if (control >= 0 && !IsDirection(control)) return InputAssignRowOfControl(control);
    }
    return -1;
}

void MainFrame(Handle self) {
    const SystemCore& core = GetSystemCore();
    const Presses presses = ReadPresses();
    ++g_frameCounter;
    bool moved = false;
    auto moveTo = [&moved](int position) {
        // Moves wrap over all 17 positions. Up from row 0 reaches exit (16), and down or right
        // from exit reaches row 0.
        g_work.cursor = WrapIndex(position, INPUTASSIGN_CURSOR_NUM);
        moved = true;
    };
    if (core.IsTriggeredUp()) moveTo(g_work.cursor - 1);
    if (core.IsTriggeredDown()) moveTo(g_work.cursor + 1);
    bool closed = false;
    if (g_work.cursor < INPUTASSIGN_ROW_NUM) {
        if (core.IsTriggeredRight()) {
            // Right on a row starts an assignment, with no move sound and no jump in that frame.
            P1::ChangeTaskProcess(self, &AssignWaitState);
        } else if (const int row = JumpRow(presses); row >= 0) {
            moveTo(row);
        }
    } else {
        if (core.IsTriggeredRight()) moveTo(g_work.cursor + 1);
        if (core.IsTriggeredLeft()) moveTo(g_work.cursor - 1);
        if (core.IsTriggeredAttack()) {
            PlaySe(SOUND_CHOSEN, 0);
            // Reset restores the default tables in the live devices and refreshes every row, and
            // the page stays open.
            if (g_work.cursor == INPUTASSIGN_RESET) {
                ResetJoystickButtonTable();
                ResetKeyboardKeyTable();
                FillAllRows();
            } else {
                Close(self);
                closed = true;
            }
        }
    }
    // After Close the cursor sprite is freed, so the sound and animation below must not run.
    if (closed) return;
    if (moved) PlaySe(SOUND_MOVE, 0);
    // Without a move, the cursor animates once every 8 frames.
    if (moved || g_frameCounter % ANIM_FRAMES == 0) Animate();
}

// The states but the main one: entry does nothing, exit shows the current row's texts again (a
// blink may have hidden them).
void LeaveRowState(Handle) { ShowCurrentRow(); }

void WaitingFrame(Handle self) {
    ReadPresses();
    ++g_frameCounter;
    // The page stays in this state, animating the cursor every 8 frames, until decide is released;
    // then it enters the main state.
    if (!GetSystemCore().IsHeldAttack())
        P1::ChangeTaskProcess(self, &MainState);
    else if (g_frameCounter % ANIM_FRAMES == 0)
        Animate();
}

void AssignWaitFrame(Handle self) {
    ReadPresses();
    ++g_frameCounter;
    // The right press that began the assignment must be released before listening starts;
    // meanwhile the row blinks every 8 frames.
    if (!GetSystemCore().IsHeldRight())
        P1::ChangeTaskProcess(self, &ListeningState);
    else if (g_frameCounter % ANIM_FRAMES == 0)
        BlinkCurrentRow();
}

Param WaitingState(Handle self) {
    static const TaskStateCalls calls{nullptr, &LeaveRowState, &WaitingFrame};
    return AnswerTaskState<P1>(self, calls);
}

Param AssignWaitState(Handle self) {
    static const TaskStateCalls calls{nullptr, &LeaveRowState, &AssignWaitFrame};
    return AnswerTaskState<P1>(self, calls);
}

Param MainState(Handle self) {
    static const TaskStateCalls calls{[](Handle) { g_result = 0; }, nullptr, &MainFrame};
    return AnswerTaskState<P1>(self, calls);
}

void ListeningFrame(Handle self) {
    const Presses presses = ReadPresses();
    ++g_frameCounter;
    // Left leaves listening before any press of this frame is assigned.
    if (GetSystemCore().IsTriggeredLeft()) {
        P1::ChangeTaskProcess(self, &MainState);
        return;
    }
    const int control = g_work.rows[g_work.cursor].def->control;
    bool assigned = false;
    const int button = presses.button;
    if (button >= 0 && button < JOYSTICK_BUTTON_MAX) {
        // A button and a key pressed in the same frame are both assigned to this control, and each
        // refused one plays sound 14.
        if (AssignJoystickButton(control, button))
            assigned = true;
        else
            PlaySe(SOUND_REFUSED, 0);
    }
    if (const int key = presses.key; key != 0) {
        if (AssignKeyboardKey(control, key))
            assigned = true;
        else
            PlaySe(SOUND_REFUSED, 0);
    }
    if (assigned) {
        PlaySe(SOUND_CHOSEN, 0);
        // Every row is refilled, because a swap also changes the control that gave up the key or
        // button. Listening goes on after an assignment; only left ends it.
        FillAllRows();
    }
    if (g_frameCounter % ANIM_FRAMES == 0) BlinkCurrentRow();
}

Param ListeningState(Handle self) {
    static const TaskStateCalls calls{nullptr, &LeaveRowState, &ListeningFrame};
    return AnswerTaskState<P1>(self, calls);
}

void BuildPage() {
    // The panel comes from NewMenuPanel; every other sprite comes from its kPieces entry.
    for (int i = 0; i < IA_SPRITE_NUM; ++i) g_work.sprites[i] = i == IA_PANEL ? NewMenuPanel() : NewMenuSprite(kPieces[i]);
    for (int i = 0; i < INPUTASSIGN_ROW_NUM; ++i) {
        InputAssignRow& row = g_work.rows[i];
        row.def = &kInputAssignRows[i];
        // On each row the label starts at 150 − width, the button text at 150 and the key text at
        // 182. The button and key texts show the row's own buffers, which FillAllRows writes.
        row.label = NewText(row.def->label, INPUTASSIGN_LABEL_END - row.def->width, RowY(i));
        row.button = NewText(row.buttonText, INPUTASSIGN_LABEL_END, RowY(i));
        row.key = NewText(row.keyText, INPUTASSIGN_KEY_X, RowY(i));
    }
    FillAllRows();
    PlaceCursor();
}

}  // namespace

void FillInputAssignTexts(int control, wchar_t* buttonText, wchar_t* keyText) {
    const int button = FindJoystickButtonByMask(static_cast<std::int32_t>(ControlBit(control)));
    if (button < 0)
        std::swprintf(buttonText, INPUTASSIGN_TEXT_SIZE, L"-----");
    else
        std::swprintf(buttonText, INPUTASSIGN_TEXT_SIZE, L"ボタン%d", button);
    const int key = GetKeyboardKey(control);
    const char* name = GetKeyName(key);
    // A key with no name is shown as its code taken as one character; for example 0x41 shows as
    // "A".
    const char code[2] = {static_cast<char>(key), '\0'};
    AnsiToWide(keyText, INPUTASSIGN_TEXT_SIZE, name != nullptr ? name : code);
}

bool AssignJoystickButton(int control, int button) {
    if (IsDirection(control)) return false;
    const std::int32_t mask = static_cast<std::int32_t>(ControlBit(control));
    const int holder = FindJoystickButtonByMask(mask);
    // Example: if c is on button 2 and button 5 drives d, button 2 takes d's mask and button 5
    // takes c's. When b already drives c, both steps set b to c's mask and nothing changes.
    if (holder >= 0) SetJoystickButton(holder, GetJoystickButton(button));
    SetJoystickButton(button, mask);
    return true;
}

bool AssignKeyboardKey(int control, int virtualKey) {
    if (GetReservedKeyName(virtualKey) != nullptr) return false;
    const int user = FindControlIdOfKey(virtualKey);
    // The control that used k takes c's old key; when that control is c itself, k is set back on c
    // and nothing changes. Only the low byte of the key code goes to the debug output.
    if (user >= 0) SetKeyboardKey(user, GetKeyboardKey(control));
    SetKeyboardKey(control, virtualKey);
    DebugPrintf("%d\n", virtualKey & 0xff);
    return true;
}

int InputAssignRowOfControl(int control) {
    for (int i = 0; i < INPUTASSIGN_ROW_NUM; ++i)
        if (kInputAssignRows[i].control == control) return i;
    return -1;
}

Handle CreateInputAssignment() {
    const OptionData& edit = GetOptionEditCopy();
    const KeyConfig& config = edit.keyConfig[edit.keyConfigIndex];
    // The live devices take the selected configuration first, so the keys work as configured while
    // the page is open.
    SetKeyboardKeyTable(config.keyboardKeys);
    SetJoystickButtonTable(config.joystickButtons);
    g_result = 0;
    g_frameCounter = 0;
    // The held key and button are seeded with what is down now, so a key still held when the page
    // opens is not taken as a press in its first frame.
    g_heldKey = GetLastKeyDown();
    g_heldButton = FindPressedJoystickButton();
    g_work = InputAssignWork();
    BuildPage();
    g_hTask = P1::CreateTask(&WaitingState, TASK_PRIORITY, nullptr);
    return g_hTask;
}

int GetInputAssignmentResult() { return g_result; }

void DestroyInputAssignment() {
    // Nothing happens once the task has ended, for example after the exit button closed the page.
    if (!P1::EnableTaskHandle(g_hTask)) return;
    g_result = 1;
    P1::KillTask(g_hTask);
    g_hTask = Handle();
    FreePage();
}

const InputAssignWork& GetInputAssignWork() { return g_work; }
Handle GetInputAssignTask() { return g_hTask; }
