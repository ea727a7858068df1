#include "platform/sdl/sdl_window.h"

#include "platform/debug_output.h"
#include "platform/presentation.h"

namespace {

WindowEvent CloseRequest() {
    WindowEvent event;
    event.type = WindowEventType::CloseRequest;
    return event;
}

}  // namespace

bool SdlWindow::Open(const char* title, int width, int height, bool fullScreen) {
    Close();
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | (fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Opened in full screen, the window is made over the whole first display (see CoverDisplay);
    // left, it comes back centred.
    windowedX_ = SDL_WINDOWPOS_CENTERED;
    windowedY_ = SDL_WINDOWPOS_CENTERED;
    SDL_Rect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height};
    if (fullScreen && SDL_GetDisplayBounds(0, &place) != 0) {
        place = SDL_Rect{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height};
    }
    window_ = SDL_CreateWindow(title, place.x, place.y, place.w, place.h, flags);
    if (window_ == nullptr) {
        DebugPrintf("window: SDL_CreateWindow failed: %s\n", SDL_GetError());
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        DebugPrintf("window: no OpenGL 3.3 core context: %s\n", SDL_GetError());
        Close();
        return false;
    }
    if (SDL_GL_MakeCurrent(window_, context_) != 0 || !LoadGlFunctions(gl_)) {
        DebugPrintf("window: the OpenGL context cannot be used: %s\n", SDL_GetError());
        Close();
        return false;
    }
    // The offscreen driver's windows are seen by nobody: their pictures are only read back.
    const char* driver = SDL_GetCurrentVideoDriver();
    seen_ = driver == nullptr || SDL_strcmp(driver, "offscreen") != 0;
    ChoosePacing();
    if (!backBuffer_.Create(gl_, width, height)) {
        Close();
        return false;
    }
    if (listener_ != nullptr) listener_->OnContextCreated();
    return true;
}

void SdlWindow::Close() {
    if (context_ != nullptr) {
        // The device's objects are deleted in their own context, and only once the driver has
        // finished every command that draws with them: its rasteriser must not be left working
        // on buffers, textures or framebuffers that are freed, nor on a context that is gone.
        const bool finish = SDL_GL_MakeCurrent(window_, context_) == 0 && gl_.Finish != nullptr;
        if (finish) gl_.Finish();
        if (listener_ != nullptr && backBuffer_.framebuffer() != 0) listener_->OnContextDestroying();
        backBuffer_.Destroy(gl_);
        if (finish) gl_.Finish();
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    gl_ = GlFunctions{};
}

bool SdlWindow::PollEvent(WindowEvent& event) {
    if (window_ == nullptr) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
            case SDL_QUIT:
                event = CloseRequest();
                return true;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                event = WindowEvent{};
                event.type = WindowEventType::Key;
                event.key.scancode = static_cast<int>(e.key.keysym.scancode);
                event.key.down = e.type == SDL_KEYDOWN;
                event.key.alt = (e.key.keysym.mod & KMOD_ALT) != 0;
                event.key.repeat = e.key.repeat != 0;
                return true;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button != SDL_BUTTON_LEFT) break;
                event = WindowEvent{};
                event.type = WindowEventType::MouseClick;
                if (ClickPoint(e.button.x, e.button.y, event.click)) return true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    event = CloseRequest();
                    return true;
                }
                if (e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
                    ChoosePacing();
                    break;
                }
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    event = WindowEvent{};
                    event.type = WindowEventType::Activate;
                    event.active = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                    return true;
                }
                break;
            default:
                break;
        }
    }
    return false;
}

bool SdlWindow::SetFullScreen(bool fullScreen, int width, int height) {
    if (window_ == nullptr) return false;
    const bool wasFullScreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    int windowedWidth = 0;
    int windowedHeight = 0;
    if (fullScreen && !wasFullScreen) {
        SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
        SDL_GetWindowSize(window_, &windowedWidth, &windowedHeight);
        CoverDisplay();
    }
    if (SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        DebugPrintf("window: %s failed: %s\n", fullScreen ? "full screen" : "leaving full screen", SDL_GetError());
        if (windowedWidth > 0) {
            SDL_SetWindowSize(window_, windowedWidth, windowedHeight);
            SDL_SetWindowPosition(window_, windowedX_, windowedY_);
        }
        return false;
    }
    if (!fullScreen) {
        SDL_SetWindowSize(window_, width, height);
        if (wasFullScreen) {
            // The window manager's frame comes back with the window: its size, which SDL learns
            // from the events, is taken into account when the window is put where it was.
            SDL_PumpEvents();
            SDL_SetWindowPosition(window_, windowedX_, windowedY_);
        }
    }
    ChoosePacing();
    // The old back buffer's images go with it: nothing queued may still draw into them.
    gl_.Finish();
    const bool created = backBuffer_.Create(gl_, width, height);
    if (listener_ != nullptr) listener_->OnBackBufferChanged();
    return created;
}

bool SdlWindow::IsShown() const {
    if (window_ == nullptr) return false;
    const Uint32 flags = SDL_GetWindowFlags(window_);
    return (flags & SDL_WINDOW_SHOWN) != 0 && (flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

void SdlWindow::Present() {
    if (window_ == nullptr) return;
    if (!seen_) {
        // Nothing shows the window: the frame is only handed to the driver.
        gl_.Flush();
        return;
    }
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    backBuffer_.CopyToWindow(gl_, width, height);
    SDL_GL_SwapWindow(window_);
    backBuffer_.Bind(gl_);
}

void SdlWindow::CoverDisplay() {
    SDL_Rect bounds{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) return;
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
}

void SdlWindow::ChoosePacing() {
    refreshRate_ = 0;
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) refreshRate_ = mode.refresh_rate;
    swapInterval_ = paced_ ? SwapIntervalForRefreshRate(refreshRate_) : 0;
    // Headless (offscreen, Xvfb) this fails or does nothing; the application's frame pacer then
    // holds the rate by the clock.
    if (SDL_GL_SetSwapInterval(swapInterval_) != 0) swapInterval_ = 0;
}

void SdlWindow::SetPaced(bool paced) {
    paced_ = paced;
    if (window_ != nullptr) ChoosePacing();
}

bool SdlWindow::ClickPoint(int x, int y, BackBufferPoint& point) const {
    int windowWidth = 0;
    int windowHeight = 0;
    int drawableWidth = 0;
    int drawableHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    SDL_GL_GetDrawableSize(window_, &drawableWidth, &drawableHeight);
    if (x < 0 || y < 0 || x >= windowWidth || y >= windowHeight) return false;
    // Mouse positions are in window points; the picture is placed in drawable pixels, which
    // differ on a high-density display. Take the pixel under the point's centre.
    const long long px = (2LL * x + 1) * drawableWidth / (2LL * windowWidth);
    const long long py = (2LL * y + 1) * drawableHeight / (2LL * windowHeight);
    return WindowToBackBuffer(static_cast<int>(px), static_cast<int>(py), drawableWidth, drawableHeight,
                              backBuffer_.width(), backBuffer_.height(), point);
}
