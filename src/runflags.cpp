/*
 * Holds every run flag in one file-local record that the setters and getters read and write
 * directly, so a value reads back as last set. Close handling follows a sequence: requests are
 * noted, a permit lets the next answer close, and ClearQuitFlags starts it over.
 */
#include "runflags.h"

#include "common/report.h"
#include "d3dservice.h"

namespace {

// The flags as plain words, with their values at start.
struct RunFlags {
    int closeRequested = 0;
    int closeRepeated = 0;
    int closePermitted = 0;
    int appActive = 0;
    int frameLimiterOn = 0;
    int gamePaused = 0;
    std::uint32_t gamePauseMode = 0;
    int gameDrawEnable = 1;
};

// The only instance; ResetRunFlags overwrites it with a default-built RunFlags, which restores the
// start values above.
RunFlags g_flags;

}  // namespace

void NoteCloseRequest() {
    // Tested before the set below, so only a request that arrives while one is already noted
    // counts as a repeat.
    if (g_flags.closeRequested != 0) g_flags.closeRepeated = 1;
    g_flags.closeRequested = 1;
}

int IsCloseRequested() { return g_flags.closeRequested; }
int IsCloseRepeated() { return g_flags.closeRepeated; }

void PermitClose() { g_flags.closePermitted = 1; }
int IsClosePermitted() { return g_flags.closePermitted; }

bool AnswerCloseRequest() {
    NoteCloseRequest();
    // Noting comes first, so a request that closes the window is still recorded as a request.
    return g_flags.closePermitted != 0;
}

void ClearQuitFlags() {
    g_flags.closeRequested = 0;
    g_flags.closeRepeated = 0;
    g_flags.closePermitted = 0;
}

void SetAppActive(int active) { g_flags.appActive = active; }
int IsAppActive() { return g_flags.appActive; }

void SetFrameLimiter(int on) { g_flags.frameLimiterOn = on; }
int IsFrameLimiterOn() { return g_flags.frameLimiterOn; }

void SetGameTaskPause(int paused, std::uint32_t mode) {
    g_flags.gamePaused = paused;
    g_flags.gamePauseMode = mode;
}
int IsGameTaskPaused() { return g_flags.gamePaused; }
std::uint32_t GetGameTaskPauseMode() { return g_flags.gamePauseMode; }

void SetGameDrawEnable(int enable) { g_flags.gameDrawEnable = enable; }
int IsGameDrawEnabled() { return g_flags.gameDrawEnable; }

void SetFogEnable(int flag) {
    GraphicsDevice* pd3dDevice = GetD3DDevice();
    VM_VERIFY(pd3dDevice);
    pd3dDevice->SetFogEnable(flag != 0);
}

void ResetRunFlags() { g_flags = RunFlags{}; }
