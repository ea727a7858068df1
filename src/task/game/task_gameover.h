// The game-over screen as far as the game run needs it: it shows nothing yet, and its result is
// 0 (none yet) until one is set.
#pragma once

// Opens the screen with its result 0.
void CreateGameOver();
// 0 none yet, else the chosen value.
int GetGameOverResult();
// Sets the result as a choice on the screen would.
void SetGameOverResult(int n);
// Closes the screen.
void DestroyGameOver();
// 1 while the screen is open.
int IsGameOverOpen();
