/*
 * Runs the window and graphics device through their life cycle and drives the frame loop, calling
 * the engine's callbacks in a fixed order. OpenWindow creates and then resets the device. Step
 * drains window events, handles the close requests counted in pendingCloseRequests_, then moves,
 * renders and presents. CloseWindow and ToggleFullScreen undo the reset before tearing down or
 * switching. The deviceReset_ flag keeps OnDeviceLost from running twice for one reset, and each
 * step rechecks open_ because any callback may close the window.
 */
#include "platform/application.h"

#include "platform/clock.h"
#include "platform/debug_output.h"

Application::Application(WindowBackend& window, GraphicsDevice& device) : window_(window), device_(device) {}

void Application::SetCallbacks(ApplicationCallbacks* callbacks) {
    // Null falls back to the built-in defaults, so callbacks_ is never null and later calls need
    // no check.
    callbacks_ = callbacks != nullptr ? callbacks : &defaultCallbacks_;
}

void Application::SetPaced(bool paced, const PacingClock& clock) {
    paced_ = paced;
    // A fresh pacer takes the new clock; OpenWindow resets it again when the window opens.
    pacer_ = FramePacer(clock);
    window_.SetPaced(paced);
}

bool Application::OpenWindow(const WindowSettings& settings) {
    // Reopening first runs the whole close sequence, so the old device's callbacks are balanced
    // before new ones start.
    if (open_) CloseWindow();
    settings_ = settings;
    const int width = settings.fullScreen ? settings.fullScreenWidth : settings.windowedWidth;
    const int height = settings.fullScreen ? settings.fullScreenHeight : settings.windowedHeight;
    if (!window_.Open(settings.title, width, height, settings.fullScreen)) {
        DebugPrintf("application: cannot open the window \"%s\" (%d x %d)\n", settings.title, width, height);
        return false;
    }
    if (!callbacks_->OnDeviceCreated(device_, device_.GetBackBufferSize())) {
        DebugOutput("application: the device-created callback failed\n");
        // OnDeviceDestroyed runs even though the create callback refused, so whatever it made
        // before refusing can be released.
        callbacks_->OnDeviceDestroyed();
        window_.Close();
        return false;
    }
    if (!callbacks_->OnDeviceReset(device_, device_.GetBackBufferSize())) {
        DebugOutput("application: the device-reset callback failed\n");
        callbacks_->OnDeviceLost();
        callbacks_->OnDeviceDestroyed();
        window_.Close();
        return false;
    }
    open_ = true;
    deviceReset_ = true;
    active_ = true;
    pendingCloseRequests_ = 0;
    frameCount_ = 0;
    // A negative time marks that no frame has run yet, so the first Step reports an elapsed time
    // of 0.
    lastTime_ = -1.0;
    pacer_.Reset();
    callbacks_->OnActivate(true);
    return true;
}

void Application::MainLoop() {
    while (Step()) {
    }
}

bool Application::Step() {
    if (!open_) return false;
    WindowEvent event;
    while (open_ && window_.PollEvent(event)) HandleEvent(event);
    // Requests made while these are handled (a permitted close asked for again) wait for the
    // next pass, so a refused request repeated from its own callback cannot spin here.
    const int requests = pendingCloseRequests_;
    pendingCloseRequests_ = 0;
    // Stops once a request is permitted, because CloseWindow clears the queue and the rest have
    // nothing left to close.
    for (int i = 0; i < requests && open_; ++i) HandleCloseRequest();
    if (!open_) return false;

    const double time = ClockSeconds();
    // Example: lastTime_ 2.000 and time 2.016 give an elapsed time of about 0.016 seconds; the
    // first pass after opening gives 0.
    const float elapsed = lastTime_ < 0.0 ? 0.0f : static_cast<float>(time - lastTime_);
    lastTime_ = time;
    callbacks_->OnFrameMove(time, elapsed);
    // A frame-move callback may have closed the window.
    if (!open_) return false;
    callbacks_->OnFrameRender(device_, time, elapsed);
    if (!open_) return false;
    device_.Present();
    // The pacer gets the window's current swap interval after each present, so it can tell whether
    // the display already holds the rate.
    if (paced_) pacer_.AfterPresent(window_.GetSwapInterval());
    ++frameCount_;
    return true;
}

int Application::RunFrames(int count) {
    int run = 0;
    while (run < count && Step()) ++run;
    return run;
}

void Application::RequestClose() {
    if (open_) ++pendingCloseRequests_;
}

void Application::CloseWindow() {
    if (!open_) return;
    open_ = false;
    pendingCloseRequests_ = 0;
    // OnDeviceLost runs only while a reset is outstanding; after a failed reset in
    // ToggleFullScreen it has already run and is skipped here.
    if (deviceReset_) callbacks_->OnDeviceLost();
    deviceReset_ = false;
    callbacks_->OnDeviceDestroyed();
    window_.Close();
}

bool Application::ToggleFullScreen() {
    if (!open_) return false;
    const bool fullScreen = !settings_.fullScreen;
    const int width = fullScreen ? settings_.fullScreenWidth : settings_.windowedWidth;
    const int height = fullScreen ? settings_.fullScreenHeight : settings_.windowedHeight;
    if (deviceReset_) callbacks_->OnDeviceLost();
    deviceReset_ = false;
    // The reset below runs even when the switch fails, so the device is ready again in the old
    // mode and the result comes from `switched`.
    const bool switched = window_.SetFullScreen(fullScreen, width, height);
    if (switched) {
        settings_.fullScreen = fullScreen;
    } else {
        DebugPrintf("application: cannot switch to %s (%d x %d)\n", fullScreen ? "full screen" : "a window", width,
                    height);
    }
    if (!callbacks_->OnDeviceReset(device_, device_.GetBackBufferSize())) {
        DebugOutput("application: the device-reset callback failed\n");
        // On a failed reset deviceReset_ stays false, so a later CloseWindow runs only
        // OnDeviceDestroyed.
        callbacks_->OnDeviceLost();
        return false;
    }
    deviceReset_ = true;
    return switched;
}

bool Application::IsWindowShown() const { return open_ && window_.IsShown(); }

void Application::HandleEvent(const WindowEvent& event) {
    switch (event.type) {
        case WindowEventType::CloseRequest:
            HandleCloseRequest();
            break;
        case WindowEventType::Key:
            callbacks_->OnKeyboard(event.key);
            break;
        case WindowEventType::Activate:
            // Activation events that repeat the current state are dropped, so OnActivate fires
            // only on a change.
            if (event.active == active_) break;
            active_ = event.active;
            callbacks_->OnActivate(active_);
            break;
        case WindowEventType::MouseClick:
            callbacks_->OnMouseClick(event.click.x, event.click.y);
            break;
    }
}

void Application::HandleCloseRequest() {
    if (callbacks_->OnCloseRequested()) CloseWindow();
}
