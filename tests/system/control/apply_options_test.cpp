// Applying the option record: vibration, the two volumes and the key configuration in use.
#include "system/control/apply_options.h"

#include <gtest/gtest.h>

#include "input_fixture.h"
#include "system/control/forcefeedback.h"
#include "system/control/key_tables.h"
#include "system/sound/musicplayer.h"
#include "system/sound/soundsystem.h"

namespace {

// Fixture over InputTest that gives each test its own sound system, music player and default
// option record, and resets force feedback both before and after the test.
class ApplyOptionsTest : public InputTest {
protected:
    ApplyOptionsTest() {
        ResetForceFeedback();
        sound.Init();
        music.Reset();
        option.SetDefaults();
    }
    ~ApplyOptionsTest() override {
        sound.Release();
        ResetForceFeedback();
    }

    SoundSystem sound;
    MusicPlayer music;
    OptionData option;
};

// A two-axis device and a running force let the test see that vibration 0 both disables feedback
// and zeroes the magnitude. Only configuration 2, the index chosen, reaches the key tables, and an
// id it leaves alone keeps its default, 0x26 for CTLID_UP.
TEST_F(ApplyOptionsTest, PushesEveryFieldIntoTheDevices) {
    backend.input.haptic().AttachDevice(2);
    ForceFeedbackWindowHook(WINDOWMSG_CREATE, 0);
    SetForce(0, 5000);
    option.vibration = 0;
    option.soundVolume = 0.5f;
    option.musicVolume = 0.25f;
    option.keyConfigIndex = 2;
    option.keyConfig[2].keyboardKeys[CTLID_A] = 0x51;
    option.keyConfig[2].joystickButtons[0] = 0x0030;
    option.keyConfig[1].keyboardKeys[CTLID_A] = 0x52;  // another configuration: not applied

    ApplyOptions(option, sound, music);
    EXPECT_EQ(0, IsForceFeedbackEnabled());
    EXPECT_EQ(0, backend.input.haptic().magnitude());  // switching vibration off stopped the force
    EXPECT_FLOAT_EQ(0.5f, sound.GetSoundMasterVolume());
    EXPECT_FLOAT_EQ(0.25f, music.GetMusicVolume());
    EXPECT_EQ(0x51, GetKeyboardKey(CTLID_A));
    EXPECT_EQ(0x0030, GetJoystickButton(0));
    EXPECT_EQ(0x26, GetKeyboardKey(CTLID_UP));
}

// The tables and the sound volume are changed first, so the assertions prove that ApplyOptions
// wrote the default record's values rather than leaving things as they were.
TEST_F(ApplyOptionsTest, TheDefaultsGiveTheDefaultTablesAndFullVolumes) {
    SetKeyboardKey(CTLID_UP, 0x41);
    SetJoystickButton(5, 0);
    sound.SetSoundMasterVolume(0.0f);
    ApplyOptions(option, sound, music);
    EXPECT_EQ(1, IsForceFeedbackEnabled());
    EXPECT_FLOAT_EQ(1.0f, sound.GetSoundMasterVolume());
    EXPECT_FLOAT_EQ(1.0f, music.GetMusicVolume());
    EXPECT_EQ(0x26, GetKeyboardKey(CTLID_UP));
    EXPECT_EQ(0x0200, GetJoystickButton(5));
}

}  // namespace
