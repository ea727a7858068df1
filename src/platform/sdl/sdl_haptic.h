// Force feedback on SDL_Haptic: one constant-force effect of infinite length on the first haptic
// device that can play one, with its auto-centre spring off. Needs SDL's haptic subsystem (started
// with the input subsystems); without it or without a device nothing opens. While the window is in
// the background the force is stopped (the device belongs to the window in the foreground); the
// activation hook starts it again with `Restart`.
#pragma once

#include "platform/haptic.h"

struct _SDL_Haptic;

// SDL's constant-force level (-32767 .. 32767) of an engine magnitude (10000 full force): scaled,
// and cut to SDL's range only where the scaled value leaves it (magnitudes above 10000).
int HapticLevelOfMagnitude(int magnitude);

class SdlHaptic : public HapticDevice {
public:
    SdlHaptic() = default;
    ~SdlHaptic() override { Close(); }
    SdlHaptic(const SdlHaptic&) = delete;
    SdlHaptic& operator=(const SdlHaptic&) = delete;

    bool Open() override;
    void Close() override;
    bool IsOpen() const override { return haptic_ != nullptr; }
    int GetForceAxisCount() const override { return haptic_ != nullptr ? axisCount_ : 0; }
    bool SetConstantForce(int directionX, int directionY, int magnitude) override;
    bool Restart() override;

private:
    bool OpenDevice(int index);
    // SDL's event watch: stops the effect when the window loses the focus.
    static int StopOnFocusLost(void* self, union SDL_Event* event);

    _SDL_Haptic* haptic_ = nullptr;
    int effect_ = -1;
    int axisCount_ = 0;
};
