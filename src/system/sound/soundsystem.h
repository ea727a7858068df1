// The sound system: 50 numbered slots of wave sounds on the platform's sound output. Scripts load
// wave files into slots ("@RES" "SOUND") and everything else plays them by number. A slot plays
// at the attenuation of its volume × the master volume (volume.h).
//
// `Init` opens the audio device. Without one the system switches itself off: every operation
// then returns 1 at once and the program runs silently (the platform says so once on stderr).
#pragma once

#include <cstdint>

#include "platform/sound.h"

constexpr int SOUND_SLOT_NUM = 50;
constexpr int SOUND_PATH_SZ = 260;  // the longest wave file name is 259 bytes

class SoundSystem {
public:
    SoundSystem() = default;
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // Opens the audio device (the installed platform's) and empties the slots; master volume 1.
    void Init();
    // Frees the sound of every slot and lets go of the output.
    void Release();

    // 1 at once when switched off; 0 for a slot outside 0 .. 49, a name too long or a file that
    // cannot be read (the slot stays empty); else 1. The slot's old sound goes first.
    int LoadSoundSlot(int n, const char* fileName);
    // 1 at once when switched off; 0 for a slot outside 0 .. 49 or an empty slot; else plays the
    // slot's sound (looping when the flag is nonzero) at volume × master volume and returns 1, or
    // -1 after the report "Play" when the output refuses. A sound still playing goes on.
    int PlaySoundSlot(int n, float volume, int loop);
    // 1 at once when switched off; 0 for a slot outside 0 .. 49 or an empty slot; else stops the
    // sound, rewinds it and returns 1, or -1 after the report "Stop".
    int StopSoundSlot(int n);
    void StopAllSoundSlots();
    // Stores v clamped to 0 .. 1; sounds already playing keep their volume.
    void SetSoundMasterVolume(float v);
    float GetSoundMasterVolume() const { return masterVolume_; }

    int IsEnabled() const { return enabled_; }
    bool IsSlotLoaded(int n) const { return n >= 0 && n < SOUND_SLOT_NUM && slots_[n] != nullptr; }
    bool IsSlotPlaying(int n) const;
    // The wave file name of the last load.
    const char* GetLastPath() const { return path_; }

private:
    bool IsSlotNumber(int n) const { return n >= 0 && n < SOUND_SLOT_NUM; }

    std::int32_t enabled_ = 1;
    SoundOutput* pSoundManager_ = nullptr;
    SoundClip* slots_[SOUND_SLOT_NUM] = {};
    char path_[SOUND_PATH_SZ] = {};
    float masterVolume_ = 1.0f;
};
