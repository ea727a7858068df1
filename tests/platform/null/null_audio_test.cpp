// The null backend's sound effects, music and force feedback: what they record, and that clips
// belong to the output (none outlives it).
#include "platform/null/null_backend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "system/file/test_folder.h"

namespace {

using Log = std::vector<std::string>;

TEST(NullAudio, RecordsSoundsAndMusicWhileOpen) {
    TestFolder folder;
    const std::string wave = folder.Write("a.wav", "x");
    const std::string song = folder.Write("b.mid", "x");
    NullBackend backend;
    EXPECT_EQ(nullptr, backend.audio.GetSound().LoadClip(wave.c_str()));  // closed
    ASSERT_TRUE(backend.audio.Open());
    // Clearing the log after Open keeps OpenAudio out of the expected log below.
    backend.log.Clear();
    SoundOutput& sound = backend.audio.GetSound();
    SoundClip* clip = sound.LoadClip(wave.c_str());
    ASSERT_NE(nullptr, clip);
    sound.PlayClip(*clip, true, 0.5f);
    EXPECT_TRUE(sound.IsClipPlaying(*clip));
    sound.StopClip(*clip);
    sound.LoadClip(wave.c_str());  // left for the output to free
    MusicOutput& music = backend.audio.GetMusic();
    music.LoadMusic(song.c_str());
    music.PlayMusic(0);
    music.SetMusicGain(0.25f);
    music.StopMusic();
    sound.FreeClip(clip);
    backend.audio.Close();
    // Close also lets go of the loaded music: HasMusic turns false and FreeMusic is logged before
    // CloseAudio.
    EXPECT_FALSE(music.HasMusic());
    // Gains are logged with three decimals, and PlaySound records the loop flag as loop.
    EXPECT_EQ((Log{"LoadSound " + wave, "PlaySound " + wave + " loop 0.500", "StopSound " + wave, "LoadSound " + wave,
                   "LoadMusic " + song, "PlayMusic " + song + " 1", "MusicGain 0.250", "StopMusic", "FreeSound " + wave,
                   "FreeMusic " + song, "CloseAudio"}),
              backend.log.entries());
    EXPECT_EQ(1, backend.audio.sound().GetClipCount());
}

TEST(NullHaptic, OpensOnlyWithAnAttachedDeviceAndRecordsForces) {
    NullBackend backend;
    HapticDevice& haptic = backend.input.GetHaptic();
    // Before a device is attached, Open and SetConstantForce fail. These failures leave nothing in
    // the log, which starts at OpenHaptic.
    EXPECT_FALSE(haptic.Open());
    EXPECT_FALSE(haptic.SetConstantForce(1, 2, 3));
    backend.input.haptic().AttachDevice(3);
    ASSERT_TRUE(haptic.Open());
    // The opened device reports two force axes, logged as OpenHaptic 2. Close drops the count back
    // to 0.
    EXPECT_EQ(2, haptic.GetForceAxisCount());
    EXPECT_TRUE(haptic.SetConstantForce(10000, -10000, 14142));
    EXPECT_TRUE(haptic.Restart());
    haptic.Close();
    EXPECT_EQ(0, haptic.GetForceAxisCount());
    EXPECT_EQ((Log{"OpenHaptic 2", "HapticForce 10000 -10000 14142", "HapticRestart", "CloseHaptic"}),
              backend.log.entries());
}

TEST(NullInput, TheJoystickReadsOnlyWhileAttached) {
    NullBackend backend;
    backend.input.SetJoystick(JoystickReading{100, -200, 5});
    JoystickReading reading;
    // A reading set by the test is only returned once the joystick count is above zero.
    EXPECT_FALSE(backend.input.ReadJoystick(reading));
    backend.input.SetJoystickCount(1);
    ASSERT_TRUE(backend.input.ReadJoystick(reading));
    EXPECT_EQ(100, reading.x);
    EXPECT_EQ(-200, reading.y);
    EXPECT_EQ(5u, reading.buttons);
}

}  // namespace
