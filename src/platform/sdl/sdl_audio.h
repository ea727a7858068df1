// The audio device on SDL2_mixer: 44,100 Hz, 16-bit stereo, with the mixer channels of the sound
// effects (sdl_sound.h) and the MIDI music (sdl_music.h). Without a usable driver or sound card
// opening fails; the first failure is said once on the debug output and the program goes on
// silently.
#pragma once

#include "platform/audio.h"
#include "platform/sdl/sdl_music.h"
#include "platform/sdl/sdl_sound.h"

class SdlAudio : public AudioDevice {
public:
    SdlAudio() = default;
    ~SdlAudio() override { Close(); }
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool Open() override;
    void Close() override;
    bool IsOpen() const override { return open_; }

    SoundOutput& GetSound() override { return sound_; }
    MusicOutput& GetMusic() override { return music_; }

private:
    void SayNoSound(const char* reason);

    SdlSound sound_;
    SdlMusic music_;
    bool open_ = false;
    bool saidNoSound_ = false;
};
