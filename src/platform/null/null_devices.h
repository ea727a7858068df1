// The null backend's audio and input: audio that opens (or, when told, fails as with no sound
// card) with recording sound effects and music, and input whose keys, joystick and force-feedback
// device tests set.
#pragma once

#include <bitset>

#include "platform/audio.h"
#include "platform/input.h"
#include "platform/null/null_haptic.h"
#include "platform/null/null_log.h"
#include "platform/null/null_music.h"
#include "platform/null/null_sound.h"

class NullAudio : public AudioDevice {
public:
    explicit NullAudio(NullLog& log) : log_(log), sound_(log), music_(log) {}

    bool Open() override;
    void Close() override;
    bool IsOpen() const override { return open_; }
    SoundOutput& GetSound() override { return sound_; }
    MusicOutput& GetMusic() override { return music_; }

    // False makes `Open` fail as with no sound card.
    void SetAvailable(bool available) { available_ = available; }
    NullSound& sound() { return sound_; }
    NullMusic& music() { return music_; }

private:
    NullLog& log_;
    NullSound sound_;
    NullMusic music_;
    bool available_ = true;
    bool open_ = false;
};

class NullInput : public InputDevice {
public:
    explicit NullInput(NullLog& log) : log_(log), haptic_(log) {}

    bool IsKeyDown(int scancode) const override;
    int GetJoystickCount() const override { return joystickCount_; }
    // The reading tests set, while a joystick is attached.
    bool ReadJoystick(JoystickReading& reading) override;
    HapticDevice& GetHaptic() override { return haptic_; }
    void StopTextInput() override;

    void SetKeyDown(int scancode, bool down);
    void SetJoystickCount(int count) { joystickCount_ = count; }
    // What the first joystick reads from now on (it counts only while one is attached).
    void SetJoystick(const JoystickReading& reading) { joystick_ = reading; }
    NullHaptic& haptic() { return haptic_; }
    bool IsTextInputStopped() const { return textInputStopped_; }

private:
    NullLog& log_;
    NullHaptic haptic_;
    std::bitset<KEY_SCANCODE_NUM> keys_;
    JoystickReading joystick_;
    int joystickCount_ = 0;
    bool textInputStopped_ = false;
};
