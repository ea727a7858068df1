/*
 * Simulates sound effects for tests. LoadClip creates a clip owned by the output's list and
 * returns a raw pointer to it, and FreeClip destroys it. PlayClip and StopClip set the clip's own
 * play state, loop mode and gain. Every clip handed in must be a NullClip, because the methods
 * cast it without a check.
 */
#include "platform/null/null_sound.h"

#include <cstdio>

#include "platform/file.h"

namespace {

// Prints three decimals, so a gain of 1 logs as 1.000.
std::string GainText(float gain) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(gain));
    return text;
}

}  // namespace

SoundClip* NullSound::LoadClip(const char* path) {
    if (!open_ || !HostFileExists(path)) {
        NULL_LOG(log_, std::string("LoadSound ") + path + " failed");
        if (open_) ReportFileError(path, "cannot be read as a sound");
        return nullptr;
    }
    NULL_LOG(log_, std::string("LoadSound ") + path);
    clips_.push_back(std::make_unique<NullClip>(path));
    return clips_.back().get();
}

void NullSound::FreeClip(SoundClip* clip) {
    if (clip == nullptr) return;
    NullClip* nullClip = static_cast<NullClip*>(clip);
    NULL_LOG(log_, "FreeSound " + nullClip->path());
    // Erasing the owning pointer deletes the clip, so the caller's pointer dangles afterwards. A
    // clip not in the list is still logged but left alone.
    for (auto it = clips_.begin(); it != clips_.end(); ++it) {
        if (it->get() == nullClip) {
            clips_.erase(it);
            break;
        }
    }
}

bool NullSound::PlayClip(SoundClip& clip, bool loop, float gain) {
    if (!open_) return false;
    NullClip& nullClip = static_cast<NullClip&>(clip);
    NULL_LOG(log_, "PlaySound " + nullClip.path() + (loop ? " loop " : " once ") + GainText(gain));
    nullClip.playing_ = true;
    nullClip.loop_ = loop;
    nullClip.gain_ = gain;
    return true;
}

bool NullSound::StopClip(SoundClip& clip) {
    NullClip& nullClip = static_cast<NullClip&>(clip);
    NULL_LOG(log_, "StopSound " + nullClip.path());
    nullClip.playing_ = false;
    return true;
}

bool NullSound::IsClipPlaying(const SoundClip& clip) const {
    return open_ && static_cast<const NullClip&>(clip).playing();
}
