// The null backend's music: remembers the loaded file, whether and how it plays and its gain
// (nothing ends by itself: there is no time). Every call that changes something is logged:
//   "LoadMusic <path>"  "LoadMusic <path> failed"  "FreeMusic <path>"
//   "PlayMusic <path> loop"  "PlayMusic <path> 1"  "StopMusic"  "MusicGain 0.354"
#pragma once

#include <string>

#include "platform/music.h"
#include "platform/null/null_log.h"

class NullMusic : public MusicOutput {
public:
    explicit NullMusic(NullLog& log) : log_(log) {}

    // Succeeds while the output is open and the file exists (a missing file is reported).
    bool LoadMusic(const char* path) override;
    void FreeMusic() override;
    bool HasMusic() const override { return !path_.empty(); }
    bool PlayMusic(int plays) override;
    void StopMusic() override;
    bool IsMusicPlaying() const override { return playing_; }
    void SetMusicGain(float gain) override;

    void SetOpen(bool open);
    // The held music's path (empty when none), the plays of its last start (-1 for ever) and
    // the gain.
    const std::string& path() const { return path_; }
    int plays() const { return plays_; }
    float gain() const { return gain_; }

private:
    NullLog& log_;
    std::string path_;
    bool open_ = false;
    bool playing_ = false;
    int plays_ = 0;
    float gain_ = 1.0f;
};
