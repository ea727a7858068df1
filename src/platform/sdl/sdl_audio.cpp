/*
 * Opens SDL's audio subsystem, then the mixer device, then sizes the mixer channels and chooses
 * the soundfont. Only after that does it mark the sound and music outputs open. Close undoes these
 * steps in reverse, and a failure to open is reported once for each object.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/debug_output.h"
#include "platform/file.h"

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
        // Balances the SDL_InitSubSystem above, so a failed open leaves the subsystem as it was
        // and a later Open starts over.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(SdlSound::VOICE_NUM);
    // The soundfont must be set after the device is open: the environment's choice is overridden.
    if (HostFileExists(MUSIC_SOUNDFONT_PATH)) {
        Mix_SetSoundFonts(MUSIC_SOUNDFONT_PATH);
    } else {
        DebugPrintf("audio: no soundfont at %s; MIDI music may stay silent\n", MUSIC_SOUNDFONT_PATH);
    }
    open_ = true;
    // The outputs learn they are open only once the soundfont is set, so no music loads before it.
    sound_.SetOpen(true);
    music_.SetOpen(true);
    return true;
}

void SdlAudio::Close() {
    if (!open_) return;
    music_.SetOpen(false);  // frees the held music
    sound_.SetOpen(false);
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

void SdlAudio::SayNoSound(const char* reason) {
    if (saidNoSound_) return;
    saidNoSound_ = true;
    DebugPrintf("audio: no sound device (%s); the game runs without sound\n", reason != nullptr ? reason : "");
}
