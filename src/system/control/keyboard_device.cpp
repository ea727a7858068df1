/*
 * KeyboardDevice asks its KeyTester whether each control id's key from the shared table is down
 * and collects those ids' bits.
 */
#include "system/control/keyboard_device.h"

#include "platform/keycode.h"
#include "platform/platform.h"
#include "system/control/control_ids.h"
#include "system/control/key_tables.h"

bool KeyTester::IsKeyDown(int virtualKey) const {
    return IsPlatformInstalled() && IsVirtualKeyDown(GetPlatform().GetInput(), virtualKey);
}

KeyboardDevice::KeyboardDevice() { ResetKeyboardKeyTable(); }

std::uint32_t KeyboardDevice::GetState() {
    std::uint32_t state = 0;
    // Checked first, so no key is sampled while Alt is down.
    if (tester_.IsKeyDown(VK_ALT)) return 0;
    for (int id = 0; id < CTLID_MAX; ++id) {
        if (tester_.IsKeyDown(GetKeyboardKey(id))) state |= ControlBit(id);
    }
    return state;
}
