/*
 * Runs the message window: "@MSG PUSH" queues wide lines in a ring of twenty entries, and "@MSG
 * DISPLAY" raises the parked display task to priority 1 so its processes can work through the
 * ring. The display task moves from idle to typing a line, to a line done, to waiting for a key,
 * and to closing, then back to idle, with `ChangeTaskProcess` as the only switch. All of its
 * state, including the ring, the sprites and the open flag, lives in the one static `g_window`.
 * `CreateMessageWindow` must have built the sprites and the display task before any process or
 * `OpenMessageWindow` runs.
 */
#include "task/task_msg.h"

#include <cstring>

#include "common/report.h"
#include "d3dservice.h"
#include "orvcore.h"
#include "system/script/script_words.h"
#include "system/sound/sound_calls.h"
#include "system/tools/util.h"
#include "task/talk_window_task.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

constexpr char MSG_COMMAND_HEAD[] = "@MSG";
constexpr int MSG_TEXT_COLUMNS = 10;  // the line boxes are made ten lines' heights wide
constexpr int MSG_SPRITE_NUM = 2 + MSG_PAGE_LINES;  // the box, the cursor and the lines
static_assert(MSG_SPRITE_NUM == 5, "the window is five sprites");
static_assert(MSG_SPRITE_NUM < PoolConfig0::SPRITE_NUM / 8, "the window and the menu leave most P0 sprites free");

MessageWindow g_window;
MsgCommand g_msgCommand;

// Only the hide bit of the three line sprites changes; their texts and clip widths stay as they
// were.
void ShowLines(bool shown) {
    for (TextSprite* line : g_window.lines) SetSpriteShown(line->rec.attribute, shown);
}

// The cell must be 0..3, one entry of `kMsgCursorImages` for each cell.
void ShowCursorCell(int cell) { SetSpriteImageRec(g_window.cursor, kMsgCursorImages[cell]); }

// The width at which the current line is wholly uncovered.
int FullWidth() { return g_window.layout.unit * g_window.current->length; }

// Messages 1, 2 and 3 go to the state's own code; anything else is no message of a display task.
bool IsStateMessage(Handle self, Param& type) {
    // The type is written even when false is returned, so callers can still report it; they answer
    // -1 in that case.
    type = P0::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY || type == TASKMSG_FRAME) return true;
    VM_ASSERT(!"Invalid State");
    return false;
}

}  // namespace

// For example, 16.7 units gives L 16, a box of 208 × 48, x 128 - 104 = 24 and y 128 - 24 + 80 =
// 184, so the box ends at 232, inside the 256-unit screen.
MessageWindowLayout MessageWindowLayoutFor(float fontUnits) {
    MessageWindowLayout layout;
    layout.unit = static_cast<int>(fontUnits);
    layout.width = 13 * layout.unit;
    layout.height = 3 * layout.unit;
    layout.x = 128 - layout.width / 2;
    layout.y = 128 - layout.height / 2 + 80;
    return layout;
}

MessageWindowLayout CurrentMessageWindowLayout() {
    return MessageWindowLayoutFor(UnitScale(static_cast<float>(GetFontBHeight())));
}

Handle CreateMsgTask() { return P0::CreateTask(&MsgTaskProc, MSG_TASK_PRIORITY, nullptr); }

Param MsgTaskProc(Handle self) {
    // This is built once, on the first message: the build and teardown functions, the "@MSG"
    // command, and null for the variable, so `MsgFindFlag` answers null.
    static const TalkWindowParts parts{&CreateMessageWindow, &DestroyMessageWindow, &g_msgCommand, nullptr};
    return AnswerTalkWindowMessage(self, parts);
}

void CreateMessageWindow() {
    MessageWindow& w = g_window;
    // Setting both indices to 0 empties the ring, so lines pushed before a rebuild are dropped.
    w.readIndex = 0;
    w.writeIndex = 0;
    w.displayFlag = 0;
    w.current = nullptr;
    w.lineIndex = 0;
    w.layout = CurrentMessageWindowLayout();
    const MessageWindowLayout& l = w.layout;

    w.frame = NewTalkWindowSprite<Sprite2D>(MSG_FRAME_PRIORITY);
    w.frame->rec.x = l.x;
    w.frame->rec.y = l.y;
    w.frame->rec.displayWidth = static_cast<std::uint16_t>(l.width);
    w.frame->rec.displayHeight = static_cast<std::uint16_t>(l.height);
    w.frame->rec.colour = MSG_FRAME_COLOUR;
    w.frame->rec.alpha = MSG_FRAME_ALPHA;
    w.frame->rec.attribute = MSG_FRAME_ATTRIBUTE;

    w.cursor = NewTalkWindowSprite<Sprite2D>(MSG_FRAME_PRIORITY);
    // The 20-unit cursor is centred and straddles the box's lower edge; with the example layout it
    // sits at (118, 222).
    w.cursor->rec.x = l.x + l.width / 2 - 10;
    w.cursor->rec.y = l.y + l.height - 10;
    w.cursor->rec.displayWidth = 20;
    w.cursor->rec.displayHeight = 20;
    w.cursor->rec.attribute = MSG_CURSOR_ATTRIBUTE;
    ShowCursorCell(0);

    for (int i = 0; i < MSG_PAGE_LINES; ++i) {
        TextSprite* line = NewTalkWindowSprite<TextSprite>(MSG_TEXT_PRIORITY);
        line->rec.text = L"";
        line->rec.x = l.x;
        // The three rows at y, y + L and y + 2L fill the 3 L box height exactly.
        line->rec.y = l.y + l.unit * i;
        // The type state overwrites this clip width with 0 and grows it from there.
        line->rec.clipWidth = static_cast<std::uint16_t>(MSG_TEXT_COLUMNS * l.unit);
        line->rec.clipHeight = static_cast<std::uint16_t>(l.unit);
        line->rec.colour = 0xffffffff;
        line->rec.attribute = MSG_TEXT_ATTRIBUTE;
        w.lines[i] = line;
    }
    // The display task starts with the idle process at the parking priority; `OpenMessageWindow`
    // is what raises it.
    w.hDisplayTask = P0::CreateTask(&MsgIdleState, MSG_TASK_PRIORITY, nullptr);
}

