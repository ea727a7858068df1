#include "platform/sdl/sdl_sound.h"

#include <SDL_mixer.h>

#include <cmath>
#include <string>

#include "platform/file.h"

namespace {

struct SdlClip : SoundClip {
    Mix_Chunk* chunk = nullptr;
    int channel = -1;  // the channel of the last play
    bool loop = false;
};

bool IsPlayingOn(const SdlClip& clip) {
    return clip.channel >= 0 && Mix_Playing(clip.channel) != 0 && Mix_GetChunk(clip.channel) == clip.chunk;
}

}  // namespace

int MixerVolumeOfGain(float gain) {
    if (!(gain > 0.0f)) return 0;
    if (gain >= 1.0f) return MIX_MAX_VOLUME;
    return static_cast<int>(std::lround(gain * MIX_MAX_VOLUME));
}

SoundClip* SdlSound::LoadClip(const char* path) {
    if (!open_) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV(HostPath(path).c_str());
    if (chunk == nullptr) {
        ReportFileError(path, (std::string("cannot be read as a sound: ") + Mix_GetError()).c_str());
        return nullptr;
    }
    SdlClip* clip = new SdlClip;
    clip->chunk = chunk;
    return clip;
}

void SdlSound::FreeClip(SoundClip* clip) {
    if (clip == nullptr) return;
    SdlClip* sdlClip = static_cast<SdlClip*>(clip);
    StopClip(*sdlClip);
    Mix_FreeChunk(sdlClip->chunk);  // also halts any channel still holding it
    delete sdlClip;
}

bool SdlSound::PlayClip(SoundClip& clip, bool loop, float gain) {
    if (!open_) return false;
    SdlClip& sdlClip = static_cast<SdlClip&>(clip);
    Mix_VolumeChunk(sdlClip.chunk, MixerVolumeOfGain(gain));
    if (IsPlayingOn(sdlClip)) {
        if (sdlClip.loop == loop) return true;  // goes on where it is, at the new gain
        Mix_HaltChannel(sdlClip.channel);
    }
    const int channel = Mix_PlayChannel(-1, sdlClip.chunk, loop ? -1 : 0);
    if (channel < 0) return false;
    sdlClip.channel = channel;
    sdlClip.loop = loop;
    return true;
}

bool SdlSound::StopClip(SoundClip& clip) {
    SdlClip& sdlClip = static_cast<SdlClip&>(clip);
    if (open_ && IsPlayingOn(sdlClip)) Mix_HaltChannel(sdlClip.channel);
    sdlClip.channel = -1;
    return true;
}

bool SdlSound::IsClipPlaying(const SoundClip& clip) const {
    return open_ && IsPlayingOn(static_cast<const SdlClip&>(clip));
}
