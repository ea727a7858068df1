// The null backend's audio and input: audio that opens (or, when told, fails as with no sound
// card) and input whose keys and joystick count tests set.
#pragma once

#include <bitset>

#include "platform/audio.h"
#include "platform/input.h"
#include "platform/null/null_log.h"

class NullAudio : public AudioDevice {
public:
    explicit NullAudio(NullLog& log) : log_(log) {}

    bool Open() override;
    void Close() override;
    bool IsOpen() const override { return open_; }

    // False makes `Open` fail as with no sound card.
    void SetAvailable(bool available) { available_ = available; }

private:
    NullLog& log_;
    bool available_ = true;
    bool open_ = false;
};

class NullInput : public InputDevice {
public:
    explicit NullInput(NullLog& log) : log_(log) {}

    bool IsKeyDown(int scancode) const override;
    int GetJoystickCount() const override { return joystickCount_; }
    void StopTextInput() override;

    void SetKeyDown(int scancode, bool down);
    void SetJoystickCount(int count) { joystickCount_ = count; }
    bool IsTextInputStopped() const { return textInputStopped_; }

private:
    NullLog& log_;
    std::bitset<KEY_SCANCODE_NUM> keys_;
    int joystickCount_ = 0;
    bool textInputStopped_ = false;
};
