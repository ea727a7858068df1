// The sound system's 50 slots on the recording null backend: loading, playing at volume times
// master volume, stopping, the slot bounds and running silently without a device.
#include "system/sound/soundsystem.h"

#include <gtest/gtest.h>

#include <string>

#include "common/report.h"
#include "platform/file.h"
#include "sound_fixture.h"

namespace {

// Unlike the music fixture, this one leaves Init's entry in the log, so most expected logs start
// with "OpenAudio". Release in the destructor frees the slots before the base fixture uninstalls
// the platform.
class SoundSystemTest : public SoundTest {
protected:
    SoundSystemTest() { sound.Init(); }
    ~SoundSystemTest() override { sound.Release(); }

    SoundSystem sound;
};

// Each play logs the gain of volume times master volume: 1 x 1 gives 1.000, 1 x 0.5 gives 0.354,
// 0.2 x 0.5 = 0.1 gives 0.032, and 0 gives 0.000. Flag 1 plays the slot as a loop.
TEST_F(SoundSystemTest, PlaysALoadedSlotAtVolumeTimesMasterVolume) {
    ASSERT_EQ(1, sound.LoadSoundSlot(1, File("se01.wav").c_str()));
    EXPECT_EQ(1, sound.PlaySoundSlot(1, 1.0f, 0));
    EXPECT_TRUE(sound.IsSlotPlaying(1));
    sound.SetSoundMasterVolume(0.5f);
    EXPECT_EQ(1, sound.PlaySoundSlot(1, 1.0f, 1));  // -903: a gain of 0.354
    EXPECT_EQ(1, sound.PlaySoundSlot(1, 0.2f, 0));  // 0.1: -3000
    EXPECT_EQ(1, sound.PlaySoundSlot(1, 0.0f, 0));  // -9600
    sound.SetSoundMasterVolume(3.0f);
    EXPECT_FLOAT_EQ(1.0f, sound.GetSoundMasterVolume());
    EXPECT_EQ(1, sound.PlaySoundSlot(1, 7.0f, 0));  // the product is clamped to 1
    EXPECT_EQ((Log{"OpenAudio", "LoadSound se01.wav", "PlaySound se01.wav once 1.000", "PlaySound se01.wav loop 0.354",
                   "PlaySound se01.wav once 0.032", "PlaySound se01.wav once 0.000", "PlaySound se01.wav once 1.000"}),
              TakeLog());
}

// StopAllSoundSlots logs StopSound for slot 0 again although it was already stopped, so it reaches
// every loaded slot, not only the playing ones.
TEST_F(SoundSystemTest, StopRewindsAndStopAllReachesEveryLoadedSlot) {
    sound.LoadSoundSlot(0, File("se01.wav").c_str());
    sound.LoadSoundSlot(49, File("se02.wav").c_str());
    sound.PlaySoundSlot(0, 1.0f, 1);
    sound.PlaySoundSlot(49, 1.0f, 0);
    TakeLog();
    EXPECT_EQ(1, sound.StopSoundSlot(0));
    EXPECT_FALSE(sound.IsSlotPlaying(0));
    EXPECT_TRUE(sound.IsSlotPlaying(49));
    sound.StopAllSoundSlots();
    EXPECT_FALSE(sound.IsSlotPlaying(49));
    EXPECT_EQ((Log{"StopSound se01.wav", "StopSound se01.wav", "StopSound se02.wav"}), TakeLog());
}

// Slots -1 and 50 lie outside the range, and slot 7 is empty. Each call returns 0 and adds nothing
// to the log.
TEST_F(SoundSystemTest, SlotsOutsideZeroToFortyNineAndEmptySlotsAreRefused) {
    for (int n : {-1, 50}) {
        EXPECT_EQ(0, sound.LoadSoundSlot(n, File("se01.wav").c_str())) << n;
        EXPECT_EQ(0, sound.PlaySoundSlot(n, 1.0f, 0)) << n;
        EXPECT_EQ(0, sound.StopSoundSlot(n)) << n;
        EXPECT_FALSE(sound.IsSlotPlaying(n));
    }
    EXPECT_EQ(0, sound.PlaySoundSlot(7, 1.0f, 0));
    EXPECT_EQ(0, sound.StopSoundSlot(7));
    EXPECT_EQ((Log{"OpenAudio"}), TakeLog());
}

// Reloading frees the old clip before loading the new one, which leaves one clip in the backend;
// GetLastPath reports the newest path.
TEST_F(SoundSystemTest, LoadingASlotAgainReplacesItsSound) {
    sound.LoadSoundSlot(3, File("se01.wav").c_str());
    EXPECT_EQ(1, sound.LoadSoundSlot(3, File("se02.wav").c_str()));
    sound.PlaySoundSlot(3, 1.0f, 0);
    EXPECT_EQ(1, backend.audio.sound().GetClipCount());
    EXPECT_EQ((Log{"OpenAudio", "LoadSound se01.wav", "FreeSound se01.wav", "LoadSound se02.wav",
                   "PlaySound se02.wav once 1.000"}),
              TakeLog());
    EXPECT_EQ(File("se02.wav"), sound.GetLastPath());
}

// The failed load empties slot 4 even though it held se01.wav, and the stderr message names the
// file.
TEST_F(SoundSystemTest, AMissingFileLeavesTheSlotEmptyAndNamesTheFile) {
    sound.LoadSoundSlot(4, File("se01.wav").c_str());
    ClearFileError();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(0, sound.LoadSoundSlot(4, File("nothing.wav").c_str()));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, said.find("nothing.wav")) << said;
    EXPECT_FALSE(sound.IsSlotLoaded(4));
    EXPECT_EQ(0, sound.PlaySoundSlot(4, 1.0f, 0));
    // A path of exactly SOUND_PATH_SZ characters is refused with 0. Its stderr output is captured
    // only to keep it out of the test output.
    const std::string tooLong(SOUND_PATH_SZ, 'a');
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(0, sound.LoadSoundSlot(4, tooLong.c_str()));
    ::testing::internal::GetCapturedStderr();
}

