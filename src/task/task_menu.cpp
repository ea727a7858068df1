/*
 * Builds and drives the choice menu kept in g_menu. The menu task's create message makes nine P0
 * sprites (frame, cursor bar, two titles, five items) and an input task. Script commands "@MENU
 * SET TEXT" and "@MENU SET ITEM" fill the texts, and "@MENU DISPLAY" opens the menu, raising the
 * input task's priority until attack closes it. The variable MENU reads the cursor.
 */
#include "task/task_menu.h"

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

constexpr char MENU_COMMAND_HEAD[] = "@MENU";
constexpr char MENU_VARIABLE_PREFIX[] = "MENU";
constexpr int MENU_SPRITE_NUM = 2 + MENU_TITLE_MAX + MENU_ITEM_MAX;  // the box, the bar and the texts
static_assert(MENU_SPRITE_NUM == 9, "the menu is nine sprites");
static_assert(MENU_SPRITE_NUM < PoolConfig0::SPRITE_NUM / 4, "the window and the menu leave most P0 sprites free");

ChoiceMenu g_menu;
MenuCommand g_menuCommand;
MenuVariable g_menuVariable;

Sprite2D* NewBox(int y, int width, int height, std::uint32_t colour, std::uint8_t alpha) {
    Sprite2D* box = NewTalkWindowSprite<Sprite2D>(MENU_FRAME_PRIORITY);
    box->rec.x = g_menu.layout.x;
    box->rec.y = y;
    box->rec.displayWidth = static_cast<std::uint16_t>(width);
    box->rec.displayHeight = static_cast<std::uint16_t>(height);
    box->rec.colour = colour;
    box->rec.alpha = alpha;
    box->rec.attribute = MENU_BOX_ATTRIBUTE;
    return box;
}

// The sprite points at the line's own buffer, so writing line.text changes what is drawn. Clip
// width stays 0 until TakeTexts sets it.
void BuildText(MenuText& line, int x, int y) {
    line.text[0] = L'\0';
    line.present = false;
    line.sprite = NewTalkWindowSprite<TextSprite>(MENU_TEXT_PRIORITY);
    line.sprite->rec.text = line.text;
    line.sprite->rec.x = x;
    line.sprite->rec.y = y;
    line.sprite->rec.clipWidth = 0;
    line.sprite->rec.clipHeight = MENU_TEXT_HEIGHT;
    line.sprite->rec.colour = 0xffffffff;
    line.sprite->rec.attribute = MENU_TEXT_ATTRIBUTE;
}

// Counts the leading texts that are present and not empty, takes them into their lines (hidden,
// their boxes as wide as their characters) and marks the others absent; the count.
int TakeTexts(MenuText* lines, const char* const* texts, int num) {
    int count = 0;
    while (count < num && texts[count] != nullptr && texts[count][0] != '\0') ++count;
    for (int i = 0; i < num; ++i) {
        MenuText& line = lines[i];
        line.present = i < count;
        SetSpriteShown(line.sprite->rec.attribute, false);
        if (!line.present) continue;
        const int written = AnsiToWide(line.text, MENU_TEXT_SIZE, texts[i]);
        // The written count less one becomes the length. For a return of 6 and unit 16, the clip
        // width is 5 × 16 = 80; a return of 0 or less gives 0.
        const int length = written > 0 ? written - 1 : 0;
        line.sprite->rec.clipWidth = static_cast<std::uint16_t>(length * g_menu.layout.unit);
    }
    return count;
}

void ShowText(MenuText& line, int x, int row) {
    if (!line.present) return;
    line.sprite->rec.x = x;
    // Rows count from the layout's top: row 3 with unit 16 lies 48 below layout.y.
    line.sprite->rec.y = g_menu.layout.y + g_menu.layout.unit * row;
    SetSpriteShown(line.sprite->rec.attribute, true);
}

}  // namespace

MenuLayout MenuLayoutFor(float fontUnits) {
    MenuLayout layout;
    // Centres a 14-unit box on x 128; y is 5 units below a point centred for 7 rows. For 16: unit
    // 16, width 224, x 16, y 80 + (128 − 56) = 152. For 16.5, only the 5-unit term keeps the
    // fraction: 82.5 + 72 gives 154.
    layout.unit = static_cast<int>(fontUnits);
    layout.width = 14 * layout.unit;
    layout.x = 128 - layout.width / 2;
    layout.y = static_cast<int>(fontUnits * 5 + static_cast<float>(128 - (7 * layout.unit) / 2));
    return layout;
}

