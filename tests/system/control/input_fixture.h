// Test support for the input devices: the null backend installed, the key tables at their
// defaults, and the key ids (USB HID usage ids) the tests press.
#pragma once

#include <gtest/gtest.h>

#include "platform/null/null_backend.h"
#include "system/control/key_tables.h"

namespace keys {
constexpr int A = 4, C = 6, D = 7, Q = 20, S = 22, X = 27, Z = 29;
constexpr int ENTER = 40, ESCAPE = 41, SPACE = 44;
constexpr int RIGHT = 79, LEFT = 80, DOWN = 81, UP = 82;
constexpr int KP_ENTER = 88;
constexpr int LCTRL = 224, LSHIFT = 225, LALT = 226, RSHIFT = 229, RALT = 230;
}  // namespace keys

class InputTest : public ::testing::Test {
protected:
    InputTest() {
        InstallPlatform(&backend.platform);
        ResetKeyboardKeyTable();
        ResetJoystickButtonTable();
    }
    ~InputTest() override {
        ResetKeyboardKeyTable();
        ResetJoystickButtonTable();
        InstallPlatform(nullptr);
    }

    void Press(int key) { backend.input.SetKeyDown(key, true); }
    void Release(int key) { backend.input.SetKeyDown(key, false); }
    // Attaches a joystick reading these values from now on.
    void Joystick(int x, int y, std::uint32_t buttons = 0) {
        backend.input.SetJoystickCount(1);
        backend.input.SetJoystick(JoystickReading{x, y, buttons});
    }

    NullBackend backend;
};
