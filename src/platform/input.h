// Input devices: the keyboard's state, the joysticks and the window's text input.
//
// Keys are named by their physical position as USB HID usage ids (4 is A, 40 Return, 41 Escape,
// 79..82 the arrows, ...; the same numbers as SDL scancodes). The control system maps its
// virtual-key codes onto them.
#pragma once

// One past the largest key id the layer reports.
constexpr int KEY_SCANCODE_NUM = 512;

class InputDevice {
public:
    virtual ~InputDevice() = default;

    // True while the key is held; false for ids outside 0 .. KEY_SCANCODE_NUM - 1.
    virtual bool IsKeyDown(int scancode) const = 0;
    // Joysticks attached now; 0 when there is none (every input path works without one).
    virtual int GetJoystickCount() const = 0;
    // Switches the input method (text composition) off for the window, so keys reach the game
    // as plain key presses.
    virtual void StopTextInput() = 0;
};
