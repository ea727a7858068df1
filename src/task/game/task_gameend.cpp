/*
 * Shows the end-of-game menu of three choices with a cursor and a help text, and stores the
 * player's pick as a result number in the one shared GameEndWork. CreateGameEndMenu resets that
 * work and starts the task. The task passes Build, Release and Frame to AnswerTaskState, so the
 * sprites are made and freed with the task's state. A choice, or the screens or end-game button,
 * plays a sound, stores the result and kills the task; callers then read the result with
 * GetGameEndResult.
 */
#include "task/game/task_gameend.h"

#include "d3dservice.h"
#include "debug_display_flags.h"
#include "orvcore.h"
#include "system/sound/sound_calls.h"
#include "task/game/sub_statusview.h"
#include "task/screen_cursor.h"
#include "task/task_state.h"
#include "typesafeprocess/p_system/pools.h"

const wchar_t* const GAMEEND_HELP_TEXT =
    L"Z+X+↑...エリアリセット\nZ+X+→...リプレー録画\nZ+X+←...リプレー再生\nZ+X+C+↓...リセット\n";

namespace {

constexpr int GAMEEND_TASK_PRIORITY = 4;
constexpr int GAMEEND_PRIORITY = 6;
constexpr int GAMEEND_CURSOR_PRIORITY = 7;
constexpr int CHOICE_X = 64;
constexpr int CHOICE_Y = 140;
constexpr std::uint32_t CHOICE_ATTRIBUTE = 0x6000000;
constexpr std::uint32_t CURSOR_ATTRIBUTE = 0x4000000;
constexpr std::uint32_t CURSOR_COLOUR = 0xFF3232DC;
constexpr std::uint8_t CURSOR_ALPHA = 200;
// One image per row, in the same order as CHOICE_RESULTS and CHOICE_SOUNDS.
constexpr ImageRect CHOICE_IMAGES[GAMEEND_CHOICE_NUM] = {{128, 160, 128, 16}, {128, 192, 128, 16}, {128, 176, 128, 16}};
constexpr ImageRect CURSOR_IMAGE = {0, 176, 128, 16};
constexpr int HELP_X = 200;
constexpr int HELP_Y = 400;
constexpr int HELP_COLUMNS = 8;
constexpr int HELP_ROWS = 5;
constexpr int SOUND_MOVE = 10;
constexpr int SOUND_BACK = 12;
constexpr int SOUND_CHOOSE = 13;
// The result of each choice, and its sound.
constexpr int CHOICE_RESULTS[GAMEEND_CHOICE_NUM] = {3, 1, 2};
// The first row plays the back sound and gives result 3, the same as leaving with the screens or
// end-game button.
constexpr int CHOICE_SOUNDS[GAMEEND_CHOICE_NUM] = {SOUND_BACK, SOUND_CHOOSE, SOUND_CHOOSE};

GameEndWork g_end;

// Rows are 16 pixels apart, so cursor 2 puts the sprite at y 172.
void PlaceCursor() { g_end.cursorSprite->rec.y = CHOICE_Y + 16 * g_end.cursor; }

void Build() {
    // The result stays 0 while the menu is open and a choice has not yet been made.
    g_end.result = 0;
    g_end.cursor = 0;
    PlaySe(SOUND_BACK, 0);
    for (int i = 0; i < GAMEEND_CHOICE_NUM; ++i) {
        g_end.choices[i] = NewStatusSprite(CHOICE_X, CHOICE_Y + 16 * i, STATUS_COMMON_TEXTURE, CHOICE_IMAGES[i],
                                           GAMEEND_PRIORITY);
        g_end.choices[i]->rec.attribute = CHOICE_ATTRIBUTE;
    }
    g_end.cursorSprite = NewStatusSprite(CHOICE_X, CHOICE_Y, STATUS_COMMON_TEXTURE, CURSOR_IMAGE, GAMEEND_CURSOR_PRIORITY);
    g_end.cursorSprite->rec.attribute = CURSOR_ATTRIBUTE;
    g_end.cursorSprite->rec.colour = CURSOR_COLOUR;
    g_end.cursorSprite->rec.alpha = CURSOR_ALPHA;
    const int size = GetFontBHeight();
    g_end.help = NewStatusText(HELP_X, HELP_Y, HELP_COLUMNS * size, HELP_ROWS * size, TEXT_CLIP, GAMEEND_HELP_TEXT, 1);
    // The help text is shown only if the debug display is on when the menu is built.
    ShowScreenSprite(g_end.help, IsDebugDisplayShown());
}

void Release() {
    for (Sprite2D*& choice : g_end.choices) ReleaseStatusSprite(choice);
    ReleaseStatusSprite(g_end.cursorSprite);
    ReleaseStatusSprite(g_end.help);
}

void Close(Handle self, int sound, int result) {
    PlaySe(sound, 0);
    g_end.result = result;
    P1::KillTask(self);
}

// Down moves and does nothing else that frame; otherwise up moves, then decide picks the row
// under the cursor, and without decide the screens or end-game button plays on.
void Frame(Handle self) {
    const SystemCore& core = GetSystemCore();
    if (core.IsTriggeredDown()) {
        PlaySe(SOUND_MOVE, 0);
        g_end.cursor = WrapIndex(g_end.cursor + 1, GAMEEND_CHOICE_NUM);
        PlaceCursor();
        return;
    }
    if (core.IsTriggeredUp()) {
        PlaySe(SOUND_MOVE, 0);
        g_end.cursor = WrapIndex(g_end.cursor - 1, GAMEEND_CHOICE_NUM);
        PlaceCursor();
    }
    if (core.IsTriggeredAttack()) {
        // Row 0 gives result 3, row 1 gives 1, and row 2 gives 2.
        Close(self, CHOICE_SOUNDS[g_end.cursor], CHOICE_RESULTS[g_end.cursor]);
    } else if (core.IsTriggeredScreens() || core.IsTriggeredEndGame()) {
        Close(self, SOUND_BACK, 3);
    }
}

Param GameEndTaskProc(Handle self) {
    static const TaskStateCalls calls{[](Handle) { Build(); }, [](Handle) { Release(); }, &Frame};
    return AnswerTaskState<P1>(self, calls);
}

}  // namespace

Handle CreateGameEndMenu() {
    // Resetting the work clears any earlier result and sprite pointers before the new task starts.
    g_end = GameEndWork();
    g_end.hTask = P1::CreateTask(&GameEndTaskProc, GAMEEND_TASK_PRIORITY, nullptr);
    return g_end.hTask;
}

int GetGameEndResult() { return g_end.result; }
void SetGameEndResult(int n) { g_end.result = n; }

void DestroyGameEndMenu() {
    // The task is killed only if the handle is set and still enabled. The handle is cleared either
    // way, so a second call does nothing.
    if (!g_end.hTask.IsNull() && P1::EnableTaskHandle(g_end.hTask)) P1::KillTask(g_end.hTask);
    g_end.hTask = Handle();
}
const GameEndWork& GetGameEndWork() { return g_end; }
