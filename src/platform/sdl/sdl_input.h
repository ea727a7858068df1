// Input on SDL: the keyboard state SDL keeps from the window's events, the first joystick (a
// machine without joysticks simply has none), force feedback (sdl_haptic.h) and SDL's text input.
#pragma once

#include "platform/input.h"
#include "platform/sdl/sdl_haptic.h"

struct _SDL_Joystick;

class SdlInput : public InputDevice {
public:
    SdlInput() = default;
    ~SdlInput() override { Shutdown(); }
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Starts the joystick, game-controller and force-feedback subsystems; when they cannot
    // start, the program goes on with no joystick.
    void Initialize();
    // Closes the joystick and the force-feedback device and stops the subsystems.
    void Shutdown();

    bool IsKeyDown(int scancode) const override;
    int GetJoystickCount() const override;
    // Opens the first joystick on demand (again after it was pulled out and put back).
    bool ReadJoystick(JoystickReading& reading) override;
    HapticDevice& GetHaptic() override { return haptic_; }
    void StopTextInput() override;

private:
    bool OpenJoystick();

    SdlHaptic haptic_;
    _SDL_Joystick* joystick_ = nullptr;
    bool joysticks_ = false;
};
