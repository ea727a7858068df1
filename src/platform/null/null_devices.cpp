#include "platform/null/null_devices.h"

bool NullAudio::Open() {
    log_.Add("OpenAudio");
    open_ = available_;
    return open_;
}

void NullAudio::Close() {
    if (!open_) return;
    log_.Add("CloseAudio");
    open_ = false;
}

bool NullInput::IsKeyDown(int scancode) const {
    return scancode >= 0 && scancode < KEY_SCANCODE_NUM && keys_.test(static_cast<std::size_t>(scancode));
}

void NullInput::StopTextInput() {
    log_.Add("StopTextInput");
    textInputStopped_ = true;
}

void NullInput::SetKeyDown(int scancode, bool down) {
    if (scancode >= 0 && scancode < KEY_SCANCODE_NUM) keys_.set(static_cast<std::size_t>(scancode), down);
}
