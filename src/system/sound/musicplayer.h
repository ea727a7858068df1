// The music player: one MIDI piece, loaded by name and played once or looping, at a volume
// 0 .. 1 (volume.h). Scripts ("@RES" "MUSIC") and the front-end screens drive it; the frame move
// stops it while the application is inactive and plays the loaded piece again, looping, on
// reactivation.
//
// A piece that cannot be read is reported and leaves nothing loaded (so loading the same name
// again tries again). Without a sound device nothing sounds, but names are still kept as loaded.
#pragma once

#include <cstdint>

#include "system/sound/musicdevice.h"

constexpr int MUSIC_NAME_SZ = 64;  // 63 characters and the terminator

class MusicPlayer {
public:
    // Settings {0, 64}; the device set up with them.
    MusicPlayer();
    // Frees the held music.
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // Nothing loaded, volume 1.0, no name (start-up).
    void Reset();
    // Loads the file and keeps its name (cut to 63 characters) as the loaded music.
    void LoadMusic(const char* fileName);
    // Nothing unless a piece is loaded; else stops the music and plays the piece from its
    // beginning, looping for ever when the flag's low byte is nonzero, else once; then applies
    // the volume.
    void PlayMusic(int loop);
    // Stops the music at once.
    void StopMusic();
    // Stops the music and forgets the name; `PlayMusic` then plays nothing.
    void UnloadMusic();
    bool IsMusicPlaying() const;
    // True when the kept name is exactly the text.
    bool IsMusicLoaded(const char* name) const;
    // Clamps v to 0 .. 1, applies it at once and keeps it.
    void SetMusicVolume(float v);
    float GetMusicVolume() const { return volume_; }
    // The shutdown step: the music is left as it is.
    void Shutdown() {}

    int IsLoaded() const { return loaded_; }
    const char* GetName() const { return name_; }

private:
    MusicSettings settings_;
    MusicDevice device_;
    std::int32_t initialised_ = 0;
    std::int32_t loaded_ = 0;
    std::int32_t spare_ = 0;
    float volume_ = 1.0f;
    char name_[MUSIC_NAME_SZ] = {};
};
