#include "platform/sdl/sdl_music.h"

#include <SDL_mixer.h>

#include <strings.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/file.h"
#include "platform/music_file.h"
#include "platform/sdl/sdl_sound.h"

namespace {

constexpr std::size_t MIDI_STAGING_BYTES = std::size_t{256} << 10;

// True when the file's name ends in ".mid" or ".midi" (letter case ignored): the mixer hands such
// a file to the synthesiser whatever its bytes.
bool HasMidiName(const char* path) {
    const char* dot = std::strrchr(path, '.');
    return dot != nullptr && std::strchr(dot, '/') == nullptr &&
           (strcasecmp(dot, ".mid") == 0 || strcasecmp(dot, ".midi") == 0);
}

// The synthesiser accepts a damaged MIDI file and fails (or plays nothing) later, speaking only
// for itself: a file that begins like MIDI or is named like one is checked whole first. Null when
// the file may go to the mixer.
const char* MidiProblemOfFile(const char* hostPath) {
    // Room kept from file to file (a MIDI file is seldom larger), so loads take no new memory.
    thread_local std::string bytes;
    if (bytes.capacity() < MIDI_STAGING_BYTES) bytes.reserve(MIDI_STAGING_BYTES);
    switch (HostReadWholeFile(hostPath, SIZE_MAX, bytes)) {
        case HostReadWhole::Read:
            break;
        case HostReadWhole::ShortRead:
            return "cannot be read whole";
        default:
            return nullptr;  // the mixer names the missing file
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (LooksLikeMidi(data, bytes.size())) return MidiFileProblem(data, bytes.size());
    return HasMidiName(hostPath) ? "named as one, but it does not begin with \"MThd\"" : nullptr;
}

}  // namespace

bool SdlMusic::LoadMusic(const char* path) {
    FreeMusic();
    if (!open_) return false;
    std::string scratch;
    const char* hostPath = HostPathOf(path, scratch);
    if (const char* problem = MidiProblemOfFile(hostPath)) {
        ReportFileError(path, (std::string("not a MIDI file: ") + problem).c_str());
        return false;
    }
    music_ = Mix_LoadMUS(hostPath);
    if (music_ == nullptr) {
        ReportFileError(path, (std::string("cannot be read as music: ") + Mix_GetError()).c_str());
        return false;
    }
    return true;
}

void SdlMusic::FreeMusic() {
    if (music_ == nullptr) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
}

bool SdlMusic::PlayMusic(int plays) {
    if (!open_ || music_ == nullptr) return false;
    Mix_HaltMusic();
    return Mix_PlayMusic(music_, plays < 0 ? -1 : (plays == 0 ? 1 : plays)) == 0;
}

void SdlMusic::StopMusic() {
    if (open_) Mix_HaltMusic();
}

bool SdlMusic::IsMusicPlaying() const { return open_ && music_ != nullptr && Mix_PlayingMusic() != 0; }

void SdlMusic::SetMusicGain(float gain) {
    gain_ = gain;
    if (open_) Mix_VolumeMusic(MixerVolumeOfGain(gain));
}

void SdlMusic::SetOpen(bool open) {
    if (!open) FreeMusic();
    open_ = open;
    if (open) Mix_VolumeMusic(MixerVolumeOfGain(gain_));
}
