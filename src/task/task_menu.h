// The choice menu: up to five items under up to two title lines, from which the player picks one;
// scripts set it up, show it and read the choice:
//
//   @MENU SET TEXT どうする？               the title lines (third and fourth words)
//   @MENU SET ITEM はい いいえ              the items (third to seventh words)
//   @MENU DISPLAY                           the script waits until the player has decided
//   @IF MENU = 1                            "MENU" (any name beginning so) is the chosen index
//
// Only the leading words that are present and not empty count, so a text with an empty first
// word counts nothing. Start-up creates the resident task once, in P0 at priority 14, and
// registers it with the P0 service last, after the message window; it answers no name. Its
// message 1 builds the nine sprites of P0 (hidden) and the input task, parked at priority 14 and
// run at priority 1 while the menu is open. Up and down move the bar (wrapping), run jumps to the
// last item, attack decides. There is one menu: its state is static.
#pragma once

#include <cstdint>

#include "system/script/script_command.h"
#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"
#include "typesafeprocess/p_system/sprite_kinds.h"

constexpr int MENU_TITLE_MAX = 2;
constexpr int MENU_ITEM_MAX = 5;
constexpr int MENU_TEXT_SIZE = 256;   // characters of one text, its terminator included
constexpr int MENU_ROWS_AT_START = 7;
constexpr int MENU_TEXT_HEIGHT = 30;  // the texts' box height
constexpr int MENU_MOVE_SOUND = 10;
constexpr int MENU_DECIDE_SOUND = 13;
constexpr int MENU_TASK_PRIORITY = 14;  // the resident task and the parked input task
constexpr int MENU_RUN_PRIORITY = 1;    // the input task while the menu is open
constexpr int MENU_FRAME_PRIORITY = 5;  // sprite priority of the box and the bar
constexpr int MENU_TEXT_PRIORITY = 1;   // sprite priority of the texts
constexpr std::uint32_t MENU_FRAME_COLOUR = 0xff3232dc;
constexpr std::uint8_t MENU_FRAME_ALPHA = 200;
constexpr std::uint32_t MENU_BAR_COLOUR = 0xff00009b;
constexpr std::uint8_t MENU_BAR_ALPHA = 255;
constexpr std::uint32_t MENU_BOX_ATTRIBUTE = 0x4208001;   // hidden, untextured, own size, 256 units
constexpr std::uint32_t MENU_TEXT_ATTRIBUTE = 0x700001;   // hidden, font B, clipped, 256 units

// The menu's place in the 256-unit screen from the font-B height in those units (Lf; L is it
// truncated): 14 L wide, centred, its top row 5 Lf below the middle of a seven-row box.
struct MenuLayout {
    int unit;  // L: the height of a row
    int x, y, width;
};
MenuLayout MenuLayoutFor(float fontUnits);
// The layout at the current settings: UnitScale(font-B height).
MenuLayout CurrentMenuLayout();

// One line of the menu: its text, whether it counts, and its sprite.
struct MenuText {
    wchar_t text[MENU_TEXT_SIZE] = {};
    bool present = false;
    TextSprite* sprite = nullptr;
};

// Everything of the one menu.
struct ChoiceMenu {
    MenuText titles[MENU_TITLE_MAX];
    MenuText items[MENU_ITEM_MAX];
    std::int32_t titleCount = MENU_TITLE_MAX;
    std::int32_t itemCount = MENU_ITEM_MAX;
    std::int32_t cursor = 0;
    std::int32_t openFlag = 0;
    MenuLayout layout{};
    Handle hInputTask;
    Sprite2D* frame = nullptr;
    Sprite2D* bar = nullptr;
};

// Creates the resident task in P0 at priority 14 (its message 1 builds the menu); its handle.
Handle CreateMenuTask();
// The resident task: 1 builds the menu, 2 destroys it, `MsgDelete` ends the task; 3 and 10
// answer 0; `MsgIsName` 0; `MsgFindCommand` the "@MENU" object for its lines; `MsgFindFlag` the
// "MENU" variable for its names; `MsgServiceNotice` 0; anything else is reported "Invalid State"
// and answered -1.
Param MenuTaskProc(Handle self);

// Lays the menu out, puts the cursor on 0, builds the sprites and the parked input task.
void CreateMenuWindow();
void DestroyMenuWindow();

// The title lines and the items (UTF-8; null or empty is absent). Each counts the leading texts
// that are present, keeps them for the next display and answers 1 when any counted, else 0.
int SetMenuText(const char* text1, const char* text2);
int SetMenuItems(const char* const texts[MENU_ITEM_MAX]);
void UpdateMenuCursorBar();
// Shows the menu with the cursor on the first item; false (nothing opens) without an item.
bool OpenMenu();
void CloseMenu();
int IsMenuOpen();
int GetMenuCursor();

// The input task: each frame up, down, run and attack, in that order, every one that was pressed.
Param MenuInputTaskProc(Handle self);

// "@MENU DISPLAY": opens the menu (0, a script error, when it has no item); `Update` keeps the
// script waiting while it is open.
class MenuDisplayCommand : public ScriptCommand {
public:
    ScriptCommand* IsMatch(ScriptContext& context) override;
    int Execute(ScriptContext& context) override;
    int Update() override;
    void ListWords(ScriptWordList& words) const override;
};

// "@MENU SET TEXT a b" and "@MENU SET ITEM a b c d e" (0 when nothing counted); "@MENU DISPLAY"
// is its member's; any other word is a script error.
class MenuCommand : public ScriptCommand {
public:
    ScriptCommand* IsMatch(ScriptContext& context) override;
    int Execute(ScriptContext& context) override;
    void ListWords(ScriptWordList& words) const override;

private:
    MenuDisplayCommand display_;
};

// "MENU": every name beginning so reads the cursor; writing it changes nothing.
class MenuVariable : public ScriptVariable {
public:
    ScriptVariable* IsMatch(const char* name) override;
    std::uint8_t Get() override;
    void Set(std::uint8_t) override {}
    void ListWords(ScriptWordList& words) const override;
};

// What tests read.
const ChoiceMenu& GetChoiceMenu();
