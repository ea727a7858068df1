// The game's everyday sound calls on the system object's sound system and music player.
#pragma once

// Plays sound slot n at volume 1, looping when the flag is set; the slot's result (callers do not
// use it).
int PlaySe(int n, int loop);
// Plays the loaded music from its beginning, looping when the flag's low byte is set.
void PlayBgm(int loop);
