// Input on SDL: the keyboard state SDL keeps from the window's events, the joystick subsystem
// (a machine without joysticks simply has none) and SDL's text input.
#pragma once

#include "platform/input.h"

class SdlInput : public InputDevice {
public:
    SdlInput() = default;
    ~SdlInput() override { Shutdown(); }
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Starts the joystick, game-controller and force-feedback subsystems; when they cannot
    // start, the program goes on with no joystick.
    void Initialize();
    void Shutdown();

    bool IsKeyDown(int scancode) const override;
    int GetJoystickCount() const override;
    void StopTextInput() override;

private:
    bool joysticks_ = false;
};
