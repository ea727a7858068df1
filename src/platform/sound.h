// Sound effects on the audio device: wave files loaded into clips and played by the mixer.
//
// A clip plays on one voice of its own at a time: playing a clip that is still playing keeps it
// playing where it is with the new gain (it starts again only when the loop mode changes).
// Gains are linear, 0 silent to 1 full.
#pragma once

// A loaded wave sound; made and freed by its `SoundOutput` only.
class SoundClip {
public:
    virtual ~SoundClip() = default;
};

class SoundOutput {
public:
    virtual ~SoundOutput() = default;

    // Reads a wave file (script path, see file.h); null when the output is closed or the file
    // cannot be read as a wave, which is reported naming the file.
    virtual SoundClip* LoadClip(const char* path) = 0;
    // Stops the clip and frees it; null is harmless.
    virtual void FreeClip(SoundClip* clip) = 0;
    // Plays the clip once or looping at the gain; false when it cannot be played.
    virtual bool PlayClip(SoundClip& clip, bool loop, float gain) = 0;
    // Stops the clip; its next play starts from the beginning. False when it cannot be stopped.
    virtual bool StopClip(SoundClip& clip) = 0;
    virtual bool IsClipPlaying(const SoundClip& clip) const = 0;
};
