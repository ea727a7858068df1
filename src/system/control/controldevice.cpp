/*
 * Poll ORs each device's fresh state into one word along the linked chain; Append walks to its
 * tail to link.
 */
#include "system/control/controldevice.h"

void ControlDevice::Poll(std::uint32_t& bits) {
    state_ = GetState();
    bits |= state_;
    if (pNext_ != nullptr) pNext_->Poll(bits);
}

void ControlDevice::Append(ControlDevice* pDevice) {
    ControlDevice* last = this;
    while (last->pNext_ != nullptr) last = last->pNext_;
    last->pNext_ = pDevice;
}
