// The program's entry point: installs the SDL backend, opens the window "Velmora 3D" and runs
// the main loop until the window closes.
#include <cstdint>

#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"

namespace {

constexpr int WINDOW_EDGE = 481;  // the square window's edge in pixels
constexpr int FULL_SCREEN_WIDTH = 640;
constexpr int FULL_SCREEN_HEIGHT = 480;
constexpr std::uint32_t BACKGROUND_COLOUR = 0xff000000;  // opaque black

// The game's side of the window: each frame clears the back buffer; a close request closes.
class GameCallbacks : public ApplicationCallbacks {
public:
    void OnFrameRender(GraphicsDevice& device, double time, float elapsed) override {
        device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER, BACKGROUND_COLOUR, 1.0f);
    }
};

}  // namespace

int main() {
    SdlBackend backend;
    if (!backend.Initialize()) return 1;
    InstallPlatform(&backend.platform());
    Platform& platform = GetPlatform();

    GameCallbacks callbacks;
    Application& application = platform.GetApplication();
    application.SetCallbacks(&callbacks);
    WindowSettings settings;
    settings.title = "Velmora 3D";
    settings.windowedWidth = WINDOW_EDGE;
    settings.windowedHeight = WINDOW_EDGE;
    settings.fullScreenWidth = FULL_SCREEN_WIDTH;
    settings.fullScreenHeight = FULL_SCREEN_HEIGHT;
    settings.fullScreen = false;
    if (!application.OpenWindow(settings)) {
        InstallPlatform(nullptr);
        return 1;
    }
    platform.GetInput().StopTextInput();
    platform.GetAudio().Open();

    application.MainLoop();

    platform.GetAudio().Close();
    application.SetCallbacks(nullptr);
    InstallPlatform(nullptr);
    return 0;
}
