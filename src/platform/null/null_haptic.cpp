/*
 * Simulates a force-feedback device for tests. Open takes the attached axis count, capped at two,
 * and resets the last force and its count. SetConstantForce and Restart act only while the device
 * is open. Each change is logged while the log records.
 */
#include "platform/null/null_haptic.h"

#include <string>

bool NullHaptic::Open() {
    if (open_) return true;
    if (attachedAxes_ <= 0) return false;
    open_ = true;
    // An attached count of 3 opens with 2 axes, and a count of 1 opens with 1.
    axisCount_ = attachedAxes_ < 2 ? attachedAxes_ : 2;
    directionX_ = directionY_ = magnitude_ = 0;
    forceCount_ = 0;
    NULL_LOG(log_, "OpenHaptic " + std::to_string(axisCount_));
    return true;
}

void NullHaptic::Close() {
    if (!open_) return;
    open_ = false;
    NULL_LOG(log_, "CloseHaptic");
}

bool NullHaptic::SetConstantForce(int directionX, int directionY, int magnitude) {
    if (!open_) return false;
    directionX_ = directionX;
    directionY_ = directionY;
    magnitude_ = magnitude;
    ++forceCount_;
    NULL_LOG(log_, "HapticForce " + std::to_string(directionX) + " " + std::to_string(directionY) + " " +
             std::to_string(magnitude));
    return true;
}

bool NullHaptic::Restart() {
    if (!open_) return false;
    NULL_LOG(log_, "HapticRestart");
    return true;
}
