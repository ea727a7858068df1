// Sound effects on SDL2_mixer: a clip is a Mix_Chunk; its gain is the chunk's own volume, so it
// applies from the first sample and changes a clip that is playing at once. Each play takes a
// free mixer channel; the clip remembers it, so it can be stopped and found playing. Loading a
// wave file reads and checks it; the mixer converts it to its own format on the clip's first
// play, so the start-up's many clips cost only their reads, and a clip never played costs no more.
#pragma once

#include "platform/sound.h"

// The mixer volume (0 .. 128) of a linear gain: rounded; gains outside 0 .. 1 (or not a number)
// count as the nearest end (0 for not a number).
int MixerVolumeOfGain(float gain);

class SdlSound : public SoundOutput {
public:
    // Channels the mixer gets when the output opens: room for every sound slot at once.
    static constexpr int VOICE_NUM = 64;

    SoundClip* LoadClip(const char* path) override;
    void FreeClip(SoundClip* clip) override;
    bool PlayClip(SoundClip& clip, bool loop, float gain) override;
    bool StopClip(SoundClip& clip) override;
    bool IsClipPlaying(const SoundClip& clip) const override;

    // Set by the audio device as it opens and closes.
    void SetOpen(bool open) { open_ = open; }

private:
    bool open_ = false;
};
