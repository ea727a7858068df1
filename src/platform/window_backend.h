// The backend side of the application's window: what `Application` needs from SDL (sdl/) or
// from the recording backend (null/). Engine code talks to `Application`, never to this.
#pragma once

// A key pressed or released in the window.
struct KeyEvent {
    int scancode = 0;     // USB HID usage id of the key (see input.h)
    bool down = false;    // pressed (true) or released
    bool alt = false;     // an Alt key was held
    bool repeat = false;  // an automatic repeat of a held key
};

enum class WindowEventType {
    CloseRequest,  // the close button, the window manager, SIGINT or SIGTERM
    Key,           // `key` holds the key
    Activate,      // `active`: the window gained (true) or lost (false) the input focus
    MouseClick,    // the left button went down on the picture at `click`
};

// A point of the back buffer, in pixels from its top-left corner.
struct BackBufferPoint {
    int x = 0;
    int y = 0;
    bool operator==(const BackBufferPoint&) const = default;
};

struct WindowEvent {
    WindowEventType type = WindowEventType::CloseRequest;
    KeyEvent key;
    bool active = false;
    BackBufferPoint click;
};

class WindowBackend {
public:
    virtual ~WindowBackend() = default;

    // Creates the window with its graphics device; the size is the client area (or the display
    // mode in full screen). False when either cannot be made; nothing is left open then.
    virtual bool Open(const char* title, int width, int height, bool fullScreen) = 0;
    // Destroys the device and the window; harmless when none is open.
    virtual void Close() = 0;
    // Takes the next pending event; false when there is none.
    virtual bool PollEvent(WindowEvent& event) = 0;
    // Switches between full screen and a window of the given size; the device keeps working.
    virtual bool SetFullScreen(bool fullScreen, int width, int height) = 0;
    // True while the window is mapped on screen (not hidden, not minimised).
    virtual bool IsShown() const = 0;
    // Whether presents are paced (off at first): on, the window asks for the swap interval its
    // display's rate allows; off, presents never wait.
    virtual void SetPaced(bool paced) {}
    // The swap interval in force: each present waits for that many retraces (0: none).
    virtual int GetSwapInterval() const { return 0; }
};
