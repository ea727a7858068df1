/*
 * The quit confirmation runs as one task that moves between three processes: Idle waits for a
 * close request, Ask puts up the question and reads the cursor and buttons each frame, and End
 * clears the close flags one frame later and goes back to Idle. All three share g_state, which
 * StartQuitConfirm resets and then fills with the task handle. The question's sprites exist only
 * between Ask's create and destroy messages. ConfirmQuit is the one way out that closes the
 * window.
 */
#include "orv_quit_confirm.h"

#include "common/report.h"
#include "d3dservice.h"
#include "orvcore.h"
#include "platform/platform.h"
#include "runflags.h"
#include "system/sound/sound_calls.h"
#include "typesafeprocess/p_system/pools.h"
#include "typesafeprocess/p_system/sprite_kinds.h"

namespace {

constexpr int QUIT_CONFIRM_PRIORITY = 1;
// AskFrame flips the chosen answer's hide bit when frameCount % 4 == 0, so it is shown for frames
// 4–7 and hidden for 8–11, and so on.
constexpr int BLINK_PERIOD = 4;  // frames between two blinks of the chosen answer

constexpr int SE_CURSOR = 10;  // cursor move
constexpr int SE_ASK = 11;     // question shown, and cancel
constexpr int SE_QUIT = 13;    // quit

constexpr int CURSOR_YES = 0;
constexpr int CURSOR_NO = 1;

// The texts: font B, placed on the 256-unit screen.
constexpr std::uint32_t TEXT_ATTRIBUTE = 0x500000;
constexpr int TEXT_PRIORITY = 1;
// The band behind them: an untextured quad measured in render-target units.
constexpr std::uint32_t BAND_ATTRIBUTE = 0x4008000;
constexpr std::uint32_t BAND_COLOUR = 0xff3232dc;
constexpr std::uint8_t BAND_ALPHA = 200;
constexpr int BAND_HEIGHT = 32;
constexpr int BAND_PRIORITY = 5;

const wchar_t* const QUESTION_TEXT = L"ゲームを終了しますか？";
const wchar_t* const YES_TEXT = L"はい";
const wchar_t* const NO_TEXT = L"いいえ";

struct QuitConfirmState {
    Handle hTask;
    std::int32_t cursor = CURSOR_YES;
    std::int32_t frameCount = 0;  // frames since the question was shown
    TextSprite* pQuestion = nullptr;
    // The cursor value indexes this array directly, so AskFrame's blink needs no mapping from
    // cursor to sprite.
    TextSprite* pAnswers[2] = {};  // yes, no: indexed by the cursor
    Sprite2D* pBand = nullptr;
};

QuitConfirmState g_state;

TextSprite* MakeText(const wchar_t* text, int x, int y) {
    TextSprite* sprite = PSys::NewSprite<TextSprite>();
    sprite->rec.text = text;
    sprite->rec.x = x;
    sprite->rec.y = y;
    sprite->rec.attribute = TEXT_ATTRIBUTE;
    PSys::LinkSprite(sprite, TEXT_PRIORITY, 0);
    return sprite;
}

Sprite2D* MakeBand() {
    Sprite2D* sprite = PSys::NewSprite<Sprite2D>();
    sprite->rec.x = 0;
    sprite->rec.y = 108;
    // The band is as wide as the render target and 32 high from y 108, so it lies behind the
    // question row at 108 and the answer row at 124.
    const std::int16_t rect[4] = {0, 0, static_cast<std::int16_t>(GetRenderTargetSize()), BAND_HEIGHT};
    SetSpriteImage(sprite, 0, rect);
    sprite->rec.attribute = BAND_ATTRIBUTE;
    sprite->rec.colour = BAND_COLOUR;
    sprite->rec.alpha = BAND_ALPHA;
    PSys::LinkSprite(sprite, BAND_PRIORITY, 0);
    return sprite;
}

// Unlinks and frees one of the question's sprites.
template <class Kind>
void Drop(Kind*& sprite) {
    // A null pointer is skipped, and the pointer is nulled after freeing, so the getters return
    // null once the question is gone.
    if (sprite == nullptr) return;
    PSys::UnlinkSprite(sprite);
    PSys::FreeSprite(sprite);
    sprite = nullptr;
}

Param InvalidState() {
    VM_ASSERT(!"Invalid State");
    // The reply -1 still reaches the caller after the assertion.
    return -1;
}

// Enters the question: the cursor on yes, sound 11, the three texts and the band.
void ShowQuestion() {
    g_state.cursor = CURSOR_YES;
    g_state.frameCount = 0;
    PlaySe(SE_ASK, 0);
    g_state.pQuestion = MakeText(QUESTION_TEXT, 60, 108);
    g_state.pAnswers[CURSOR_YES] = MakeText(YES_TEXT, 100, 124);
    g_state.pAnswers[CURSOR_NO] = MakeText(NO_TEXT, 150, 124);
    g_state.pBand = MakeBand();
}

// Leaves it: the band, then yes, no and the question go.
void HideQuestion() {
    Drop(g_state.pBand);
    Drop(g_state.pAnswers[CURSOR_YES]);
    Drop(g_state.pAnswers[CURSOR_NO]);
    Drop(g_state.pQuestion);
}

// One frame of the question.
void AskFrame(Handle self) {
    ++g_state.frameCount;
    // This is checked before any button, so a repeated close quits even when a cursor or answer
    // button is pressed in the same frame.
    if (IsCloseRepeated() != 0) {
        PlaySe(SE_QUIT, 0);
        ConfirmQuit();
        return;
    }
    const SystemCore& core = GetSystemCore();
    if (core.IsTriggeredLeft() != 0 || core.IsTriggeredRight() != 0) {
        PlaySe(SE_CURSOR, 0);
        // With only two answers, left and right both toggle 0↔1. Both answers are un-hidden so
        // that one left hidden by a blink does not stay hidden.
        g_state.cursor = (g_state.cursor + 1) % 2;
        g_state.pAnswers[CURSOR_YES]->rec.attribute &= ~ATR_HIDE;
        g_state.pAnswers[CURSOR_NO]->rec.attribute &= ~ATR_HIDE;
    }
    if (core.IsTriggeredAttack() != 0) {
        if (g_state.cursor == CURSOR_YES) {
            PlaySe(SE_QUIT, 0);
            ConfirmQuit();
        } else {
            PlaySe(SE_ASK, 0);
            PSys::ChangeTaskProcess(self, &QuitConfirmEnd);
        }
    } else if (core.IsTriggeredRun() != 0) {
        PlaySe(SE_ASK, 0);
        PSys::ChangeTaskProcess(self, &QuitConfirmEnd);
    } else if (g_state.frameCount % BLINK_PERIOD == 0) {
        g_state.pAnswers[g_state.cursor]->rec.attribute ^= ATR_HIDE;
    }
}

}  // namespace