void DestroyMessageWindow() {
    // The task goes first because its processes reach the sprites through `g_window`.
    P0::KillTask(g_window.hDisplayTask);
    g_window.hDisplayTask = Handle();
    FreeTalkWindowSprite(g_window.frame);
    FreeTalkWindowSprite(g_window.cursor);
    for (TextSprite*& line : g_window.lines) FreeTalkWindowSprite(line);
    g_window.current = nullptr;
}

bool PushMessageLine(const char* text) {
    MessageWindow& w = g_window;
    // From write index 19 the next index wraps to 0.
    const int next = (w.writeIndex + 1) % MSG_LINE_NUM;
    // One more line would make the ring read as empty and lose every unread line.
    if (next == w.readIndex) {
        VM_REPORT("!\"the message ring is full: 19 lines wait unread\"");
        return false;
    }
    MessageLine& line = w.ring[w.writeIndex];
    // A null text queues an empty line. The count from `AnsiToWide` is taken to include the
    // terminator, so the length is one less, and a count of 0 or less gives length 0.
    const int written = AnsiToWide(line.text, MSG_LINE_SIZE, text != nullptr ? text : "");
    line.length = written > 0 ? written - 1 : 0;
    w.writeIndex = next;
    return true;
}

// Equal indices mean empty; because a push refuses when next equals read, a full ring never reads
// as empty.
bool HasMessageLine() { return g_window.readIndex != g_window.writeIndex; }

const MessageLine* PopMessageLine() {
    if (!HasMessageLine()) return nullptr;
    // The pointer aims into the ring slot itself, which a later push refills once the write index
    // comes round to it.
    const MessageLine* line = &g_window.ring[g_window.readIndex];
    g_window.readIndex = (g_window.readIndex + 1) % MSG_LINE_NUM;
    return line;
}

void OpenMessageWindow() {
    g_window.displayFlag = 1;
    P0::ChangeTaskPriority(g_window.hDisplayTask, MSG_RUN_PRIORITY);
}

void CloseMessageWindow() {
    // Clearing the flag is what lets `MsgDisplayCommand::Update` release the waiting script.
    g_window.displayFlag = 0;
    P0::ChangeTaskPriority(g_window.hDisplayTask, MSG_TASK_PRIORITY);
}

int IsMessageWindowOpen() { return g_window.displayFlag; }

Param MsgIdleState(Handle self) {
    Param type = 0;
    if (!IsStateMessage(self, type)) return -1;
    MessageWindow& w = g_window;
    if (type == TASKMSG_CREATE) {
        ShowLines(false);
        SetSpriteShown(w.frame->rec.attribute, false);
        w.displayFlag = 0;
    } else if (type == TASKMSG_FRAME && w.displayFlag != 0 && HasMessageLine()) {
        w.lineIndex = 0;
        SetSpriteShown(w.frame->rec.attribute, true);
        P0::ChangeTaskProcess(self, &MsgTypeState);
    }
    return 0;
}

