// The joystick device: the first joystick's stick as the four direction controls and its buttons
// 0 to 10 through the current joystick table (key_tables.h).
#pragma once

#include <cstdint>

#include "system/control/controldevice.h"

// Reads the first joystick relative to the centre it had when the reader was calibrated, with a
// dead zone of the inner half of each half-axis.
class JoystickReader {
public:
    // The centre starts as the axis's middle, the ranges running from it to the ends of the
    // platform's axis range; with a platform installed already, calibrated at once.
    JoystickReader();
    virtual ~JoystickReader() = default;

    // Calibrates once, at the first call that finds a platform installed: a joystick that answers
    // then gives the centre, and the ranges run from it to the ends of the axis range. A joystick
    // that does not answer then leaves the axis's middle as the centre for good. Calls before a
    // platform is installed and calls after the calibration change nothing.
    void Calibrate();

    // x, y relative to the centre after the dead zone, and the button word (bit n = button n).
    // False, with everything 0, when no joystick answers.
    bool Read(std::int32_t& x, std::int32_t& y, std::uint32_t& buttons) const;

    std::int32_t centreX = 0;
    std::int32_t centreY = 0;
    std::int32_t xPlusRange = 0;   // maximum x minus the centre
    std::int32_t xMinusRange = 0;  // minimum x minus the centre (negative)
    std::int32_t yPlusRange = 0;
    std::int32_t yMinusRange = 0;

private:
    void SetCentre(std::int32_t x, std::int32_t y);

    bool calibrated_ = false;
};

class JoystickDevice : public ControlDevice {
public:
    // The joystick table starts as the defaults.
    JoystickDevice();

    // y < 0 UP, y > 0 DOWN, x < 0 LEFT, x > 0 RIGHT, and the mask of each button held.
    std::uint32_t GetState() override;
    // Bit n of the button word of the last poll for n = 0 to 10; 0 for any other n.
    int IsButtonDown(int n) const;
    // The reader's calibration (start-up calls it once the platform is installed).
    void Calibrate() { reader_.Calibrate(); }

    std::uint32_t GetButtons() const { return buttons_; }
    std::int32_t GetX() const { return x_; }
    std::int32_t GetY() const { return y_; }

private:
    JoystickReader reader_;
    std::uint32_t buttons_ = 0;
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
};

// The lowest button 0 to 10 that was down at the joystick device's last poll; -1 when none.
int FindPressedJoystickButton(const JoystickDevice& joystick);
