/*
 * Applies the option record to vibration, the sound and music volumes, then the keyboard and
 * joystick tables of the selected key configuration.
 */
#include "system/control/apply_options.h"

#include "orvcore.h"
#include "system/control/forcefeedback.h"
#include "system/control/key_tables.h"
#include "system/sound/musicplayer.h"
#include "system/sound/soundsystem.h"

void ApplyOptions(const OptionData& option, SoundSystem& sound, MusicPlayer& music) {
    SetForceFeedbackEnabled(option.vibration);
    sound.SetSoundMasterVolume(option.soundVolume);
    music.SetMusicVolume(option.musicVolume);
    const int k = option.keyConfigIndex;
    // The vibration and the volumes set above keep their new values even when this index is out of
    // range; only the two key tables are skipped.
    if (k < 0 || k >= KEYCONFIG_NUM) return;
    SetKeyboardKeyTable(option.keyConfig[k].keyboardKeys);
    SetJoystickButtonTable(option.keyConfig[k].joystickButtons);
}

void ApplyOptions(SystemCore& core) { ApplyOptions(core.optionData, core.soundSystem, core.musicPlayer); }
