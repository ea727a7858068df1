// The null backend's sound effects: clips that remember their file, loop mode, gain and whether
// they play (nothing ever ends by itself: there is no time). Every call that changes something is
// logged:
//   "LoadSound <path>"  "LoadSound <path> failed"  "FreeSound <path>"
//   "PlaySound <path> once 0.354"  "PlaySound <path> loop 1.000"  "StopSound <path>"
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/null/null_log.h"
#include "platform/sound.h"

class NullClip : public SoundClip {
public:
    explicit NullClip(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }
    bool playing() const { return playing_; }
    bool loop() const { return loop_; }
    float gain() const { return gain_; }

private:
    friend class NullSound;
    std::string path_;
    bool playing_ = false;
    bool loop_ = false;
    float gain_ = 0.0f;
};

class NullSound : public SoundOutput {
public:
    explicit NullSound(NullLog& log) : log_(log) {}

    // Succeeds while the output is open and the file exists (a missing file is reported).
    SoundClip* LoadClip(const char* path) override;
    void FreeClip(SoundClip* clip) override;
    bool PlayClip(SoundClip& clip, bool loop, float gain) override;
    bool StopClip(SoundClip& clip) override;
    bool IsClipPlaying(const SoundClip& clip) const override;

    void SetOpen(bool open) { open_ = open; }
    // Clips loaded and not yet freed; the output owns them, so none outlives it.
    int GetClipCount() const { return static_cast<int>(clips_.size()); }

private:
    NullLog& log_;
    bool open_ = false;
    std::vector<std::unique_ptr<NullClip>> clips_;
};
