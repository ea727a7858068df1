// The audio device on SDL2_mixer: 44,100 Hz, 16-bit stereo. Without a usable driver or sound
// card opening fails; the first failure is said once on the debug output and the program goes
// on silently.
#pragma once

#include "platform/audio.h"

class SdlAudio : public AudioDevice {
public:
    SdlAudio() = default;
    ~SdlAudio() override { Close(); }
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool Open() override;
    void Close() override;
    bool IsOpen() const override { return open_; }

private:
    void SayNoSound(const char* reason);

    bool open_ = false;
    bool saidNoSound_ = false;
};
