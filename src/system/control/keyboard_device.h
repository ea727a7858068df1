// The keyboard device: the keys of the current keyboard table (key_tables.h), sampled at the
// moment of the poll. While Alt is held it reports nothing.
#pragma once

#include "system/control/controldevice.h"

// Asks whether a virtual key is down now: the platform's keys through the virtual-key table
// (platform/keycode.h); never down while no platform is installed.
class KeyTester {
public:
    virtual ~KeyTester() = default;
    // The virtual key in the argument's low byte.
    virtual bool IsKeyDown(int virtualKey) const;
};

class KeyboardDevice : public ControlDevice {
public:
    // The keyboard table starts as the defaults.
    KeyboardDevice();

    // 0 while Alt is down; else bit n for each control id n whose key is down.
    std::uint32_t GetState() override;

private:
    KeyTester tester_;
};