MenuLayout CurrentMenuLayout() { return MenuLayoutFor(UnitScale(static_cast<float>(GetFontBHeight()))); }

Handle CreateMenuTask() { return P0::CreateTask(&MenuTaskProc, MENU_TASK_PRIORITY, nullptr); }

Param MenuTaskProc(Handle self) {
    // Built on the first call; the menu answers both command and variable lookups.
    static const TalkWindowParts parts{&CreateMenuWindow, &DestroyMenuWindow, &g_menuCommand, &g_menuVariable};
    return AnswerTalkWindowMessage(self, parts);
}

void CreateMenuWindow() {
    ChoiceMenu& m = g_menu;
    m.layout = CurrentMenuLayout();
    const MenuLayout& l = m.layout;
    m.cursor = 0;
    // Counts start at the maxima, so items are placed below both title rows until SetMenuText or
    // SetMenuItems lowers them.
    m.titleCount = MENU_TITLE_MAX;
    m.itemCount = MENU_ITEM_MAX;
    // OpenMenu later resizes the frame to the present rows.
    m.frame = NewBox(l.y, l.width, MENU_ROWS_AT_START * l.unit, MENU_FRAME_COLOUR, MENU_FRAME_ALPHA);
    m.bar = NewBox(l.y, l.width, l.unit, MENU_BAR_COLOUR, MENU_BAR_ALPHA);
    // Needs the bar made and titleCount set first, since the bar's y uses both.
    UpdateMenuCursorBar();
    for (int i = 0; i < MENU_TITLE_MAX; ++i) BuildText(m.titles[i], l.x, l.y + l.unit * i);
    for (int i = 0; i < MENU_ITEM_MAX; ++i) BuildText(m.items[i], l.x + l.unit, l.y + l.unit * (m.titleCount + i));
    m.openFlag = 0;
    // Created at MENU_TASK_PRIORITY; only OpenMenu raises it.
    m.hInputTask = P0::CreateTask(&MenuInputTaskProc, MENU_TASK_PRIORITY, nullptr);
}

void DestroyMenuWindow() {
    P0::KillTask(g_menu.hInputTask);
    g_menu.hInputTask = Handle();
    FreeTalkWindowSprite(g_menu.frame);
    FreeTalkWindowSprite(g_menu.bar);
    for (MenuText& line : g_menu.titles) FreeTalkWindowSprite(line.sprite);
    for (MenuText& line : g_menu.items) FreeTalkWindowSprite(line.sprite);
}

int SetMenuText(const char* text1, const char* text2) {
    const char* const texts[MENU_TITLE_MAX] = {text1, text2};
    g_menu.titleCount = TakeTexts(g_menu.titles, texts, MENU_TITLE_MAX);
    return g_menu.titleCount != 0 ? 1 : 0;
}

int SetMenuItems(const char* const texts[MENU_ITEM_MAX]) {
    g_menu.itemCount = TakeTexts(g_menu.items, texts, MENU_ITEM_MAX);
    return g_menu.itemCount != 0 ? 1 : 0;
}

void UpdateMenuCursorBar() {
    const MenuLayout& l = g_menu.layout;
    // Unit 16, two titles and cursor 3 put the bar 32 + 48 = 80 below layout.y, on the fourth item
    // row.
    g_menu.bar->rec.y = l.y + l.unit * g_menu.titleCount + l.unit * g_menu.cursor;
}

bool OpenMenu() {
    ChoiceMenu& m = g_menu;
    // Without an item there is nothing to choose, and the cursor could not move.
    if (m.itemCount <= 0) return false;
    const MenuLayout& l = m.layout;
    m.cursor = 0;
    SetSpriteShown(m.frame->rec.attribute, true);
    // Two titles and three items at unit 16 give height 80.
    m.frame->rec.displayHeight = static_cast<std::uint16_t>(l.unit * (m.titleCount + m.itemCount));
    SetSpriteShown(m.bar->rec.attribute, true);
    UpdateMenuCursorBar();
    for (int i = 0; i < MENU_TITLE_MAX; ++i) ShowText(m.titles[i], l.x, i);
    // Items follow the present titles: with one title, item 0 sits on row 1.
    for (int i = 0; i < MENU_ITEM_MAX; ++i) ShowText(m.items[i], l.x + l.unit, m.titleCount + i);
    m.openFlag = 1;
    P0::ChangeTaskPriority(m.hInputTask, MENU_RUN_PRIORITY);
    return true;
}

