#include "system/sound/sound_calls.h"

#include "orvcore.h"

int PlaySe(int n, int loop) { return GetSystemCore().soundSystem.PlaySoundSlot(n, 1.0f, loop); }

void PlayBgm(int loop) { GetSystemCore().musicPlayer.PlayMusic(loop); }
