#include "quillmesh_app.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>

#include "d3dservice.h"
#include "debug_display_flags.h"
#include "orv.h"
#include "quillmesh_cmdline.h"
#include "quillmesh_device.h"
#include "quillmesh_hud.h"
#include "render_frame.h"
#include "orvcore.h"
#include "orvframe.h"
#include "orvtrace.h"
#include "platform/keycode.h"
#include "runflags.h"
#include "system/control/control_names.h"
#include "system/control/forcefeedback.h"

namespace {

constexpr std::uint32_t BACKGROUND_COLOUR = 0xff000000;  // opaque black

// The game's side of the window: the frame move of the binding, a cleared back buffer, the
// activation flag and the close flags.
class GameCallbacks : public ApplicationCallbacks {
public:
    void OnFrameMove(double time, float elapsed) override { DispatchFrameMove(); }
    bool OnDeviceCreated(GraphicsDevice& device, BackBufferSize) override { return HandleDeviceCreated(device); }
    bool OnDeviceReset(GraphicsDevice& device, BackBufferSize) override { return HandleDeviceReset(device); }
    void OnDeviceLost() override { HandleDeviceLost(); }
    void OnDeviceDestroyed() override { HandleDeviceDestroyed(); }
    void OnFrameRender(GraphicsDevice& device, double time, float elapsed) override {
        if (GetEffect() == nullptr) {
            device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER, BACKGROUND_COLOUR, 1.0f);
            return;
        }
        Render(device, *GetEffect(), IsDebugDisplayShown() != 0);
    }
    void OnKeyboard(const KeyEvent& key) override { HandleKeyboard(key); }
    // The HUD's buttons take clicks only while the debug display shows them.
    void OnMouseClick(int x, int y) override { HudClick(x, y); }
    void OnActivate(bool active) override {
        SetAppActive(active ? 1 : 0);
        ForceFeedbackWindowHook(WINDOWMSG_ACTIVATE, active ? 1 : 0);
    }
    // A close request only freezes the game for the quit confirmation's question; the window
    // closes once the player has confirmed (ConfirmQuit).
    bool OnCloseRequested() override { return AnswerCloseRequest(); }
};

GameCallbacks g_gameCallbacks;
Platform* g_pGamePlatform = nullptr;

long long Nanoseconds(const timespec& time) { return time.tv_sec * 1000000000LL + time.tv_nsec; }

}  // namespace

void HandleKeyboard(const KeyEvent& key) {
    if (!key.down) {
        SetLastKeyDown(0);
        return;
    }
    // The latest key pressed, for the key-assignment screen.
    const int vk = VirtualKeyOfScancode(key.scancode) & 0xff;
    SetLastKeyDown(vk);
    if (vk == VK_DEBUG_DISPLAY) RequestDebugDisplayToggle();
    if (vk == VK_FRAME_LIMITER) SetFrameLimiter(IsFrameLimiterOn() ? 0 : 1);
}

WindowSettings GameWindowSettings() {
    WindowSettings settings;
    settings.title = WINDOW_TITLE;
    // A square window one pixel wider than the screen size that "*prev" may have set.
    settings.windowedWidth = GetWindowSize() + 1;
    settings.windowedHeight = GetWindowSize() + 1;
    settings.fullScreenWidth = FULL_SCREEN_WIDTH;
    settings.fullScreenHeight = FULL_SCREEN_HEIGHT;
    settings.fullScreen = GetSystemCore().optionData.flags.Test(OPTION_FLAG_FULLSCREEN);
    ApplyCommandLine(GetGameCommandLine(), settings);
    return settings;
}

bool StartGame(GameBackend& backend) {
    OrvInitialize();
    Platform& platform = backend.GetGamePlatform();
    Application& application = platform.GetApplication();
    application.SetCallbacks(&g_gameCallbacks);
    OrvTrace("callbacks set");
    if (!backend.Initialize()) {
        application.SetCallbacks(nullptr);
        return false;
    }
    OrvTrace("backend initialised");
    InstallPlatform(&platform);
    if (!application.OpenWindow(GameWindowSettings())) {
        application.SetCallbacks(nullptr);
        InstallPlatform(nullptr);
        return false;
    }
    OrvTrace("window and device");
    ForceFeedbackWindowHook(WINDOWMSG_CREATE, 0);  // force feedback follows the window
    g_pGamePlatform = &platform;
    OrvStart();
    return true;
}

void EndGame() {
    // The window has gone with the main loop; when it is still open (a test ending its run), it
    // closes as it would have, so the device's objects are released while the device exists.
    if (g_pGamePlatform != nullptr) g_pGamePlatform->GetApplication().CloseWindow();
    ForceFeedbackWindowHook(WINDOWMSG_DESTROY, 0);
    OrvShutdown();
    if (g_pGamePlatform != nullptr) g_pGamePlatform->GetApplication().SetCallbacks(nullptr);
    g_pGamePlatform = nullptr;
    InstallPlatform(nullptr);
}

bool StopsAfterFirstFrame() {
    const char* stop = std::getenv(STOP_AFTER_FIRST_FRAME_VARIABLE);
    return stop != nullptr && stop[0] != '\0';
}

int RunGame(GameBackend& backend) {
    if (!StartGame(backend)) return 1;
    if (StopsAfterFirstFrame()) {
        const bool presented = GetPlatform().GetApplication().Step();
        timespec now{};
        timespec cpu{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        if (presented) {
            std::printf("first frame presented %lld cpu %lld\n", Nanoseconds(now), Nanoseconds(cpu));
            std::fflush(stdout);
        }
        EndGame();
        return presented ? 0 : 1;
    }
    // The player's game runs at 60 frames a second; tests run the same frames unpaced.
    GetPlatform().GetApplication().SetPaced(true);
    GetPlatform().GetApplication().MainLoop();
    OrvTrace("main loop ended");
    EndGame();
    return 0;
}
