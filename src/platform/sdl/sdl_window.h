// The SDL window with its OpenGL 3.3 core context and the device's back buffer. It turns SDL's
// events into the layer's window events: the close button and SDL_QUIT (which SDL raises for
// SIGINT and SIGTERM) both become close requests; closing the window never ends the program by
// itself. Full screen covers the desktop without changing the display mode; the back buffer
// keeps the asked size and is shown scaled (see gl_back_buffer.h); a left click on that picture
// becomes a click at the back-buffer pixel under it, a click on a bar is dropped. The window is
// placed over its whole display before it asks for full screen, so that it covers the display
// even where no window manager carries the request out (a bare X session running only the game);
// back in a window it returns to where it was.
//
// Paced, vertical sync is asked for only on a display of 60·n Hz (`SwapIntervalForRefreshRate`),
// decided when pacing is switched, the window opens, switches to or from full screen, or moves to
// another display; a driver that refuses the interval leaves it at 0. Unpaced, it is always 0.
#pragma once

#include <SDL.h>

#include "platform/sdl/gl_back_buffer.h"
#include "platform/sdl/gl_context_listener.h"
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
    void SetPaced(bool paced) override;
    int GetSwapInterval() const override { return swapInterval_; }

    // Shows the back buffer in the window and binds it again for the next frame. Under the
    // offscreen video driver, whose windows nobody sees, the copy and the swap are left out: the
    // frame's commands are only flushed (read-back works from the back buffer all the same).
    void Present();
    // False under the offscreen video driver.
    bool seen() const { return seen_; }
    // The graphics device, told when the context comes and goes; null for none.
    void SetContextListener(GlContextListener* listener) { listener_ = listener; }

    SDL_Window* handle() const { return window_; }
    // The loaded OpenGL functions; valid while the window is open.
    const GlFunctions& gl() const { return gl_; }
    const GlBackBuffer& backBuffer() const { return backBuffer_; }
    // The display's refresh rate as last read (0 unknown) and the swap interval asked for then.
    int refreshRate() const { return refreshRate_; }
    int swapInterval() const { return swapInterval_; }

private:
    // Moves and sizes the window over the whole of its display. SDL's desktop full screen leaves
    // the resizing to the window manager but draws for the display's size at once: with no window
    // manager the window would keep its size and show a magnified corner of the picture.
    void CoverDisplay();
    // Reads the refresh rate of the window's display and sets the swap interval from it.
    void ChoosePacing();
    // The back-buffer point under a window point; false beside the picture.
    bool ClickPoint(int x, int y, BackBufferPoint& point) const;

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    GlFunctions gl_;
    GlBackBuffer backBuffer_;
    GlContextListener* listener_ = nullptr;
    int refreshRate_ = 0;
    int swapInterval_ = 0;
    int windowedX_ = SDL_WINDOWPOS_CENTERED;  // where the window goes back to from full screen
    int windowedY_ = SDL_WINDOWPOS_CENTERED;
    bool paced_ = false;
    bool seen_ = true;
};