void CloseMenu() {
    ChoiceMenu& m = g_menu;
    P0::ChangeTaskPriority(m.hInputTask, MENU_TASK_PRIORITY);
    SetSpriteShown(m.frame->rec.attribute, false);
    SetSpriteShown(m.bar->rec.attribute, false);
    for (MenuText& line : m.titles) SetSpriteShown(line.sprite->rec.attribute, false);
    for (MenuText& line : m.items) SetSpriteShown(line.sprite->rec.attribute, false);
    m.openFlag = 0;
}

int IsMenuOpen() { return g_menu.openFlag; }
int GetMenuCursor() { return g_menu.cursor; }

Param MenuInputTaskProc(Handle self) {
    const Param type = P0::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY) return 0;
    if (type != TASKMSG_FRAME) {
        VM_ASSERT(!"Invalid State");
        return -1;
    }
    ChoiceMenu& m = g_menu;
    const int items = m.itemCount > 0 ? m.itemCount : 1;  // a count set to 0 while open keeps row 0
    const SystemCore& core = GetSystemCore();
    if (core.IsTriggeredUp() != 0) {
        PlaySe(MENU_MOVE_SOUND, 0);
        // Up from row 0 wraps to the last item and down from the last wraps to 0; with 3 items, up
        // from 0 gives 2.
        m.cursor = m.cursor > 0 ? m.cursor - 1 : items - 1;
        UpdateMenuCursorBar();
    }
    if (core.IsTriggeredDown() != 0) {
        PlaySe(MENU_MOVE_SOUND, 0);
        m.cursor = m.cursor + 1 < items ? m.cursor + 1 : 0;
        UpdateMenuCursorBar();
    }
    if (core.IsTriggeredRun() != 0) {
        PlaySe(MENU_MOVE_SOUND, 0);
        m.cursor = items - 1;
        UpdateMenuCursorBar();
    }
    // Checked after the moves, so GetMenuCursor then reads the row chosen this frame.
    if (core.IsTriggeredAttack() != 0) {
        PlaySe(MENU_DECIDE_SOUND, 0);
        CloseMenu();
    }
    return 0;
}

void MenuDisplayCommand::ListWords(ScriptWordList& words) const {
    words.Head(MENU_COMMAND_HEAD);
    words.Sub("DISPLAY");
}

void MenuCommand::ListWords(ScriptWordList& words) const {
    words.Head(MENU_COMMAND_HEAD);
    words.Subs({"SET", "TEXT", "ITEM"});
}

void MenuVariable::ListWords(ScriptWordList& words) const { words.Variable("MENU", WordMatch::Prefix); }

ScriptCommand* MenuDisplayCommand::IsMatch(ScriptContext& context) {
    // MenuCommand::IsMatch checks the head before calling this, so a different head here stops.
    VM_VERIFY(0 == std::strcmp(MENU_COMMAND_HEAD, context.head));
    return std::strcmp(context.token1, "DISPLAY") == 0 ? this : nullptr;
}

int MenuDisplayCommand::Execute(ScriptContext&) { return OpenMenu() ? 1 : 0; }

// 1 while the menu is open, 0 once attack has closed it.
int MenuDisplayCommand::Update() { return IsMenuOpen(); }

ScriptCommand* MenuCommand::IsMatch(ScriptContext& context) {
    if (std::strcmp(context.head, MENU_COMMAND_HEAD) != 0) return nullptr;
    ScriptCommand* member = display_.IsMatch(context);
    // Any other @MENU line is taken by MenuCommand itself; Execute answers 0 for words it does not
    // know.
    return member != nullptr ? member : this;
}

int MenuCommand::Execute(ScriptContext& context) {
    if (std::strcmp(context.token1, "SET") != 0) return 0;
    if (std::strcmp(context.token2, "TEXT") == 0) return SetMenuText(context.Token(3), context.Token(4));
    if (std::strcmp(context.token2, "ITEM") == 0) {
        // Tokens 3 to 7 become the five items; TakeTexts counts up to the first null or empty one.
        const char* const texts[MENU_ITEM_MAX] = {context.Token(3), context.Token(4), context.Token(5),
                                                  context.Token(6), context.Token(7)};
        return SetMenuItems(texts);
    }
    return 0;
}

ScriptVariable* MenuVariable::IsMatch(const char* name) {
    // Only four characters are compared, so "MENU" and "MENUX" both match.
    const bool match = name != nullptr && std::strncmp(name, MENU_VARIABLE_PREFIX, 4) == 0;
    return match ? this : nullptr;
}

std::uint8_t MenuVariable::Get() { return static_cast<std::uint8_t>(GetMenuCursor()); }

const ChoiceMenu& GetChoiceMenu() { return g_menu; }
