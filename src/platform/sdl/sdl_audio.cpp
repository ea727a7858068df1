#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/debug_output.h"

namespace {
constexpr int AUDIO_FREQUENCY = 44100;
constexpr int AUDIO_CHANNELS = 2;
constexpr int AUDIO_CHUNK_SIZE = 1024;
}  // namespace

bool SdlAudio::Open() {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SayNoSound(SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(AUDIO_FREQUENCY, AUDIO_S16SYS, AUDIO_CHANNELS, AUDIO_CHUNK_SIZE) != 0) {
        SayNoSound(Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    open_ = true;
    return true;
}

void SdlAudio::Close() {
    if (!open_) return;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

void SdlAudio::SayNoSound(const char* reason) {
    if (saidNoSound_) return;
    saidNoSound_ = true;
    DebugPrintf("audio: no sound device (%s); the game runs without sound\n", reason != nullptr ? reason : "");
}
