// The application: the window, its device's life cycle and the main loop, with the callbacks
// the engine supplies.
//
// Order of calls:
// - `OpenWindow`: device created, then device reset.
// - Each pass of the loop (`Step`): the pending window events (keyboard, activation, close
//   requests, mouse clicks), then frame move, frame render and present; paced, the present is
//   held to 60 frames a second (frame_pacer.h).
// - `ToggleFullScreen`: device lost, the switch, device reset.
// - Closing: device lost, device destroyed, then the window goes.
//
// A close request (the window's close button, SIGINT, SIGTERM, `RequestClose`) only asks: the
// engine's `OnCloseRequested` answers whether the window may close now. When it says no, the
// engine later permits the close and calls `RequestClose` again.
#pragma once

#include "platform/frame_pacer.h"
#include "platform/graphics.h"
#include "platform/window_backend.h"

struct WindowSettings {
    const char* title = "";
    int windowedWidth = 0;  // client area in a window
    int windowedHeight = 0;
    int fullScreenWidth = 0;  // display mode in full screen
    int fullScreenHeight = 0;
    bool fullScreen = false;  // the mode the window opens in
};

// What the engine supplies; every callback has a default that does nothing (or succeeds).
class ApplicationCallbacks {
public:
    virtual ~ApplicationCallbacks() = default;

    // The device exists; false refuses it and the window is not opened.
    virtual bool OnDeviceCreated(GraphicsDevice& device, BackBufferSize size) { return true; }
    // The device is (again) ready to draw at this size; false refuses it like device created.
    virtual bool OnDeviceReset(GraphicsDevice& device, BackBufferSize size) { return true; }
    // What device reset made must be released now.
    virtual void OnDeviceLost() {}
    // What device created made must be released now.
    virtual void OnDeviceDestroyed() {}
    // `time`: seconds since the program started; `elapsed`: seconds since the previous pass.
    virtual void OnFrameMove(double time, float elapsed) {}
    virtual void OnFrameRender(GraphicsDevice& device, double time, float elapsed) {}
    virtual void OnKeyboard(const KeyEvent& key) {}
    virtual void OnActivate(bool active) {}
    // The left mouse button went down on the back buffer's point (x, y), counted from its
    // top-left corner whatever the window's size; clicks beside the picture never come here.
    virtual void OnMouseClick(int x, int y) {}
    // A close was requested; true permits it (the window closes at once).
    virtual bool OnCloseRequested() { return true; }
};

class Application {
public:
    Application(WindowBackend& window, GraphicsDevice& device);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The engine's callbacks; null leaves every default in place.
    void SetCallbacks(ApplicationCallbacks* callbacks);
    // The callbacks in force (the defaults when none were given).
    ApplicationCallbacks& GetCallbacks() const { return *callbacks_; }
    // Pacing at 60 frames a second, by the display's vertical sync where its rate allows and by
    // the clock elsewhere. Off at first: the game's start-up turns it on, tests and benchmarks
    // run frames as fast as they are drawn. Tests pass a clock of their own.
    void SetPaced(bool paced, const PacingClock& clock = RealPacingClock());
    bool IsPaced() const { return paced_; }

    // Opens the window and its device; false (with a line on the debug output) when the window
    // cannot be made or a device callback refuses it.
    bool OpenWindow(const WindowSettings& settings);
    // Runs passes until the window has closed.
    void MainLoop();
    // Runs one pass; false once the window is closed (nothing is called then).
    bool Step();
    // Runs up to `count` passes; returns how many ran before the window closed.
    int RunFrames(int count);

    // Asks for a close as the close button does; it is handled at the start of the next pass.
    void RequestClose();
    // Closes the window without asking: device lost and destroyed, the window goes and the loop
    // ends. Harmless when no window is open.
    void CloseWindow();
    // Switches between full screen and a window: device lost, the switch, device reset.
    // False when the switch or the reset fails (the mode stays as it was on a failed switch).
    bool ToggleFullScreen();

    bool IsWindowOpen() const { return open_; }
    bool IsWindowShown() const;
    // True while the window has the input focus; a window opens active.
    bool IsActive() const { return active_; }
    bool IsFullScreen() const { return settings_.fullScreen; }
    // Passes run since the window opened.
    long long GetFrameCount() const { return frameCount_; }

private:
    void HandleEvent(const WindowEvent& event);
    void HandleCloseRequest();

    WindowBackend& window_;
    GraphicsDevice& device_;
    ApplicationCallbacks defaultCallbacks_;
    ApplicationCallbacks* callbacks_ = &defaultCallbacks_;
    WindowSettings settings_;
    bool open_ = false;
    bool deviceReset_ = false;  // device reset has run since the last device lost
    bool active_ = false;
    int pendingCloseRequests_ = 0;
    long long frameCount_ = 0;
    double lastTime_ = -1.0;
    bool paced_ = false;
    FramePacer pacer_;
};
