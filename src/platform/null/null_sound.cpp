#include "platform/null/null_sound.h"

#include <cstdio>

#include "platform/file.h"

namespace {

std::string GainText(float gain) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(gain));
    return text;
}

}  // namespace

SoundClip* NullSound::LoadClip(const char* path) {
    if (!open_ || !HostFileExists(path)) {
        log_.Add(std::string("LoadSound ") + path + " failed");
        if (open_) ReportFileError(path, "cannot be read as a sound");
        return nullptr;
    }
    log_.Add(std::string("LoadSound ") + path);
    ++clipCount_;
    return new NullClip(path);
}

void NullSound::FreeClip(SoundClip* clip) {
    if (clip == nullptr) return;
    NullClip* nullClip = static_cast<NullClip*>(clip);
    log_.Add("FreeSound " + nullClip->path());
    --clipCount_;
    delete nullClip;
}

bool NullSound::PlayClip(SoundClip& clip, bool loop, float gain) {
    if (!open_) return false;
    NullClip& nullClip = static_cast<NullClip&>(clip);
    log_.Add("PlaySound " + nullClip.path() + (loop ? " loop " : " once ") + GainText(gain));
    nullClip.playing_ = true;
    nullClip.loop_ = loop;
    nullClip.gain_ = gain;
    return true;
}

bool NullSound::StopClip(SoundClip& clip) {
    NullClip& nullClip = static_cast<NullClip&>(clip);
    log_.Add("StopSound " + nullClip.path());
    nullClip.playing_ = false;
    return true;
}

bool NullSound::IsClipPlaying(const SoundClip& clip) const {
    return open_ && static_cast<const NullClip&>(clip).playing();
}
