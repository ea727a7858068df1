// The null backend's force feedback: no device until a test attaches one with its number of
// force axes. Every call that reaches an open device is logged:
//   "OpenHaptic 2"  "CloseHaptic"  "HapticForce 10000 -10000 14142"  "HapticRestart"
#pragma once

#include "platform/haptic.h"
#include "platform/null/null_log.h"

class NullHaptic : public HapticDevice {
public:
    explicit NullHaptic(NullLog& log) : log_(log) {}

    bool Open() override;
    void Close() override;
    bool IsOpen() const override { return open_; }
    int GetForceAxisCount() const override { return open_ ? axisCount_ : 0; }
    bool SetConstantForce(int directionX, int directionY, int magnitude) override;
    bool Restart() override;

    // A device with 1 or 2 force axes for the next `Open`; 0 takes it away.
    void AttachDevice(int axisCount) { attachedAxes_ = axisCount; }
    // The last force sent, and how many were sent since the device opened.
    int directionX() const { return directionX_; }
    int directionY() const { return directionY_; }
    int magnitude() const { return magnitude_; }
    int forceCount() const { return forceCount_; }

private:
    NullLog& log_;
    bool open_ = false;
    int attachedAxes_ = 0;
    int axisCount_ = 0;
    int directionX_ = 0;
    int directionY_ = 0;
    int magnitude_ = 0;
    int forceCount_ = 0;
};
