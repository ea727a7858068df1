// The SDL window with its OpenGL 3.3 core context. It turns SDL's events into the layer's
// window events: the close button and SDL_QUIT (which SDL raises for SIGINT and SIGTERM) both
// become close requests; closing the window never ends the program by itself.
#pragma once

#include <SDL.h>

#include "platform/sdl/gl_functions.h"
#include "platform/window_backend.h"

class SdlWindow : public WindowBackend {
public:
    SdlWindow() = default;
    ~SdlWindow() override { Close(); }
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool Open(const char* title, int width, int height, bool fullScreen) override;
    void Close() override;
    bool PollEvent(WindowEvent& event) override;
    bool SetFullScreen(bool fullScreen, int width, int height) override;
    bool IsShown() const override;

    SDL_Window* handle() const { return window_; }
    // The loaded OpenGL functions; valid while the window is open.
    const GlFunctions& gl() const { return gl_; }
    // Sets the viewport to the whole drawable (after opening and after a mode switch).
    void FitViewport();

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    GlFunctions gl_;
};
