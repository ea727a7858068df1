/*
 * Runs the game-over screen from one shared GameOverWork, g_over. CreateGameOver resets it, starts
 * the music, builds the letter, question, choice and cursor sprites on the status common texture
 * with the menu hidden, and starts two P1 tasks. The wave task moves the letters every frame. The
 * state task waits, then asks the two questions. The second answer goes to CloseGameOver, which
 * stores the result, stops the wave task and the music, releases every sprite and kills the state
 * task, whose cleared handle IsGameOverOpen then reads.
 */
#include "task/game/task_gameover.h"

#include <cmath>

#include "orvcore.h"
#include "system/sound/sound_calls.h"
#include "task/game/sub_statusview.h"
#include "task/screen_cursor.h"
#include "task/screen_task.h"
#include "task/task_state.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

constexpr int GAMEOVER_TASK_PRIORITY = 4;
constexpr int GAMEOVER_PRIORITY = 6;
constexpr int GAMEOVER_CURSOR_PRIORITY = 7;
constexpr std::uint32_t GAMEOVER_ATTRIBUTE = 0x6000000;
constexpr std::uint32_t GAMEOVER_CURSOR_ATTRIBUTE = 0x4030000;
constexpr std::uint32_t GAMEOVER_CURSOR_COLOUR = 0xFF00C800;
constexpr int CHOICE_X = 88;
constexpr int CHOICE_STEP = 48;
constexpr int CHOICE_Y = 176;
constexpr int SOUND_QUESTION = 11;
constexpr int SOUND_ANSWER = 13;

constexpr ImageRect LETTER_IMAGES[GAMEOVER_LETTER_NUM] = {{0, 224, 24, 32},  {24, 224, 16, 32}, {40, 224, 24, 32},
                                                          {64, 224, 16, 32}, {80, 224, 24, 32}, {104, 224, 16, 32},
                                                          {120, 224, 16, 32}, {136, 224, 16, 32}};
constexpr ImageRect QUESTION_IMAGES[2] = {{0, 192, 128, 16}, {0, 208, 160, 16}};
constexpr ImageRect CHOICE_IMAGES[2] = {{0, 144, 48, 16}, {0, 160, 48, 16}};
constexpr ImageRect CURSOR_IMAGE = {0, 176, 48, 16};

GameOverWork g_over;

// A quad of the screen: the common texture, shown unless said.
Sprite2D* NewGameOverSprite(int x, int y, const ImageRect& rect, int priority, std::uint32_t attribute) {
    return NewScreenSprite(x, y, STATUS_COMMON_TEXTURE, rect, priority, attribute);
}

void SetMenuVisible(bool visible) {
    ShowScreenSprite(g_over.question, visible);
    for (Sprite2D* choice : g_over.choices) ShowScreenSprite(choice, visible);
    ShowScreenSprite(g_over.cursorSprite, visible);
}

// The cursor sits over choice n at x = 88 + 48 · n: 88 for choice 0 and 136 for choice 1, the same
// x as the choice sprites built in CreateGameOver.
void PlaceCursor() { g_over.cursorSprite->rec.x = CHOICE_X + CHOICE_STEP * g_over.cursor; }

void ShowQuestion(int n) {
    SetSpriteImage(g_over.question, STATUS_COMMON_TEXTURE, QUESTION_IMAGES[n]);
    g_over.cursor = 0;
    PlaceCursor();
    SetMenuVisible(true);
    PlaySe(SOUND_QUESTION, 0);
}

void CloseGameOver(int r) {
    g_over.result = r;
    const Handle hWave = g_over.hWaveTask;
    const Handle hState = g_over.hStateTask;
    // Both handles are cleared before the kills. IsGameOverOpen then returns 0, so a later
    // DestroyGameOver finds the screen closed and does nothing.
    g_over.hWaveTask = g_over.hStateTask = Handle();
    P1::KillTask(hWave);
    GetSystemCore().musicPlayer.StopMusic();
    for (Sprite2D*& letter : g_over.letters) ReleaseStatusSprite(letter);
    ReleaseStatusSprite(g_over.question);
    for (Sprite2D*& choice : g_over.choices) ReleaseStatusSprite(choice);
    ReleaseStatusSprite(g_over.cursorSprite);
    P1::KillTask(hState);  // the state task itself: last
}

// A question's frame: attack answers with the choice under the cursor (true, sound 13); left and
// right move the cursor, which glows.
bool Answered() {
    if (GetSystemCore().IsTriggeredAttack()) {
        PlaySe(SOUND_ANSWER, 0);
        return true;
    }
    // The cursor sprite moves only when MoveChoiceLeftRight reports a change of g_over.cursor.
    if (MoveChoiceLeftRight(g_over.cursor)) PlaceCursor();
    GlowCursor(g_over.cursorSprite);
    return false;
}

void SecondQuestionFrame(Handle) {
    // Choice 0 is yes. The first answer adds 2 for yes and 1 for no, and the second adds 2 more
    // for yes. Yes, yes gives 2 + 2 = 4; no, yes gives 1 + 2 = 3; yes, no gives 2 + 0 = 2; no, no
    // gives 1 + 0 = 1.
    if (Answered()) CloseGameOver((g_over.firstAnswer != 0 ? 2 : 1) + (g_over.cursor == 0 ? 2 : 0));
}

