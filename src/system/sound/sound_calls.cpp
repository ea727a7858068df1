/*
 * Routes the everyday sound calls to the system core's sound system and music player. Each
 * sound-slot request is first shown to an optional test hook.
 */
#include "system/sound/sound_calls.h"

#include "orvcore.h"

namespace {
PlaySeHook s_playSeHook = nullptr;
void* s_playSeUser = nullptr;
}  // namespace

int PlaySe(int n, int loop) { return PlaySoundSlot(n, 1.0f, loop); }

int PlaySoundSlot(int n, float volume, int loop) {
    // The hook sees the request before the slot is tried, whatever the slot then returns.
    if (s_playSeHook != nullptr) s_playSeHook(n, volume, s_playSeUser);
    return GetSystemCore().soundSystem.PlaySoundSlot(n, volume, loop);
}

void SetPlaySeHook(PlaySeHook hook, void* user) {
    s_playSeHook = hook;
    s_playSeUser = user;
}

void PlayBgm(int loop) { GetSystemCore().musicPlayer.PlayMusic(loop); }
