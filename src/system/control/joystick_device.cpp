/*
 * JoystickReader turns raw platform readings into centred, dead-zoned axes; JoystickDevice reads
 * it at each poll, keeps the last axes and button word, and maps them to control bits through the
 * shared joystick table. The reader's centre and ranges come from SetCentre, first from the axis
 * middle and then, at most once, from a real reading.
 */
#include "system/control/joystick_device.h"

#include "platform/platform.h"
#include "system/control/control_ids.h"
#include "system/control/key_tables.h"

namespace {

bool ReadFirstJoystick(JoystickReading& reading) {
    return IsPlatformInstalled() && GetPlatform().GetInput().ReadJoystick(reading);
}

// 0 inside the inner half of either half-axis (integer halves of the ranges).
std::int32_t DeadZone(std::int32_t value, std::int32_t plusRange, std::int32_t minusRange) {
    // Example: plusRange 1000 and minusRange -1000 turn -499 .. 499 into 0 and keep -500 and 500;
    // odd ranges round toward zero when halved.
    return (value < plusRange / 2 && minusRange / 2 < value) ? 0 : value;
}

}  // namespace

JoystickReader::JoystickReader() {
    const int middle = (JOYSTICK_AXIS_MIN + JOYSTICK_AXIS_MAX) / 2;
    SetCentre(middle, middle);
    Calibrate();
}

void JoystickReader::Calibrate() {
    if (calibrated_ || !IsPlatformInstalled()) return;
    // Set before reading, so a joystick that does not answer is not tried again.
    calibrated_ = true;
    JoystickReading reading;
    if (ReadFirstJoystick(reading)) SetCentre(reading.x, reading.y);
}

void JoystickReader::SetCentre(std::int32_t x, std::int32_t y) {
    centreX = x;
    centreY = y;
    xPlusRange = JOYSTICK_AXIS_MAX - centreX;
    xMinusRange = JOYSTICK_AXIS_MIN - centreX;
    yPlusRange = JOYSTICK_AXIS_MAX - centreY;
    yMinusRange = JOYSTICK_AXIS_MIN - centreY;
}

bool JoystickReader::Read(std::int32_t& x, std::int32_t& y, std::uint32_t& buttons) const {
    JoystickReading reading;
    if (!ReadFirstJoystick(reading)) {
        x = y = 0;
        buttons = 0;
        return false;
    }
    x = DeadZone(reading.x - centreX, xPlusRange, xMinusRange);
    y = DeadZone(reading.y - centreY, yPlusRange, yMinusRange);
    buttons = reading.buttons;
    return true;
}

JoystickDevice::JoystickDevice() { ResetJoystickButtonTable(); }

std::uint32_t JoystickDevice::GetState() {
    std::uint32_t state = 0;
    reader_.Read(x_, y_, buttons_);
    if (y_ < 0) state |= CTLBIT_UP;
    if (y_ > 0) state |= CTLBIT_DOWN;
    if (x_ < 0) state |= CTLBIT_LEFT;
    if (x_ > 0) state |= CTLBIT_RIGHT;
    // Each held button adds its table mask, and two buttons whose masks overlap add the same bits.
    for (int n = 0; n < JOYSTICK_BUTTON_MAX; ++n) {
        if ((buttons_ & (1u << n)) != 0) state |= static_cast<std::uint32_t>(GetJoystickButton(n));
    }
    return state;
}

int JoystickDevice::IsButtonDown(int n) const {
    if (n < 0 || n >= JOYSTICK_BUTTON_MAX) return 0;
    // Reads the word stored by the last GetState, not the joystick now.
    return (buttons_ >> n) & 1u;
}

int FindPressedJoystickButton(const JoystickDevice& joystick) {
    for (int n = 0; n < JOYSTICK_BUTTON_MAX; ++n) {
        if (joystick.IsButtonDown(n) != 0) return n;
    }
    return -1;
}
