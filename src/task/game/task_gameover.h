// The game-over screen: shown after the hero has died. It plays "bgm\dpa.mid" once, makes eight
// letters ride a sine wave, waits 76 frames and then asks two yes/no questions in turn, "save?"
// and "continue?". The pair of answers is the result the game run finishes its screen with:
// 4 (yes, yes), 3 (no, yes), 2 (yes, no), 1 (no, no).
#pragma once

#include <cstdint>

#include "typesafeprocess/p_system/handle.h"
#include "typesafeprocess/p_system/param.h"
#include "typesafeprocess/p_system/sprite_kinds.h"

constexpr const char* GAMEOVER_MUSIC_FILE = "bgm\\dpa.mid";
constexpr int GAMEOVER_LETTER_NUM = 8;
constexpr int GAMEOVER_WAIT_LIMIT = 150;  // the wait counter grows by 2 a frame until past this

struct GameOverWork {
    std::int32_t result = 0;
    float phase = 0.0f;
    std::int32_t wait = 0;
    std::int32_t cursor = 0;
    std::int32_t firstAnswer = 0;  // 1 when the first question was answered with choice 0
    Handle hWaveTask;
    Handle hStateTask;
    Sprite2D* letters[GAMEOVER_LETTER_NUM] = {};
    Sprite2D* question = nullptr;
    Sprite2D* choices[2] = {};
    Sprite2D* cursorSprite = nullptr;
};

// Result 0; the music loaded and played once; the letters (visible) and the question menu
// (hidden); the wave task, then the state task (P1, priority 4). Returns the wave task's handle.
Handle CreateGameOver();
// 0 until both questions are answered, then 4, 3, 2 or 1.
int GetGameOverResult();
// Sets the result as if the questions had been answered (tests).
void SetGameOverResult(int n);
// 1 while the screen's tasks run.
int IsGameOverOpen();
// Takes the screen down when the game leaves its game-over state; nothing once it has closed.
void DestroyGameOver();

// The y of letter i at the given phase: trunc(16 · sin(0.5 i + phase) + 96) in 32-bit floats.
int GameOverLetterY(int i, float phase);

// What tests read.
const GameOverWork& GetGameOverWork();
