#include "platform/sdl/sdl_sound.h"

#include <SDL_mixer.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/file.h"

namespace {

// A wave file read whole when its clip loads, larger ones are left to the mixer at once.
constexpr std::size_t LAZY_CLIP_FILE_MAX = std::size_t{16} << 20;

// A clip holds its wave file's bytes until its first play, which has the mixer convert them to
// its own format (the costly part of a load: the game's clips are resampled to the mixer's rate)
// on the frame that asks for the play. A file the mixer reads as something else than a wave is
// converted as it loads.
struct SdlClip : SoundClip {
    std::string path;  // the script path, for the report of a conversion that fails
    std::string file;  // the wave file until the first play; empty once converted (or failed)
    Mix_Chunk* chunk = nullptr;
    int channel = -1;  // the channel of the last play
    bool loop = false;
};

// True when the bytes are a wave file SDL reads (what the mixer does with a wave file first).
bool IsReadableWave(const std::string& bytes) {
    SDL_AudioSpec spec{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &spec, &samples,
                       &length) == nullptr)
        return false;
    SDL_FreeWAV(samples);
    return true;
}

void ReportClipError(const char* path) {
    ReportFileError(path, (std::string("cannot be read as a sound: ") + Mix_GetError()).c_str());
}

// The clip's chunk, converted from its file on the first call; false when it cannot be.
bool Convert(SdlClip& clip) {
    if (clip.chunk != nullptr) return true;
    if (clip.file.empty()) return false;
    clip.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(clip.file.data(), static_cast<int>(clip.file.size())), 1);
    if (clip.chunk == nullptr) ReportClipError(clip.path.c_str());
    std::string().swap(clip.file);
    return clip.chunk != nullptr;
}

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
    auto clip = std::make_unique<SdlClip>();
    const std::string hostPath = HostPath(path);
    if (HostReadWholeFile(hostPath.c_str(), LAZY_CLIP_FILE_MAX, clip->file) == HostReadWhole::Read &&
        IsReadableWave(clip->file)) {
        clip->path = path;
        return clip.release();
    }
    std::string().swap(clip->file);
    clip->chunk = Mix_LoadWAV(hostPath.c_str());
    if (clip->chunk == nullptr) {
        ReportClipError(path);
        return nullptr;
    }
    return clip.release();
}

void SdlSound::FreeClip(SoundClip* clip) {
    if (clip == nullptr) return;
    SdlClip* sdlClip = static_cast<SdlClip*>(clip);
    StopClip(*sdlClip);
    if (sdlClip->chunk != nullptr) Mix_FreeChunk(sdlClip->chunk);  // also halts any channel still holding it
    delete sdlClip;
}

bool SdlSound::PlayClip(SoundClip& clip, bool loop, float gain) {
    if (!open_) return false;
    SdlClip& sdlClip = static_cast<SdlClip&>(clip);
    if (!Convert(sdlClip)) return false;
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
