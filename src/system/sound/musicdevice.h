// The music device: the one piece of music the player holds, on the installed platform's music
// output. While the audio device is not open (no sound device) every operation does nothing.
#pragma once

#include <cstdint>

class MusicOutput;

// How the music is set up: the player uses {0, 64}; neither value changes anything on this
// platform (the synthesiser mixes in stereo with its own voices).
struct MusicSettings {
    std::int32_t is3D = 0;
    std::int32_t channelCount = 64;
};

enum class MusicLoadResult {
    Loaded,    // the file is the held music now
    Failed,    // the file could not be read (reported naming it); nothing is held
    NoDevice,  // no audio device: nothing was tried
};

class MusicDevice {
public:
    void Init(const MusicSettings& settings) { settings_ = settings; }
    // Frees the held music and loads the file in its place.
    MusicLoadResult LoadSegment(const char* name);
    // Plays the held music from its beginning: looping for ever for a negative count, else once
    // (0 and 1) or `repeats` times.
    void PlaySegment(int repeats);
    // Stops all music at once.
    void Stop();
    bool IsPlaying() const;
    // Applies an attenuation (volume.h) at once.
    void SetVolume(int attenuation);
    // Frees the held music.
    void Release();

private:
    // The platform's music output while the audio device is open, else null.
    static MusicOutput* Output();

    MusicSettings settings_;
};