Param MsgTypeState(Handle self) {
    Param type = 0;
    if (!IsStateMessage(self, type)) return -1;
    MessageWindow& w = g_window;
    // The row is picked before the type is tested, so the create and frame messages both work on
    // the same row.
    TextSprite* line = w.lines[w.lineIndex];
    if (type == TASKMSG_CREATE) {
        w.current = PopMessageLine();
        VM_VERIFY(w.current);  // every way in has a line waiting
        // The sprite shows the ring slot's text directly, and a clip width of 0 hides it until
        // typing grows it.
        line->rec.text = w.current->text;
        line->rec.clipWidth = 0;
        SetSpriteShown(line->rec.attribute, true);
    } else if (type == TASKMSG_FRAME) {
        const int full = FullWidth();
        // Example with L 16 and five characters, so full is 80: widths go 15, 30 (tick), 45, 60
        // (tick), 75, 90. The tick test runs before the clamp, so 90 ticks as well before it is
        // cut to 80 and the line is done on the sixth frame. Holding attack jumps straight to
        // full.
        int width = GetSystemCore().IsHeldAttack() != 0 ? full : line->rec.clipWidth + MSG_TYPE_STEP;
        if (width % MSG_TICK_WIDTH == 0) PlaySe(MSG_TICK_SOUND, 0);
        if (width >= full) width = full;
        line->rec.clipWidth = static_cast<std::uint16_t>(width);
        if (width == full) P0::ChangeTaskProcess(self, &MsgLineDoneState);
    }
    return 0;
}

Param MsgLineDoneState(Handle self) {
    Param type = 0;
    if (!IsStateMessage(self, type)) return -1;
    if (type != TASKMSG_FRAME) return 0;
    MessageWindow& w = g_window;
    // With no line left the page waits for a key and then closes. After the third row the page is
    // full and the next page starts again at row 0.
    if (!HasMessageLine()) {
        P0::ChangeTaskProcess(self, &MsgWaitKeyState);
    } else if (++w.lineIndex == MSG_PAGE_LINES) {
        w.lineIndex = 0;
        P0::ChangeTaskProcess(self, &MsgWaitKeyState);
    } else {
        P0::ChangeTaskProcess(self, &MsgTypeState);
    }
    return 0;
}

Param MsgWaitKeyState(Handle self) {
    Param type = 0;
    if (!IsStateMessage(self, type)) return -1;
    MessageWindow& w = g_window;
    if (type == TASKMSG_CREATE) {
        // The blink restarts at cell 0 and steps every 5 frames through 4 cells, so one cycle is
        // 20 frames.
        w.counter = 0;
        w.cursorFrame = 0;
        ShowCursorCell(0);
        SetSpriteShown(w.cursor->rec.attribute, true);
    } else if (type == TASKMSG_DESTROY) {
        // Leaving the wait state hides the cursor and every line, so the next page starts blank.
        SetSpriteShown(w.cursor->rec.attribute, false);
        ShowLines(false);
    } else {
        ++w.counter;
        const SystemCore& core = GetSystemCore();
        if (core.IsTriggeredAttack() != 0 || core.IsTriggeredRun() != 0) {
            // A key continues with the next page while lines remain; otherwise it closes the
            // window.
            P0::ChangeTaskProcess(self, HasMessageLine() ? &MsgTypeState : &MsgCloseState);
        } else if (w.counter % MSG_CURSOR_STEP == 0) {
            w.cursorFrame = (w.cursorFrame + 1) % MSG_CURSOR_FRAMES;
            ShowCursorCell(w.cursorFrame);
        }
    }
    return 0;
}

Param MsgCloseState(Handle self) {
    Param type = 0;
    if (!IsStateMessage(self, type)) return -1;
    if (type == TASKMSG_FRAME) {
        // Clearing the flag and parking the task follow the switch back to idle.
        P0::ChangeTaskProcess(self, &MsgIdleState);
        CloseMessageWindow();
    }
    return 0;
}

void MsgDisplayCommand::ListWords(ScriptWordList& words) const {
    words.Head(MSG_COMMAND_HEAD);
    words.Sub("DISPLAY");
}

void MsgCommand::ListWords(ScriptWordList& words) const {
    words.Head(MSG_COMMAND_HEAD);
    words.Sub("PUSH");
}

ScriptCommand* MsgDisplayCommand::IsMatch(ScriptContext& context) {
    // Only `MsgCommand::IsMatch` calls this, and only after it has checked the head.
    VM_VERIFY(0 == std::strcmp(MSG_COMMAND_HEAD, context.head));
    return std::strcmp(context.token1, "DISPLAY") == 0 ? this : nullptr;
}

int MsgDisplayCommand::Execute(ScriptContext&) {
    // Nothing to show: the window stays shut and the script goes on at once.
    if (HasMessageLine()) OpenMessageWindow();
    // 1 is success; 0 would be a script error.
    return 1;
}

// A nonzero result keeps the script waiting.
int MsgDisplayCommand::Update() { return IsMessageWindowOpen(); }

ScriptCommand* MsgCommand::IsMatch(ScriptContext& context) {
    if (std::strcmp(context.head, MSG_COMMAND_HEAD) != 0) return nullptr;
    ScriptCommand* member = display_.IsMatch(context);
    // Every "@MSG" line other than "DISPLAY" comes here, and `Execute` answers 0 for any word but
    // "PUSH".
    return member != nullptr ? member : this;
}

int MsgCommand::Execute(ScriptContext& context) {
    if (std::strcmp(context.token1, "PUSH") != 0) return 0;
    return PushMessageLine(context.token2) ? 1 : 0;
}

const MessageWindow& GetMessageWindow() { return g_window; }
