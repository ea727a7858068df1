/*
 * Tracks one music file for tests. LoadMusic always frees the held music first, then keeps the
 * path only while the output is open and the file exists. PlayMusic and StopMusic switch the
 * playing flag, and SetOpen(false) drops the held music.
 */
#include "platform/null/null_music.h"

#include <cstdio>

#include "platform/file.h"

bool NullMusic::LoadMusic(const char* path) {
    FreeMusic();
    if (!open_ || !HostFileExists(path)) {
        NULL_LOG(log_, std::string("LoadMusic ") + path + " failed");
        if (open_) ReportFileError(path, "cannot be read as music");
        return false;
    }
    NULL_LOG(log_, std::string("LoadMusic ") + path);
    path_ = path;
    return true;
}

void NullMusic::FreeMusic() {
    if (path_.empty()) return;
    NULL_LOG(log_, "FreeMusic " + path_);
    path_.clear();
    playing_ = false;
}

bool NullMusic::PlayMusic(int plays) {
    if (!open_ || path_.empty()) return false;
    // Any negative count becomes -1 (for ever), and zero counts as one play, so PlayMusic(0) logs
    // " 1".
    plays_ = plays < 0 ? -1 : (plays == 0 ? 1 : plays);
    NULL_LOG(log_, "PlayMusic " + path_ + (plays_ < 0 ? std::string(" loop") : " " + std::to_string(plays_)));
    playing_ = true;
    return true;
}

void NullMusic::StopMusic() {
    if (!open_) return;
    NULL_LOG(log_, "StopMusic");
    playing_ = false;
}

void NullMusic::SetMusicGain(float gain) {
    // The gain is stored even while closed; only the log entry needs an open output.
    gain_ = gain;
    if (!open_) return;
    char text[48];
    std::snprintf(text, sizeof text, "MusicGain %.3f", static_cast<double>(gain));
    NULL_LOG(log_, text);
}

void NullMusic::SetOpen(bool open) {
    if (!open) FreeMusic();
    open_ = open;
}
