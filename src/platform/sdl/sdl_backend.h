// The SDL2 + OpenGL 3.3 core + SDL2_mixer backend of the platform layer, for the game.
//
//     SdlBackend backend;
//     if (!backend.Initialize()) return 1;
//     InstallPlatform(&backend.platform());
//
// Its audio device is the one the program links in (sdl_audio_device.h): the game's loads the mixer
// from a module while the window opens.
//
// SDL's video driver comes from the environment only (SDL_VIDEODRIVER=offscreen runs without a
// display); with none named and no display found, the backend does not start. SDL turns SIGINT
// and SIGTERM into close requests while the backend is initialised.
#pragma once

#include <memory>

#include "platform/platform.h"

class SdlBackend {
public:
    SdlBackend();
    // Closes the window without callbacks, closes audio and input, and ends SDL.
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Starts SDL's video and events and the input subsystems; false (with the reason on the debug
    // output) when SDL cannot start, or when no video driver was named and SDL found no display,
    // only a driver whose windows nobody sees.
    bool Initialize();
    Platform& platform();

private:
    struct Devices;
    std::unique_ptr<Devices> devices_;
    bool initialized_ = false;
};