// Closing the device after loading makes the play fail: PlaySoundSlot returns -1 and reports a
// message containing "Play".
TEST_F(SoundSystemTest, APlayTheOutputRefusesIsReported) {
    sound.LoadSoundSlot(2, File("se01.wav").c_str());
    backend.audio.Close();
    ReportCapture capture;
    EXPECT_EQ(-1, sound.PlaySoundSlot(2, 1.0f, 0));
    EXPECT_TRUE(capture.Has("Play"));
}

TEST_F(SoundSystemTest, ReleaseFreesEverySlot) {
    sound.LoadSoundSlot(0, File("se01.wav").c_str());
    sound.LoadSoundSlot(10, File("se02.wav").c_str());
    sound.Release();
    EXPECT_EQ(0, backend.audio.sound().GetClipCount());
    EXPECT_FALSE(sound.IsSlotLoaded(10));
}

class SilentSoundSystem : public SoundTest {};

// Without a device IsEnabled is 0 and every call returns success, even for slot 60, which an
// enabled system refuses. Only OpenAudio reaches the log.
TEST_F(SilentSoundSystem, WithoutADeviceEveryOperationSucceedsSilently) {
    backend.audio.SetAvailable(false);
    SoundSystem sound;
    sound.Init();
    EXPECT_EQ(0, sound.IsEnabled());
    EXPECT_EQ(1, sound.LoadSoundSlot(1, File("se01.wav").c_str()));
    EXPECT_EQ(1, sound.PlaySoundSlot(1, 1.0f, 1));
    EXPECT_EQ(1, sound.PlaySoundSlot(60, 1.0f, 1));
    EXPECT_EQ(1, sound.StopSoundSlot(1));
    sound.StopAllSoundSlots();
    sound.Release();
    EXPECT_EQ((Log{"OpenAudio"}), TakeLog());
}

// Before Init, IsEnabled is 1, yet loading and playing return 0 and nothing is logged, not even
// OpenAudio.
TEST_F(SilentSoundSystem, BeforeInitNothingLoads) {
    SoundSystem sound;
    EXPECT_EQ(1, sound.IsEnabled());
    EXPECT_EQ(0, sound.LoadSoundSlot(1, File("se01.wav").c_str()));
    EXPECT_EQ(0, sound.PlaySoundSlot(1, 1.0f, 0));
    EXPECT_EQ(Log{}, TakeLog());
}

}  // namespace
