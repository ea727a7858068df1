/*
 * Keeps one module-wide state that ties the haptic device to the window's life: the window hook
 * opens and closes the device, SetForce sends a clamped force vector to it, and the present and
 * enabled flags gate every force. A failed set-up clears present, after which the hook and
 * SetForce do nothing until ResetForceFeedback restores the start state.
 */
#include "system/control/forcefeedback.h"

#include <cmath>

#include "platform/platform.h"

namespace {

struct ForceFeedbackState {
    std::int32_t present = 1;
    std::int32_t enabled = 1;
    HapticDevice* pDevice = nullptr;  // with its effect, while set up
    std::uint32_t axisCount = 0;      // force axes, at most 2
};

ForceFeedbackState s_state;

int ClampForce(int value) { return value < -FORCE_MAX ? -FORCE_MAX : (value > FORCE_MAX ? FORCE_MAX : value); }

}  // namespace

void ForceFeedbackWindowHook(int message, std::intptr_t firstParam) {
    // Once set-up has failed, even later create messages are ignored.
    if (s_state.present == 0) return;
    switch (message) {
    case WINDOWMSG_CREATE:
        s_state.present = InitForceFeedback();
        break;
    case WINDOWMSG_DESTROY:
        FreeForceFeedback();
        break;
    case WINDOWMSG_ACTIVATE:
        if (firstParam != 0 && s_state.pDevice != nullptr) s_state.pDevice->Restart();
        break;
    default:
        break;
    }
}

int InitForceFeedback() {
    // Releasing first keeps a repeated create from leaving the earlier device open.
    FreeForceFeedback();
    if (!IsPlatformInstalled()) return 0;
    HapticDevice& device = GetPlatform().GetInput().GetHaptic();
    if (!device.Open()) return 0;
    const int axes = device.GetForceAxisCount();
    if (axes < 1) {
        device.Close();
        return 0;
    }
    s_state.pDevice = &device;
    // A device with more than two force axes is driven as a two-axis one.
    s_state.axisCount = static_cast<std::uint32_t>(axes < 2 ? axes : 2);
    return 1;
}

void FreeForceFeedback() {
    if (s_state.pDevice == nullptr) return;
    s_state.pDevice->Close();
    s_state.pDevice = nullptr;
    s_state.axisCount = 0;
}

void SetForce(int x, int y) {
    if (s_state.present == 0 || s_state.enabled == 0 || s_state.pDevice == nullptr) return;
    x = ClampForce(x);
    y = ClampForce(y);
    if (s_state.axisCount == 1) {
        s_state.pDevice->SetConstantForce(0, 0, x);
        return;
    }
    // Example: x 3000 and y 4000 give magnitude 5000; an x of 20000 was already cut to 10000
    // above.
    const double length = std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y);
    s_state.pDevice->SetConstantForce(x, y, static_cast<int>(length));
}

void StopForce() { SetForce(0, 0); }

void SetForceFeedbackEnabled(int flag) {
    StopForce();
    s_state.enabled = flag;
}

int IsForceFeedbackDevicePresent() { return s_state.present; }

int IsForceFeedbackEnabled() { return s_state.enabled; }

void ResetForceFeedback() {
    FreeForceFeedback();
    s_state = ForceFeedbackState{};
}
