#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "platform/debug_output.h"
#include "platform/sdl/gl_device.h"
#include "platform/sdl/sdl_audio_device.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_window.h"

struct SdlBackend::Devices {
    SdlWindow window;
    GlGraphicsDevice graphics{window};
    std::unique_ptr<AudioDevice> audio = MakeSdlAudioDevice();
    SdlInput input;
    Platform platform{window, graphics, *audio, input};
};

namespace {

// Nobody sees the offscreen driver's pictures, which Mesa's software rasteriser draws: it draws
// them on the thread that asks for them. With rasteriser threads of its own, a draw or copy that
// finds every queued batch still in their hands waits for one inside the frame, and that wait was
// seen on memory the finished batch had already freed (heap corruption and hangs in long runs);
// without them there is no hand-over to wait on, and the game's frames are still drawn in time
// (a thread per core spends most of its time handing tiles round). A setting already in the
// environment is kept. Read when the first OpenGL window opens, so it is set before.
void LimitSoftwareRendererThreads() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && SDL_strcmp(driver, "offscreen") == 0) setenv("LP_NUM_THREADS", "0", 0);
}

// How a display variable stands, for the message below.
std::string DescribeVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] == '\0') return std::string(name) + " is not set";
    return std::string(name) + "=" + value + " cannot be reached";
}

// With no video driver asked for, SDL tries the displays it knows and, finding none, falls back to
// a driver whose windows nobody sees: the game would then run unseen for as long as it is left.
// Such a start is refused with what was missing and how to run without a display. A driver the
// environment names (offscreen for tests and CI) is always taken as asked.
bool FoundADisplay() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked != nullptr && asked[0] != '\0') return true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || (SDL_strcmp(driver, "offscreen") != 0 && SDL_strcmp(driver, "dummy") != 0)) return true;
    DebugPrintf("no display to show the game on: %s, %s, and SDL_VIDEODRIVER names no video driver (SDL fell back to "
                "\"%s\", whose windows nobody sees). Without a display, run either with `SDL_VIDEODRIVER=offscreen "
                "SDL_AUDIODRIVER=dummy` (nothing is shown) or under `xvfb-run`.\n",
                DescribeVariable("DISPLAY").c_str(), DescribeVariable("WAYLAND_DISPLAY").c_str(), driver);
    return false;
}

}  // namespace

SdlBackend::SdlBackend() : devices_(std::make_unique<Devices>()) {}

SdlBackend::~SdlBackend() {
    devices_->window.Close();
    devices_->audio->Close();
    devices_->input.Shutdown();
    if (initialized_) SDL_Quit();
}

bool SdlBackend::Initialize() {
    if (initialized_) return true;
    // Closing the window is a close request like any other, not a quit of its own; only
    // SIGINT and SIGTERM raise SDL_QUIT.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        DebugPrintf("SDL cannot start: %s\n", SDL_GetError());
        return false;
    }
    if (!FoundADisplay()) {
        SDL_Quit();
        return false;
    }
    initialized_ = true;
    LimitSoftwareRendererThreads();
    devices_->input.Initialize();
    return true;
}

Platform& SdlBackend::platform() { return devices_->platform; }
