/*
 * The first added device heads the chain and later ones go behind it; Update rebuilds held each
 * frame and derives pressed.
 */
#include "system/control/controlsystem.h"

void ControlSystem::AddDevice(ControlDevice* pDevice) {
    if (pDeviceHead_ != nullptr) {
        pDeviceHead_->Append(pDevice);
    } else {
        pDeviceHead_ = pDevice;
    }
}

void ControlSystem::Update() {
    previous = held;
    held = 0;
    if (pDeviceHead_ != nullptr) pDeviceHead_->Poll(held);
    pressed = ~previous & held;
}
