// The control system: once per frame it polls its chain of input devices (start-up chains the
// replay device, the keyboard and the joystick, in that order) and keeps three words of control
// bits (control_ids.h):
//   previous  the bits held in the frame before
//   pressed   the bits held now that were not held before (the game calls them triggered)
//   held      the bits held now
// The game reads the words directly.
#pragma once

#include <cstdint>

#include "system/control/joystick_device.h"
#include "system/control/keyboard_device.h"

class ControlSystem {
public:
    // Builds the keyboard and then the joystick device; no device is chained, the words are 0.
    ControlSystem() = default;
    // Destroys the joystick device, then the keyboard device.
    virtual ~ControlSystem() = default;
    ControlSystem(const ControlSystem&) = delete;
    ControlSystem& operator=(const ControlSystem&) = delete;

    // Appends a device at the end of the chain (the chain does not own it).
    void AddDevice(ControlDevice* pDevice);
    // previous = held; held = the chain's bits (0 with no device); pressed = held & ~previous.
    void Update();

    KeyboardDevice& GetKeyboard() { return keyboard_; }
    JoystickDevice& GetJoystick() { return joystick_; }
    const JoystickDevice& GetJoystick() const { return joystick_; }
    ControlDevice* GetDeviceHead() const { return pDeviceHead_; }

    bool IsHeld(std::uint32_t bits) const { return (held & bits) != 0; }
    bool IsPressed(std::uint32_t bits) const { return (pressed & bits) != 0; }

private:
    KeyboardDevice keyboard_;
    JoystickDevice joystick_;
    ControlDevice* pDeviceHead_ = nullptr;

public:
    std::uint32_t previous = 0;
    std::uint32_t pressed = 0;
    std::uint32_t held = 0;
};
