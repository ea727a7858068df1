// The game's everyday sound calls on the system object's sound system and music player.
#pragma once

// Plays sound slot n at volume 1, looping when the flag is set; the slot's result (callers do not
// use it).
int PlaySe(int n, int loop);
// Plays sound slot n at the volume (0 to 1), looping when the flag is set; the slot's result.
int PlaySoundSlot(int n, float volume, int loop);
// Plays the loaded music from its beginning, looping when the flag's low byte is set.
void PlayBgm(int loop);

// Tests watch the sound effects the game asks for: the hook is handed each slot `PlaySe` and
// `PlaySoundSlot` are called with and its volume, played or not (null removes it). The program
// sets none.
using PlaySeHook = void (*)(int n, float volume, void* user);
void SetPlaySeHook(PlaySeHook hook, void* user);
