// The game's input, force-feedback and sound calls on the started system object: the window's
// force-feedback messages, the last key, the pressed joystick button, the options applied, the
// sound and music shortcuts and the music around an inactive application.
#include "system/control/systemcore_input.h"

#include <gtest/gtest.h>

#include "orv_fixture.h"
#include "orvcore.h"
#include "system/control/apply_options.h"
#include "system/control/control_ids.h"
#include "system/control/control_names.h"
#include "system/sound/sound_calls.h"

namespace {

// Adds shortcuts for the fixture's application and its null backend, so each test can feed window
// and input events and then run frames.
class SystemCoreInput : public OrvTest {
protected:
    Application& App() { return GetPlatform().GetApplication(); }
    NullBackend& Null() { return backend.null; }
};

// After StartVibration the magnitude stays at 5000 through two frames and reads 0 after the third,
// so the vibration ends without a StopVibration call.
TEST_F(SystemCoreInput, ForceFeedbackFollowsTheWindowAndVibrationsEndByThemselves) {
    Null().input.haptic().AttachDevice(2);
    ASSERT_TRUE(StartGame(backend));
    EXPECT_EQ(1, BackendLog().Count("OpenHaptic 2"));
    StartVibration(3000, 4000, 2);
    EXPECT_EQ(5000, Null().input.haptic().magnitude());
    App().RunFrames(2);
    EXPECT_EQ(5000, Null().input.haptic().magnitude());
    App().RunFrames(1);
    EXPECT_EQ(0, Null().input.haptic().magnitude());
    // A start with zero strength followed by StopVibration leaves the magnitude at 0.
    StartVibration(0, 1000, 0);
    StopVibration();
    EXPECT_EQ(0, Null().input.haptic().magnitude());

    // Losing and regaining activation within one frame must restart the haptic device exactly
    // once.
    Null().window.PushActivate(false);
    Null().window.PushActivate(true);
    App().RunFrames(1);
    EXPECT_EQ(1, BackendLog().Count("HapticRestart"));
    EndGame();
    EXPECT_EQ(1, BackendLog().Count("CloseHaptic"));
}

TEST_F(SystemCoreInput, KeysJoystickAndOptionsReachTheControlSystem) {
    ASSERT_TRUE(StartGame(backend));
    Null().window.PushKey(27, true);  // X
    App().RunFrames(1);
    // The platform key code goes in, and the control system reports 0x58, the ASCII code of X.
    EXPECT_EQ(0x58, GetLastKeyDown());
    Null().window.PushKey(27, false);
    App().RunFrames(1);
    EXPECT_EQ(0, GetLastKeyDown());

    Null().input.SetKeyDown(27, true);
    Null().input.SetJoystickCount(1);
    Null().input.SetJoystick(JoystickReading{0, 0, 1u << 2});
    App().RunFrames(1);
    SystemCore& core = GetSystemCore();
    // With the key held and only button bit 2 of the joystick set, both the keyboard bit A and the
    // joystick bit C are held, and the pressed button is found as index 2.
    EXPECT_EQ(CTLBIT_A | ControlBit(CTLID_C), core.controlSystem.held);
    EXPECT_EQ(2, FindPressedJoystickButton());

    core.optionData.soundVolume = 0.5f;
    // The volume applies at once, but the new key binding shows only after a frame. The key still
    // held then no longer yields CTLBIT_A, which leaves only the joystick's C bit.
    core.optionData.keyConfig[0].keyboardKeys[CTLID_A] = 0x51;  // Q
    ApplyOptions(core);
    EXPECT_FLOAT_EQ(0.5f, core.soundSystem.GetSoundMasterVolume());
    App().RunFrames(1);
    EXPECT_EQ(ControlBit(CTLID_C), core.controlSystem.held);
    EndGame();
}

TEST_F(SystemCoreInput, SoundShortcutsAndTheMusicAroundInactivity) {
    folder.Write("sound/se03.wav", "x");
    folder.Write("bgm/1300.mid", "x");
    ASSERT_TRUE(StartGame(backend));
    SystemCore& core = GetSystemCore();
    ASSERT_EQ(1, core.soundSystem.LoadSoundSlot(3, "sound/se03.wav"));
    EXPECT_EQ(1, PlaySe(3, 1));
    EXPECT_EQ(1, BackendLog().Count("PlaySound sound/se03.wav loop 1.000"));
    // Slot 4 was never loaded, so PlaySe returns 0.
    EXPECT_EQ(0, PlaySe(4, 0));

    core.musicPlayer.LoadMusic("bgm/1300.mid");
    PlayBgm(0);
    EXPECT_EQ(1, BackendLog().Count("PlayMusic bgm/1300.mid 1"));
    // Two inactive frames stop the music. One active frame starts it again, and that start is
    // logged with loop.
    Null().window.PushActivate(false);
    App().RunFrames(2);
    EXPECT_FALSE(core.musicPlayer.IsMusicPlaying());
    Null().window.PushActivate(true);
    App().RunFrames(1);
    EXPECT_TRUE(core.musicPlayer.IsMusicPlaying());
    EXPECT_EQ(1, BackendLog().Count("PlayMusic bgm/1300.mid loop"));
    EndGame();
}

}  // namespace
