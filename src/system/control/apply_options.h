// Pushes the option record into the devices: vibration, the two volumes and the key
// configuration in use.
#pragma once

#include "system/option/optiondata.h"

class SoundSystem;
class MusicPlayer;
struct SystemCore;

// SetForceFeedbackEnabled (vibration); the sound master volume; the music volume; then the
// keyboard and joystick tables of the key configuration in use (one outside 0 to 2 leaves the
// tables as they are).
void ApplyOptions(const OptionData& option, SoundSystem& sound, MusicPlayer& music);
// The same for the system object's options, sound system and music player.
void ApplyOptions(SystemCore& core);
