/*
 * Forwards each music call to the installed platform's music output, which Output looks up afresh
 * on every call. When no platform is installed or its audio device is not open, Output gives null
 * and each call returns without effect: LoadSegment answers NoDevice and IsPlaying answers false.
 */
#include "system/sound/musicdevice.h"

#include "platform/platform.h"
#include "system/sound/volume.h"

MusicOutput* MusicDevice::Output() {
    if (!IsPlatformInstalled()) return nullptr;
    AudioDevice& audio = GetPlatform().GetAudio();
    return audio.IsOpen() ? &audio.GetMusic() : nullptr;
}

MusicLoadResult MusicDevice::LoadSegment(const char* name) {
    MusicOutput* output = Output();
    if (output == nullptr) return MusicLoadResult::NoDevice;
    return output->LoadMusic(name) ? MusicLoadResult::Loaded : MusicLoadResult::Failed;
}

void MusicDevice::PlaySegment(int repeats) {
    MusicOutput* output = Output();
    if (output == nullptr || !output->HasMusic()) return;
    // A negative count reaches the output as -1, 0 becomes 1, and any other count passes
    // unchanged, so PlaySegment(0) and PlaySegment(1) both pass 1.
    output->PlayMusic(repeats < 0 ? -1 : (repeats == 0 ? 1 : repeats));
}

void MusicDevice::Stop() {
    if (MusicOutput* output = Output()) output->StopMusic();
}

bool MusicDevice::IsPlaying() const {
    MusicOutput* output = Output();
    return output != nullptr && output->IsMusicPlaying();
}

void MusicDevice::SetVolume(int attenuation) {
    if (MusicOutput* output = Output()) output->SetMusicGain(AttenuationToGain(attenuation));
}

void MusicDevice::Release() {
    if (MusicOutput* output = Output()) output->FreeMusic();
}
