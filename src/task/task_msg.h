// The message window: a box of three text lines at the lower middle of the screen in which the
// lines a script queues are typed out one after another, with a ticking sound and a blinking
// cursor when a page is full or the text has ended. Scripts speak to it with "@MSG":
//
//   @MSG PUSH こんにちは。        queues a line (UTF-8, kept as wide text)
//   @MSG DISPLAY                  shows the queued lines; the script waits until they are read
//
// Start-up creates the resident task once, in P0 at priority 14, and registers it with the P0
// service after "GAMEDATA"; it answers no name. Its message 1 builds the window (five sprites of
// P0, hidden) and the display task, which waits parked at priority 14 and runs at priority 1
// while the window is open. There is one window: its state is static.
#pragma once

#include <cstdint>

#include "system/script/script_command.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"
#include "typesafeprocess/p_system/sprite_kinds.h"

constexpr int MSG_LINE_NUM = 20;        // entries of the ring; at most 19 lines wait unread
constexpr int MSG_LINE_SIZE = 256;      // characters of one line, its terminator included
constexpr int MSG_PAGE_LINES = 3;       // lines shown at once
constexpr int MSG_TYPE_STEP = 15;       // units the typed part grows by each frame
constexpr int MSG_TICK_WIDTH = 30;      // a tick whenever the typed width is a multiple of it
constexpr int MSG_TICK_SOUND = 16;
constexpr int MSG_CURSOR_FRAMES = 4;    // cells of the cursor's animation
constexpr int MSG_CURSOR_STEP = 5;      // frames per cell
constexpr int MSG_TASK_PRIORITY = 14;   // the resident task and the parked display task
constexpr int MSG_RUN_PRIORITY = 1;     // the display task while the window is open
constexpr int MSG_FRAME_PRIORITY = 5;   // sprite priority of the box and the cursor
constexpr int MSG_TEXT_PRIORITY = 1;    // sprite priority of the lines
constexpr std::uint8_t MSG_CURSOR_TEXTURE = 3;  // the menu sheet
constexpr std::uint32_t MSG_FRAME_COLOUR = 0xff3232dc;
constexpr std::uint8_t MSG_FRAME_ALPHA = 200;
constexpr std::uint32_t MSG_FRAME_ATTRIBUTE = 0x4208000;   // untextured, own size, 256-unit space
constexpr std::uint32_t MSG_CURSOR_ATTRIBUTE = 0x6200001;  // hidden, texture alpha, own size, 256 units
constexpr std::uint32_t MSG_TEXT_ATTRIBUTE = 0x700001;     // hidden, font B, clipped, 256 units

// The cursor's cells in the menu sheet: 16 × 16 at (192 + 16 n, 32).
inline constexpr SpriteImageRec kMsgCursorImages[MSG_CURSOR_FRAMES] = {
    {MSG_CURSOR_TEXTURE, 192, 32, 16, 16},
    {MSG_CURSOR_TEXTURE, 208, 32, 16, 16},
    {MSG_CURSOR_TEXTURE, 224, 32, 16, 16},
    {MSG_CURSOR_TEXTURE, 240, 32, 16, 16},
};

// The window's place in the 256-unit screen, from the font-B height in those units: L is that
// height truncated, the box 13 L × 3 L with its middle 80 below the screen's middle.
struct MessageWindowLayout {
    int unit;  // L: the height of a line
    int x, y, width, height;
};
MessageWindowLayout MessageWindowLayoutFor(float fontUnits);
// The layout at the current settings: UnitScale(font-B height).
MessageWindowLayout CurrentMessageWindowLayout();

// One queued line: its text and its length in characters.
struct MessageLine {
    wchar_t text[MSG_LINE_SIZE] = {};
    std::int32_t length = 0;
};

// Everything of the one window.
struct MessageWindow {
    MessageLine ring[MSG_LINE_NUM];
    std::int32_t readIndex = 0;
    std::int32_t writeIndex = 0;
    std::int32_t displayFlag = 0;      // 1 from "DISPLAY" until the window has closed
    const MessageLine* current = nullptr;
    std::int32_t lineIndex = 0;        // the line of the page being typed, 0..2
    std::int32_t counter = 0;          // frames of the waiting state
    std::int32_t cursorFrame = 0;      // cell of the cursor, 0..3
    MessageWindowLayout layout{};
    Handle hDisplayTask;
    Sprite2D* frame = nullptr;
    Sprite2D* cursor = nullptr;
    TextSprite* lines[MSG_PAGE_LINES] = {};
};

// Creates the resident task in P0 at priority 14 (its message 1 builds the window); its handle.
Handle CreateMsgTask();
// The resident task: 1 builds the window, 2 destroys it, `MsgDelete` ends the task; 3 and 10
// answer 0; `MsgIsName` 0; `MsgFindCommand` the "@MSG" object for its lines; `MsgFindFlag` null;
// `MsgServiceNotice` 0; anything else is reported "Invalid State" and answered -1.
Param MsgTaskProc(Handle self);

// Empties the ring, clears the display flag, builds the five sprites and the parked display task.
void CreateMessageWindow();
// Ends the display task and frees the sprites.
void DestroyMessageWindow();

// Queues a line (UTF-8, cut to 255 characters). A full ring (19 lines unread) refuses it: false,
// reported, and the ring is unchanged.
bool PushMessageLine(const char* text);
bool HasMessageLine();
// The oldest unread line, or null when none waits.
const MessageLine* PopMessageLine();
void OpenMessageWindow();
void CloseMessageWindow();
int IsMessageWindowOpen();

// The display task's five processes: idle, typing a line, a line done, waiting for a key with the
// cursor blinking, closing.
Param MsgIdleState(Handle self);
Param MsgTypeState(Handle self);
Param MsgLineDoneState(Handle self);
Param MsgWaitKeyState(Handle self);
Param MsgCloseState(Handle self);

// "@MSG DISPLAY": opens the window when a line waits (with none it opens nothing and the script
// goes on); `Update` keeps the script waiting while the window is open.
class MsgDisplayCommand : public ScriptCommand {
public:
    ScriptCommand* IsMatch(ScriptContext& context) override;
    int Execute(ScriptContext& context) override;
    int Update() override;
    void ListWords(ScriptWordList& words) const override;
};

// "@MSG PUSH text" queues the text (0, a script error, when the ring is full); "@MSG DISPLAY" is
// its member's; any other word is a script error.
class MsgCommand : public ScriptCommand {
public:
    ScriptCommand* IsMatch(ScriptContext& context) override;
    int Execute(ScriptContext& context) override;
    void ListWords(ScriptWordList& words) const override;

private:
    MsgDisplayCommand display_;
};

// What tests read.
const MessageWindow& GetMessageWindow();
