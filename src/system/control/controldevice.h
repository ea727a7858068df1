// An input device of the control system's chain: polled once per frame, it ORs its control bits
// into the frame's word and passes the word on to the next device.
#pragma once

#include <cstdint>

class ControlDevice {
public:
    ControlDevice() = default;
    virtual ~ControlDevice() = default;
    ControlDevice(const ControlDevice&) = delete;
    ControlDevice& operator=(const ControlDevice&) = delete;

    // state = GetState; bits |= state; then the next device's Poll on the same word.
    virtual void Poll(std::uint32_t& bits);
    // The device's control bits of this frame.
    virtual std::uint32_t GetState() = 0;

    // Links the device behind the last device of the chain that starts here.
    void Append(ControlDevice* pDevice);
    ControlDevice* GetNext() const { return pNext_; }
    // The bits of the last GetState.
    std::uint32_t GetLastState() const { return state_; }

protected:
    ControlDevice* pNext_ = nullptr;
    std::uint32_t state_ = 0;
};
