/*
 * Holds 50 clip slots on the platform's sound output, which Init finds. Once enabled_ is 0, every
 * load, play and stop returns 1 without touching the output. Release frees each slot's clip and
 * drops the output, so a second Release does nothing. A play level is the caller's volume times
 * the master volume, turned into an attenuation and then a gain by volume.h.
 */
#include "system/sound/soundsystem.h"

#include <cstring>

#include "common/report.h"
#include "platform/file.h"
#include "platform/platform.h"
#include "system/sound/volume.h"

void SoundSystem::Init() {
    if (enabled_ == 0) return;
    if (!IsPlatformInstalled()) {
        enabled_ = 0;
        return;
    }
    AudioDevice& audio = GetPlatform().GetAudio();
    // An already open device is reused; otherwise Open is tried once.
    if (!audio.IsOpen() && !audio.Open()) {
        enabled_ = 0;  // no sound device: the game runs silently
        return;
    }
    pSoundManager_ = &audio.GetSound();
    for (SoundClip*& slot : slots_) slot = nullptr;
    masterVolume_ = 1.0f;
}

void SoundSystem::Release() {
    if (pSoundManager_ == nullptr) return;
    for (SoundClip*& slot : slots_) {
        pSoundManager_->FreeClip(slot);
        slot = nullptr;
    }
    pSoundManager_ = nullptr;
}

int SoundSystem::LoadSoundSlot(int n, const char* fileName) {
    if (enabled_ == 0) return 1;
    if (!IsSlotNumber(n) || pSoundManager_ == nullptr) return 0;
    // The old clip is freed before the name is checked, so a name that is too long still leaves
    // the slot empty.
    pSoundManager_->FreeClip(slots_[n]);
    slots_[n] = nullptr;
    const std::size_t length = std::strlen(fileName);
    if (length >= SOUND_PATH_SZ) {
        ReportFileError(fileName, "the name is too long for a sound");
        return 0;
    }
    // A length below 260 means the name and its terminator fit in path_, which GetLastPath then
    // reports.
    std::memcpy(path_, fileName, length + 1);
    slots_[n] = pSoundManager_->LoadClip(path_);
    return slots_[n] != nullptr ? 1 : 0;
}

int SoundSystem::PlaySoundSlot(int n, float volume, int loop) {
    if (enabled_ == 0) return 1;
    if (!IsSlotNumber(n) || slots_[n] == nullptr) return 0;
    // Example: volume 0.5 at master 1 clamps to 0.5, gives attenuation -903 and a gain of
    // 10^(-903/2000), about 0.354.
    float level = volume * masterVolume_;
    const int attenuation = VolumeToAttenuation(level);
    if (!pSoundManager_->PlayClip(*slots_[n], loop != 0, AttenuationToGain(attenuation))) {
        VM_REPORT("Play");
        return -1;
    }
    return 1;
}

int SoundSystem::StopSoundSlot(int n) {
    if (enabled_ == 0) return 1;
    if (!IsSlotNumber(n) || slots_[n] == nullptr) return 0;
    if (!pSoundManager_->StopClip(*slots_[n])) {
        VM_REPORT("Stop");
        return -1;
    }
    return 1;
}

void SoundSystem::StopAllSoundSlots() {
    // Slots are stopped one after another; empty slots return 0, and a refusal is reported for its
    // own slot without ending the loop.
    for (int n = 0; n < SOUND_SLOT_NUM; ++n) StopSoundSlot(n);
}

void SoundSystem::SetSoundMasterVolume(float v) {
    masterVolume_ = ClampVolume(v);
}

bool SoundSystem::IsSlotPlaying(int n) const {
    // The output pointer is checked here because this query does not test enabled_, and the output
    // is null before Init and after Release.
    return IsSlotNumber(n) && slots_[n] != nullptr && pSoundManager_ != nullptr &&
           pSoundManager_->IsClipPlaying(*slots_[n]);
}
