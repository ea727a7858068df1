// Input devices: the keyboard's state, the first joystick, force feedback and the window's text
// input.
//
// Keys are named by their physical position as USB HID usage ids (4 is A, 40 Return, 41 Escape,
// 79..82 the arrows, ...; the same numbers as SDL scancodes). The control system maps its
// virtual-key codes onto them (keycode.h).
#pragma once

#include <cstdint>

#include "platform/haptic.h"

// One past the largest key id the layer reports.
constexpr int KEY_SCANCODE_NUM = 512;

// The range of a joystick axis as the layer reports it; a centred stick reads about 0.
constexpr int JOYSTICK_AXIS_MIN = -32768;
constexpr int JOYSTICK_AXIS_MAX = 32767;
// Buttons a reading carries (bit n = button n).
constexpr int JOYSTICK_READ_BUTTON_NUM = 32;

// One reading of the first joystick: its x and y axes (x grows to the right, y downwards) and
// its buttons.
struct JoystickReading {
    int x = 0;
    int y = 0;
    std::uint32_t buttons = 0;
};

class InputDevice {
public:
    virtual ~InputDevice() = default;

    // True while the key is held; false for ids outside 0 .. KEY_SCANCODE_NUM - 1.
    virtual bool IsKeyDown(int scancode) const = 0;
    // Joysticks attached now; 0 when there is none (every input path works without one).
    virtual int GetJoystickCount() const = 0;
    // Reads the first joystick as it is now; false (reading left untouched) when none answers.
    virtual bool ReadJoystick(JoystickReading& reading) = 0;
    // The force-feedback side of the game controllers.
    virtual HapticDevice& GetHaptic() = 0;
    // Switches the input method (text composition) off for the window, so keys reach the game
    // as plain key presses.
    virtual void StopTextInput() = 0;
};
