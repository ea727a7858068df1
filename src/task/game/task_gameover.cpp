#include "task/game/task_gameover.h"

namespace {
int s_open = 0;
int s_result = 0;
}  // namespace

void CreateGameOver() {
    s_open = 1;
    s_result = 0;
}

int GetGameOverResult() { return s_result; }
void SetGameOverResult(int n) { s_result = n; }
void DestroyGameOver() { s_open = 0; }
int IsGameOverOpen() { return s_open; }