void StartQuitConfirm() {
    ClearQuitFlags();
    // The state is reset before the task is created, so hTask keeps the new handle rather than
    // being cleared.
    g_state = QuitConfirmState{};
    g_state.hTask = PSys::CreateTask(&QuitConfirmIdle, QUIT_CONFIRM_PRIORITY, nullptr);
}

void ConfirmQuit() {
    PermitClose();
    // The close request the window would get, answered at once: permitted now, so it closes.
    if (AnswerCloseRequest() && IsPlatformInstalled()) GetPlatform().GetApplication().CloseWindow();
}

Param QuitConfirmIdle(Handle self) {
    const Param type = PSys::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY) return 0;
    if (type != TASKMSG_FRAME) return InvalidState();
    // The switch happens only on a frame message. Ask's create message then builds the question.
    if (IsCloseRequested() != 0) PSys::ChangeTaskProcess(self, &QuitConfirmAsk);
    return 0;
}

Param QuitConfirmAsk(Handle self) {
    const Param type = PSys::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE) {
        ShowQuestion();
        return 0;
    }
    if (type == TASKMSG_DESTROY) {
        HideQuestion();
        return 0;
    }
    if (type != TASKMSG_FRAME) return InvalidState();
    AskFrame(self);
    return 0;
}

Param QuitConfirmEnd(Handle self) {
    const Param type = PSys::GetTaskMessage(self).GetType();
    if (type == TASKMSG_CREATE || type == TASKMSG_DESTROY) return 0;
    if (type != TASKMSG_FRAME) return InvalidState();
    // End clears the close flags here, one frame after leaving Ask, so the game stays frozen
    // through that frame.
    ClearQuitFlags();
    PSys::ChangeTaskProcess(self, &QuitConfirmIdle);
    return 0;
}

Handle GetQuitConfirmTask() { return g_state.hTask; }
int GetQuitConfirmCursor() { return g_state.cursor; }

TextSprite* GetQuitConfirmText(int index) {
    if (index == 0) return g_state.pQuestion;
    // Indices 1 and 2 map to cursor values 0 (yes) and 1 (no). Any other index gives null.
    return index == 1 || index == 2 ? g_state.pAnswers[index - 1] : nullptr;
}

Sprite2D* GetQuitConfirmBand() { return g_state.pBand; }
