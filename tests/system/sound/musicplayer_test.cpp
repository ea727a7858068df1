// The music player on the recording null backend: loading, playing once and looping, restarts,
// volumes, failed loads, no device, and the stop and replay around an inactive application.
#include "system/sound/musicplayer.h"

#include <gtest/gtest.h>

#include <string>

#include "sound_fixture.h"
#include "system/sound/soundsystem.h"

namespace {

// Each test starts with the device open, the player reset and the log empty. TakeLog drops the
// "OpenAudio" entry that Init writes, so no music log below begins with it.
class MusicPlayerTest : public SoundTest {
protected:
    MusicPlayerTest() {
        sound.Init();  // opens the audio device
        music.Reset();
        TakeLog();
    }
    // Release runs in the destructor body, before the base destructor uninstalls the null
    // platform, so the device is closed while the backend is still installed.
    ~MusicPlayerTest() override { sound.Release(); }

    SoundSystem sound;
    MusicPlayer music;
};

// Flag 0 is logged as one play and 1 as a loop. Every call logs StopMusic first and sets the gain
// again afterwards, even while the same song is already playing.
TEST_F(MusicPlayerTest, PlaysOnceOrLoopingAndEveryPlayStartsAgain) {
    music.LoadMusic(File("song.mid").c_str());
    EXPECT_TRUE(music.IsMusicLoaded(File("song.mid").c_str()));
    music.PlayMusic(0);
    EXPECT_TRUE(music.IsMusicPlaying());
    music.PlayMusic(1);
    music.PlayMusic(0x100);  // only the low byte is the flag
    EXPECT_EQ((Log{"LoadMusic song.mid", "StopMusic", "PlayMusic song.mid 1", "MusicGain 1.000", "StopMusic",
                   "PlayMusic song.mid loop", "MusicGain 1.000", "StopMusic", "PlayMusic song.mid 1", "MusicGain 1.000"}),
              TakeLog());
}

// Traced through the volume rule: 0.5 gives -903 and a gain of 0.354, -1 is clamped to 0 and gives
// 0.000, and 0.1 gives -3000 and 0.032. With a song loaded, each SetMusicVolume is logged at once.
TEST_F(MusicPlayerTest, TheVolumeIsClampedAppliedAtOnceAndAfterEveryPlay) {
    music.LoadMusic(File("song.mid").c_str());
    music.SetMusicVolume(0.5f);
    music.SetMusicVolume(-1.0f);
    EXPECT_FLOAT_EQ(0.0f, music.GetMusicVolume());
    music.SetMusicVolume(0.1f);
    music.PlayMusic(1);
    EXPECT_EQ((Log{"LoadMusic song.mid", "MusicGain 0.354", "MusicGain 0.000", "MusicGain 0.032", "StopMusic",
                   "PlayMusic song.mid loop", "MusicGain 0.032"}),
              TakeLog());
}

// The failed load frees the previous song first, so FreeMusic comes before the failure. Afterwards
// the name is empty and PlayMusic logs nothing. Once the file exists, the same path loads on the
// next try.
TEST_F(MusicPlayerTest, AFileThatCannotBeLoadedLeavesNothingLoadedAndIsTriedAgain) {
    music.LoadMusic(File("song.mid").c_str());
    const std::string missing = File("missing.mid");
    ::testing::internal::CaptureStderr();
    music.LoadMusic(missing.c_str());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, said.find("missing.mid")) << said;
    EXPECT_EQ(0, music.IsLoaded());
    EXPECT_STREQ("", music.GetName());
    EXPECT_FALSE(music.IsMusicLoaded(missing.c_str()));
    music.PlayMusic(1);  // nothing loaded: nothing plays
    folder.Write("missing.mid", "x");
    music.LoadMusic(missing.c_str());
    EXPECT_TRUE(music.IsMusicLoaded(missing.c_str()));
    EXPECT_EQ((Log{"LoadMusic song.mid", "FreeMusic song.mid", "LoadMusic missing.mid failed", "LoadMusic missing.mid"}),
              TakeLog());
}

TEST_F(MusicPlayerTest, AfterUnloadPlayPlaysNothing) {
    music.LoadMusic(File("song.mid").c_str());
    music.PlayMusic(1);
    music.UnloadMusic();
    EXPECT_FALSE(music.IsMusicPlaying());
    EXPECT_FALSE(music.IsMusicLoaded(File("song.mid").c_str()));
    TakeLog();
    music.PlayMusic(1);
    EXPECT_EQ(Log{}, TakeLog());
    EXPECT_TRUE(backend.audio.music().HasMusic());  // still held until the next load
}

// After StopMusic, PlayMusic(1) starts a loop although the song was first played once; the backend
// records a loop as -1 plays.
TEST_F(MusicPlayerTest, StoppedWhileInactiveItPlaysAgainLoopingOnReactivation) {
    music.LoadMusic(File("song.mid").c_str());
    music.PlayMusic(0);  // played once
    music.StopMusic();   // the application became inactive
    EXPECT_FALSE(music.IsMusicPlaying());
    music.PlayMusic(1);  // active again
    EXPECT_TRUE(music.IsMusicPlaying());
    EXPECT_EQ(-1, backend.audio.music().plays());

    MusicPlayer silent;  // with nothing loaded it stays silent
    silent.Reset();
    silent.StopMusic();
    TakeLog();
    silent.PlayMusic(1);
    EXPECT_EQ(Log{}, TakeLog());
}

// Reset drops the song and returns the volume to 1. A name longer than the buffer is stored cut to
// MUSIC_NAME_SZ - 1 characters, and IsMusicLoaded with the full name then reports false.
TEST_F(MusicPlayerTest, ResetForgetsTheMusicAndLongNamesAreCut) {
    const std::string longName = File("song.mid") + std::string(80, 'x');
    music.LoadMusic(File("song.mid").c_str());
    music.SetMusicVolume(0.25f);
    music.Reset();
    EXPECT_EQ(0, music.IsLoaded());
    EXPECT_FLOAT_EQ(1.0f, music.GetMusicVolume());
    // The substring drops the folder path and its slash, leaving the name relative to the folder.
    folder.Write(longName.substr(folder.path().size() + 1), "x");
    music.LoadMusic(longName.c_str());
    EXPECT_EQ(longName.substr(0, MUSIC_NAME_SZ - 1), music.GetName());
    EXPECT_FALSE(music.IsMusicLoaded(longName.c_str()));
}

class SilentMusicPlayer : public SoundTest {};

// With no device only OpenAudio is logged, yet the player keeps the name, so IsMusicLoaded answers
// true for a path that was never opened.
TEST_F(SilentMusicPlayer, WithoutADeviceNamesAreKeptAndNothingSounds) {
    backend.audio.SetAvailable(false);
    SoundSystem sound;
    sound.Init();
    MusicPlayer music;
    music.Reset();
    music.LoadMusic("bgm\\feather.mid");
    EXPECT_TRUE(music.IsMusicLoaded("bgm\\feather.mid"));
    music.PlayMusic(1);
    music.SetMusicVolume(0.5f);
    EXPECT_FALSE(music.IsMusicPlaying());
    music.StopMusic();
    EXPECT_EQ((Log{"OpenAudio"}), TakeLog());
}

}  // namespace
