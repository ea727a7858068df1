/*
 * Keeps the loaded music's name, a loaded flag and a volume over one MusicDevice; only the
 * constructor sets initialised_ to 1, and device calls are skipped while it is 0. LoadMusic clears
 * the name only when the device answers Failed, so with NoDevice the name is still kept and marked
 * loaded. PlayMusic restarts the loaded piece through the device and then reapplies the stored
 * volume.
 */
#include "system/sound/musicplayer.h"

#include <cstring>

#include "system/sound/volume.h"

MusicPlayer::MusicPlayer() {
    device_.Init(settings_);
    initialised_ = 1;
}

MusicPlayer::~MusicPlayer() { device_.Release(); }

void MusicPlayer::Reset() {
    if (initialised_ == 0) return;
    loaded_ = 0;
    spare_ = 0;
    volume_ = 1.0f;
    name_[0] = '\0';
}

void MusicPlayer::LoadMusic(const char* fileName) {
    if (initialised_ == 0) return;
    if (device_.LoadSegment(fileName) == MusicLoadResult::Failed) {
        loaded_ = 0;
        name_[0] = '\0';
        return;
    }
    std::strncpy(name_, fileName, MUSIC_NAME_SZ - 1);
    name_[MUSIC_NAME_SZ - 1] = '\0';
    loaded_ = 1;
}

void MusicPlayer::PlayMusic(int loop) {
    if (initialised_ == 0 || loaded_ == 0) return;
    device_.Stop();
    // Only the low byte of loop counts: 0x100 plays once, because 0 reaches the device and it
    // plays once.
    device_.PlaySegment((loop & 0xFF) != 0 ? -1 : 0);
    // A copy is passed because VolumeToAttenuation clamps its argument in place; volume_ itself is
    // left as stored.
    float volume = volume_;
    device_.SetVolume(VolumeToAttenuation(volume));
}

void MusicPlayer::StopMusic() {
    if (initialised_ != 0) device_.Stop();
}

void MusicPlayer::UnloadMusic() {
    loaded_ = 0;
    name_[0] = '\0';
    if (initialised_ != 0) device_.Stop();
}

bool MusicPlayer::IsMusicPlaying() const { return device_.IsPlaying(); }

bool MusicPlayer::IsMusicLoaded(const char* name) const { return std::strcmp(name_, name) == 0; }

void MusicPlayer::SetMusicVolume(float v) {
    if (initialised_ == 0) return;
    // v is clamped in place here, so volume_ below gets the clamped value: 1.5 applies attenuation
    // 0 and stores 1.
    const int attenuation = VolumeToAttenuation(v);
    device_.SetVolume(attenuation);
    volume_ = v;
}
