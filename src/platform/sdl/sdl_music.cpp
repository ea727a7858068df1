#include "platform/sdl/sdl_music.h"

#include <SDL_mixer.h>

#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/music_file.h"
#include "platform/sdl/sdl_sound.h"

namespace {

// The synthesiser accepts a damaged MIDI file and fails (or plays nothing) later: a file that
// begins like MIDI is checked whole first. Null when the file may go to the mixer.
const char* MidiProblemOfFile(const std::string& hostPath) {
    const int fd = HostOpenRead(hostPath.c_str());
    if (fd < 0) return nullptr;  // the mixer names the missing file
    std::vector<unsigned char> bytes;
    const std::int64_t size = HostFileSize(fd);
    std::size_t got = 0;
    const char* problem = nullptr;
    if (size >= 4) {
        bytes.resize(static_cast<std::size_t>(size));
        if (!HostRead(fd, bytes.data(), bytes.size(), &got) || got != bytes.size()) problem = "cannot be read whole";
    }
    HostClose(fd);
    if (problem == nullptr && LooksLikeMidi(bytes.data(), bytes.size())) problem = MidiFileProblem(bytes.data(), bytes.size());
    return problem;
}

}  // namespace

bool SdlMusic::LoadMusic(const char* path) {
    FreeMusic();
    if (!open_) return false;
    const std::string hostPath = HostPath(path);
    if (const char* problem = MidiProblemOfFile(hostPath)) {
        ReportFileError(path, (std::string("not a MIDI file: ") + problem).c_str());
        return false;
    }
    music_ = Mix_LoadMUS(hostPath.c_str());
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
