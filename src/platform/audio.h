// The audio device: opened once at start-up. Without a usable device the program goes on
// silently; the backend says so once on the debug output. Sound effects (sound.h) and music
// (music.h) play through it while it is open.
#pragma once

#include "platform/music.h"
#include "platform/sound.h"

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Opens the output; false when there is no device (the program then runs without sound).
    virtual bool Open() = 0;
    // Closes the output, freeing the held music first; harmless when it is not open.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    virtual SoundOutput& GetSound() = 0;
    virtual MusicOutput& GetMusic() = 0;
};
