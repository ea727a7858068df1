/*
 * Null audio opens only while marked available and passes its open state on to its sound and music
 * outputs; input keeps tests' key and joystick state, checking key ids against the bitset's range.
 */
#include "platform/null/null_devices.h"

bool NullAudio::Open() {
    NULL_LOG(log_, "OpenAudio");
    open_ = available_;
    sound_.SetOpen(open_);
    music_.SetOpen(open_);
    return open_;
}

void NullAudio::Close() {
    // Close does nothing and logs nothing when already closed; music and sound are closed before
    // the log entry.
    if (!open_) return;
    music_.SetOpen(false);
    sound_.SetOpen(false);
    NULL_LOG(log_, "CloseAudio");
    open_ = false;
}

bool NullInput::IsKeyDown(int scancode) const {
    return scancode >= 0 && scancode < KEY_SCANCODE_NUM && keys_.test(static_cast<std::size_t>(scancode));
}

bool NullInput::ReadJoystick(JoystickReading& reading) {
    if (joystickCount_ <= 0) return false;
    reading = joystick_;
    return true;
}

void NullInput::StopTextInput() {
    NULL_LOG(log_, "StopTextInput");
    textInputStopped_ = true;
}

void NullInput::SetKeyDown(int scancode, bool down) {
    if (scancode >= 0 && scancode < KEY_SCANCODE_NUM) keys_.set(static_cast<std::size_t>(scancode), down);
}