Param GameOverSecondQuestion(Handle self) {
    static const TaskStateCalls calls{[](Handle) { ShowQuestion(1); }, nullptr, &SecondQuestionFrame};
    return AnswerTaskState<P1>(self, calls);
}

void FirstQuestionFrame(Handle self) {
    if (!Answered()) return;
    // The first answer is kept before the change of state, because the second question's entry
    // resets the cursor to 0.
    g_over.firstAnswer = g_over.cursor == 0 ? 1 : 0;
    P1::ChangeTaskProcess(self, &GameOverSecondQuestion);
}

Param GameOverFirstQuestion(Handle self) {
    static const TaskStateCalls calls{[](Handle) { ShowQuestion(0); }, nullptr, &FirstQuestionFrame};
    return AnswerTaskState<P1>(self, calls);
}

Param GameOverWaitState(Handle self) {
    static const TaskStateCalls calls{
        [](Handle) {
            SendMainScreen(5);
            SendMainScreen(1);
        },
        nullptr,
        [](Handle task) {
            // Counting from 0 in steps of 2, the counter first passes 150 on the 76th frame (152),
            // when the first question appears.
            g_over.wait += 2;
            if (g_over.wait > GAMEOVER_WAIT_LIMIT) P1::ChangeTaskProcess(task, &GameOverFirstQuestion);
        },
    };
    return AnswerTaskState<P1>(self, calls);
}

Param GameOverWaveTask(Handle self) {
    static const TaskStateCalls calls{
        [](Handle) {
            // Entry restarts the wave at phase 0, clears the wait counter and hides the menu, so
            // only the letters show.
            g_over.phase = 0.0f;
            g_over.wait = 0;
            SetMenuVisible(false);
        },
        nullptr,
        [](Handle) {
            // The phase grows 0.04 radians a frame while neighbouring letters stay 0.5 radians
            // apart, so the row keeps its wave shape as it travels.
            g_over.phase += 0.04f;
            for (int i = 0; i < GAMEOVER_LETTER_NUM; ++i) g_over.letters[i]->rec.y = GameOverLetterY(i, g_over.phase);
        },
    };
    return AnswerTaskState<P1>(self, calls);
}

}  // namespace

int GameOverLetterY(int i, float phase) {
    const float angle = 0.5f * static_cast<float>(i) + phase;
    // The y stays within 80 .. 112. Letter 0 at phase 0 gives 16 · sin 0 + 96 = 96; letter 3 gives
    // 16 · sin 1.5 + 96 ≈ 111.96, truncated to 111.
    return static_cast<int>(16.0f * std::sin(angle) + 96.0f);
}

Handle CreateGameOver() {
    g_over = GameOverWork();
    GetSystemCore().musicPlayer.LoadMusic(GAMEOVER_MUSIC_FILE);
    PlayBgm(0);
    for (int i = 0; i < GAMEOVER_LETTER_NUM; ++i)
        g_over.letters[i] = NewGameOverSprite(32 + 24 * i, GameOverLetterY(i, 0.0f), LETTER_IMAGES[i],
                                              GAMEOVER_PRIORITY, GAMEOVER_ATTRIBUTE);
    g_over.question = NewGameOverSprite(56, 156, QUESTION_IMAGES[0], GAMEOVER_PRIORITY, GAMEOVER_ATTRIBUTE);
    for (int i = 0; i < 2; ++i)
        g_over.choices[i] = NewGameOverSprite(CHOICE_X + CHOICE_STEP * i, CHOICE_Y, CHOICE_IMAGES[i], GAMEOVER_PRIORITY,
                                              GAMEOVER_ATTRIBUTE);
    g_over.cursorSprite =
        NewGameOverSprite(CHOICE_X, CHOICE_Y, CURSOR_IMAGE, GAMEOVER_CURSOR_PRIORITY, GAMEOVER_CURSOR_ATTRIBUTE);
    g_over.cursorSprite->rec.colour = GAMEOVER_CURSOR_COLOUR;
    SetMenuVisible(false);
    // The wave task is made first and the state task second. The caller gets only the wave task's
    // handle, while g_over keeps both.
    g_over.hWaveTask = P1::CreateTask(&GameOverWaveTask, GAMEOVER_TASK_PRIORITY, nullptr);
    g_over.hStateTask = P1::CreateTask(&GameOverWaitState, GAMEOVER_TASK_PRIORITY, nullptr);
    return g_over.hWaveTask;
}

int GetGameOverResult() { return g_over.result; }
void SetGameOverResult(int n) { g_over.result = n; }
// The screen counts as open only with a non-null state handle that P1 still reports as a live
// task.
int IsGameOverOpen() { return !g_over.hStateTask.IsNull() && P1::EnableTaskHandle(g_over.hStateTask) ? 1 : 0; }

void DestroyGameOver() {
    // A close from here keeps whatever result is stored, which is 0 when no question was answered.
    if (IsGameOverOpen()) CloseGameOver(g_over.result);
}
const GameOverWork& GetGameOverWork() { return g_over; }
