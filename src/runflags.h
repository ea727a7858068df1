// The application's run flags: small program-wide switches that the window side sets and the
// frame move and the render passes read. All of them start as listed and live for the whole run.
//
//   flag             at start  set by                                      read by
//   CloseRequested   0         a close request of the window               the frame move
//   CloseRepeated    0         a second close request before the answer    the quit confirmation
//   ClosePermitted   0         ConfirmQuit (the player said yes)           the close-request answer
//   AppActive        0         the activation callback (focus in and out)  the frame move
//   FrameLimiterOn   0         F5, "@FPS"                                   the frame move
//   game pause       0, 0      the game run, "@RES TASK"; start-up (0, 0)  the frame move
//   GameDrawEnable   1         the game run; start-up (1)                  the render passes
#pragma once

#include <cstdint>

// A close request of the window: raises CloseRequested, and CloseRepeated when CloseRequested
// was raised already.
void NoteCloseRequest();
int IsCloseRequested();
int IsCloseRepeated();
// Yes to the quit confirmation: the next close request closes the window.
void PermitClose();
int IsClosePermitted();
// The window's rule for a close request: the request is noted (NoteCloseRequest), and the answer
// is whether the window may close now, which only a permitted close may. Until the player has
// confirmed, a close request therefore only freezes the game and lets the question be asked.
bool AnswerCloseRequest();
// Clears the three close flags (the quit confirmation, once it has its answer).
void ClearQuitFlags();

void SetAppActive(int active);
int IsAppActive();

void SetFrameLimiter(int on);
int IsFrameLimiterOn();

// While paused, PG and P2 get no frame; with mode bit 0 set they still run at priorities 2, 8,
// 10 and 12.
void SetGameTaskPause(int paused, std::uint32_t mode);
int IsGameTaskPaused();
// The whole pause (no priority runs) for a menu, a screen or a stage change, and its end.
inline void PauseGamePools() { SetGameTaskPause(1, 0); }
inline void ResumeGamePools() { SetGameTaskPause(0, 0); }
std::uint32_t GetGameTaskPauseMode();

// While 0 the sprites of P2 and PG are not drawn.
void SetGameDrawEnable(int enable);
int IsGameDrawEnabled();

// The graphics device's fog switch; stops on "pd3dDevice" while there is no device.
void SetFogEnable(int flag);

// Every flag back to its value at start (a test build that starts up again).
void ResetRunFlags();
