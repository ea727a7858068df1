// Force feedback: one constant force on the first force-feedback controller, driven by a force
// vector x, y in -10000 .. 10000, and switched on and off by the vibration option.
//
// The device side follows the window: `ForceFeedbackWindowHook` with WINDOWMSG_CREATE once the
// window exists sets it up, WINDOWMSG_DESTROY releases it, and WINDOWMSG_ACTIVATE with a nonzero
// parameter starts the effect again after the window regained the focus. Without a device (or
// when its set-up fails) the module is not present and every call does nothing.
#pragma once

#include <cstdint>

constexpr int FORCE_MAX = 10000;

// The window messages the hook handles; every other message is ignored.
constexpr int WINDOWMSG_CREATE = 1;
constexpr int WINDOWMSG_DESTROY = 2;
constexpr int WINDOWMSG_ACTIVATE = 6;

// Does nothing while the module is not present.
void ForceFeedbackWindowHook(int message, std::intptr_t firstParam);
// Opens the platform's first force-feedback device with its effect; 1 when it exists, else 0
// (nothing left open).
int InitForceFeedback();
// Closes the device; harmless without one.
void FreeForceFeedback();

// Clamps x and y to -10000 .. 10000 each and sends the force, starting it at once: on a one-axis
// device direction (0, 0) and magnitude x, on a two-axis device direction (x, y) and magnitude
// sqrt(x² + y²) cut to an integer. Nothing unless present, enabled and the effect exists.
void SetForce(int x, int y);
// SetForce (0, 0).
void StopForce();
// Stops the force, then stores the flag (so turning vibration off stops a running force).
void SetForceFeedbackEnabled(int flag);
// 1 at program start, then the result of the set-up at window creation.
int IsForceFeedbackDevicePresent();
int IsForceFeedbackEnabled();

// The module back to its state at program start (present, enabled, no device); the device is
// closed first. For a test build that starts up again.
void ResetForceFeedback();
