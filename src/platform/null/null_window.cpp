/*
 * Simulates a window for tests. Open and SetFullScreen log every request, even those that fail,
 * and accept it only for positive sizes when the test has not made it fail. Events pushed by tests
 * wait in a queue. PollEvent hands them out front first while the window is open, and Close
 * empties the queue.
 */
#include "platform/null/null_window.h"

#include <string>

namespace {
std::string SizeText(int width, int height, bool fullScreen) {
    return std::to_string(width) + "x" + std::to_string(height) + (fullScreen ? " full screen" : " windowed");
}
}  // namespace

bool NullWindow::Open(const char* title, int width, int height, bool fullScreen) {
    NULL_LOG(log_, "OpenWindow \"" + std::string(title != nullptr ? title : "") + "\" " + SizeText(width, height, fullScreen));
    // The attempt is logged before the checks, so a test sees refused opens too. Opening twice
    // fails and keeps the first size and mode.
    if (openFails_ || open_ || width <= 0 || height <= 0) return false;
    open_ = true;
    // Each successful open shows the window again, undoing an earlier SetShown(false).
    shown_ = true;
    fullScreen_ = fullScreen;
    width_ = width;
    height_ = height;
    return true;
}

void NullWindow::Close() {
    if (!open_) return;
    NULL_LOG(log_, "CloseWindow");
    open_ = false;
    // Events pushed before a close are dropped, not delivered after a reopen.
    events_.clear();
}

bool NullWindow::PollEvent(WindowEvent& event) {
    if (!open_ || events_.empty()) return false;
    event = events_.front();
    events_.pop_front();
    return true;
}

bool NullWindow::SetFullScreen(bool fullScreen, int width, int height) {
    NULL_LOG(log_, "SetFullScreen " + SizeText(width, height, fullScreen));
    if (!open_ || fullScreenFails_ || width <= 0 || height <= 0) return false;
    fullScreen_ = fullScreen;
    width_ = width;
    height_ = height;
    return true;
}

void NullWindow::PushCloseRequest() {
    WindowEvent event;
    event.type = WindowEventType::CloseRequest;
    events_.push_back(event);
}

void NullWindow::PushKey(int scancode, bool down, bool alt, bool repeat) {
    WindowEvent event;
    event.type = WindowEventType::Key;
    event.key = KeyEvent{scancode, down, alt, repeat};
    events_.push_back(event);
}

void NullWindow::PushActivate(bool active) {
    WindowEvent event;
    event.type = WindowEventType::Activate;
    event.active = active;
    events_.push_back(event);
}

void NullWindow::PushMouseClick(int x, int y) {
    WindowEvent event;
    event.type = WindowEventType::MouseClick;
    event.click = BackBufferPoint{x, y};
    events_.push_back(event);
}
