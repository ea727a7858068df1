// The null backend's window: no window at all, only its size and mode, a queue of events that
// tests push, and a log line for every call that changes something.
#pragma once

#include <deque>

#include "platform/null/null_log.h"
#include "platform/window_backend.h"

class NullWindow : public WindowBackend {
public:
    explicit NullWindow(NullLog& log) : log_(log) {}

    bool Open(const char* title, int width, int height, bool fullScreen) override;
    void Close() override;
    bool PollEvent(WindowEvent& event) override;
    bool SetFullScreen(bool fullScreen, int width, int height) override;
    bool IsShown() const override { return open_ && shown_; }

    // Test controls: events the next pass of the loop will see, in the order pushed.
    void PushCloseRequest();
    void PushKey(int scancode, bool down, bool alt = false, bool repeat = false);
    void PushActivate(bool active);
    // A left-button click at a back-buffer point, as the real window reports it after scaling.
    void PushMouseClick(int x, int y);
    // Makes the next `Open` (or `SetFullScreen`) fail, as a display without the mode would.
    void SetOpenFails(bool fails) { openFails_ = fails; }
    void SetFullScreenFails(bool fails) { fullScreenFails_ = fails; }
    // Hides the window (minimised) or shows it again.
    void SetShown(bool shown) { shown_ = shown; }

    bool IsOpen() const { return open_; }
    bool IsFullScreen() const { return fullScreen_; }
    int width() const { return open_ ? width_ : 0; }
    int height() const { return open_ ? height_ : 0; }

private:
    NullLog& log_;
    std::deque<WindowEvent> events_;
    bool open_ = false;
    bool shown_ = true;
    bool fullScreen_ = false;
    bool openFails_ = false;
    bool fullScreenFails_ = false;
    int width_ = 0;
    int height_ = 0;
};
