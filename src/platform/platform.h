// The backend selector: the engine reaches the window, graphics, audio and input through the
// installed platform. The game's main installs the SDL backend; tests and tools install the
// null backend. The clock, the debug output and files are plain functions of their own headers.
#pragma once

#include "platform/application.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/window_backend.h"

// One backend's devices and the application built over its window and graphics device. The
// backend owns the devices; they must outlive this object.
class Platform {
public:
    Platform(WindowBackend& window, GraphicsDevice& graphics, AudioDevice& audio, InputDevice& input);
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    Application& GetApplication() { return application_; }
    GraphicsDevice& GetGraphics() { return graphics_; }
    AudioDevice& GetAudio() { return audio_; }
    InputDevice& GetInput() { return input_; }

private:
    GraphicsDevice& graphics_;
    AudioDevice& audio_;
    InputDevice& input_;
    Application application_;
};

// Makes `platform` the one `GetPlatform` returns; null uninstalls.
void InstallPlatform(Platform* platform);
bool IsPlatformInstalled();
// The installed platform; stops with "s_pPlatform" when none is installed.
Platform& GetPlatform();
