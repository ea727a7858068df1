// Music on SDL2_mixer: MIDI files through its FluidSynth decoder with the General MIDI soundfont
// (`Mix_SetSoundFonts` must follow `Mix_OpenAudio`, which the audio device does as it opens).
#pragma once

#include "platform/music.h"

struct _Mix_Music;

// The soundfont MIDI is played with.
constexpr const char* MUSIC_SOUNDFONT_PATH = "/usr/share/sounds/sf2/TimGM6mb.sf2";

class SdlMusic : public MusicOutput {
public:
    SdlMusic() = default;
    ~SdlMusic() override { FreeMusic(); }
    SdlMusic(const SdlMusic&) = delete;
    SdlMusic& operator=(const SdlMusic&) = delete;

    bool LoadMusic(const char* path) override;
    void FreeMusic() override;
    bool HasMusic() const override { return music_ != nullptr; }
    bool PlayMusic(int plays) override;
    void StopMusic() override;
    bool IsMusicPlaying() const override;
    void SetMusicGain(float gain) override;

    // Set by the audio device as it opens (after the soundfont is chosen) and closes.
    void SetOpen(bool open);

private:
    _Mix_Music* music_ = nullptr;
    bool open_ = false;
    float gain_ = 1.0f;
};
