// Force feedback: one constant-force effect on the first force-feedback game controller.
//
// Forces are given in the engine's units: a direction vector and a magnitude, where 10000 is the
// nominal full force (larger magnitudes are cut to the device's maximum). With no device every
// call does nothing and reports failure quietly; nothing else happens.
#pragma once

constexpr int HAPTIC_FORCE_FULL = 10000;  // the magnitude of full force

class HapticDevice {
public:
    virtual ~HapticDevice() = default;

    // Opens the first device that can play a constant force, switches its auto-centre spring off
    // and creates the effect with direction (0, 0) and magnitude 0. False (nothing left open) when
    // there is no such device or a step fails.
    virtual bool Open() = 0;
    // Stops the effect and closes the device; harmless when none is open.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // The axes that carry a force actuator, cut to 2; 0 while closed.
    virtual int GetForceAxisCount() const = 0;
    // Sends direction and magnitude to the effect and (re)starts it at once, so the new force
    // applies immediately. False when closed or the device refuses.
    virtual bool SetConstantForce(int directionX, int directionY, int magnitude) = 0;
    // Starts the effect again as it stands (the window has the focus again). False when closed.
    virtual bool Restart() = 0;
};
