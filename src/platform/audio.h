// The audio device: opened once at start-up. Without a usable device the program goes on
// silently; the backend says so once on the debug output. Sound effects and music are played
// through it once they exist.
#pragma once

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Opens the output; false when there is no device (the program then runs without sound).
    virtual bool Open() = 0;
    // Closes the output; harmless when it is not open.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
};
