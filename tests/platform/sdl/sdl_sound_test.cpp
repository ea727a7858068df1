// Sound effects and MIDI music on SDL2_mixer: the mixer volume of a gain, clips and music on the
// dummy driver, and real samples written by the disk driver for a played effect and a played
// MIDI piece of the sample world.
#include "platform/sdl/sdl_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "env_scope.h"
#include "platform/file.h"
#include "platform/sdl/sdl_audio.h"
#include "system/file/test_folder.h"

namespace {

std::string WorldFile(const char* name) { return std::string(VM_WORLD_DIR) + "/" + name; }

TEST(SdlSound, MixerVolumeOfAGain) {
    struct Case {
        float gain;
        int volume;
    };
    const Case cases[] = {
        {1.0f, 128}, {0.5f, 64},  {0.3535f, 45}, {0.25f, 32}, {0.0316f, 4}, {0.00002f, 0},
        {0.0f, 0},   {2.0f, 128}, {-1.0f, 0},    {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.volume, MixerVolumeOfGain(c.gain)) << c.gain;
}

class SdlSoundDummy : public ::testing::Test {
protected:
    SdlSoundDummy() : driver_("SDL_AUDIODRIVER", "dummy") {}
    void SetUp() override { ASSERT_TRUE(audio.Open()); }
    void TearDown() override { audio.Close(); }

    EnvScope driver_;
    SdlAudio audio;
};

TEST_F(SdlSoundDummy, AClipPlaysOnStopsAndPlaysAgain) {
    SoundOutput& sound = audio.GetSound();
    SoundClip* clip = sound.LoadClip(WorldFile("sound/se07.wav").c_str());
    ASSERT_NE(nullptr, clip);
    EXPECT_FALSE(sound.IsClipPlaying(*clip));
    ASSERT_TRUE(sound.PlayClip(*clip, true, 1.0f));
    EXPECT_TRUE(sound.IsClipPlaying(*clip));
    EXPECT_TRUE(sound.PlayClip(*clip, true, 0.5f));  // goes on at the new gain
    EXPECT_TRUE(sound.IsClipPlaying(*clip));
    EXPECT_TRUE(sound.StopClip(*clip));
    EXPECT_FALSE(sound.IsClipPlaying(*clip));
    EXPECT_TRUE(sound.PlayClip(*clip, false, 1.0f));
    EXPECT_TRUE(sound.IsClipPlaying(*clip));
    sound.FreeClip(clip);
    sound.FreeClip(nullptr);
}

TEST_F(SdlSoundDummy, FilesThatAreNoSoundOrMusicAreReportedByName) {
    TestFolder folder;
    const std::string junk = folder.Write("junk.wav", "not a wave at all");
    const std::string song = folder.Write("junk.mid", "MThd but not really");
    ClearFileError();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(nullptr, audio.GetSound().LoadClip(junk.c_str()));
    const std::string soundError = FileErrorText();
    EXPECT_FALSE(audio.GetMusic().LoadMusic(song.c_str()));
    const std::string musicError = FileErrorText();
    EXPECT_FALSE(audio.GetMusic().LoadMusic((folder / "missing.mid").c_str()));
    ::testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, soundError.find("junk.wav")) << soundError;
    EXPECT_NE(std::string::npos, musicError.find("junk.mid")) << musicError;
    EXPECT_FALSE(audio.GetMusic().HasMusic());
    EXPECT_FALSE(audio.GetMusic().PlayMusic(-1));
}

TEST_F(SdlSoundDummy, AMidiFileOfRandomBytesIsRefusedOnTheGamesOwnLineNamingIt) {
    TestFolder folder;
    std::mt19937 random(4711);
    std::string noise(4096, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    for (const char* name : {"noise.mid", "NOISE.MIDI"}) {
        const std::string song = folder.Write(name, noise);
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(audio.GetMusic().LoadMusic(song.c_str())) << name;
        const std::string output = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string::npos, output.find("file \"" + song + "\": not a MIDI file")) << output;
        EXPECT_FALSE(audio.GetMusic().HasMusic());
    }
}

TEST_F(SdlSoundDummy, MusicLoadsPlaysAndStops) {
    MusicOutput& music = audio.GetMusic();
    // Script paths: "\" separators and any letter case find the file.
    const std::string path = std::string(VM_WORLD_DIR) + "/BGM\\Feather.MID";
    ASSERT_TRUE(music.LoadMusic(path.c_str()));
    ASSERT_TRUE(music.PlayMusic(-1));
    EXPECT_TRUE(music.IsMusicPlaying());
    music.SetMusicGain(0.25f);
    EXPECT_EQ(32, Mix_VolumeMusic(-1));
    music.StopMusic();
    EXPECT_FALSE(music.IsMusicPlaying());
    music.FreeMusic();
    EXPECT_FALSE(music.HasMusic());
}

TEST(SdlSoundClosed, NothingLoadsOrPlaysWhileTheDeviceIsClosed) {
    SdlAudio audio;
    EXPECT_EQ(nullptr, audio.GetSound().LoadClip(WorldFile("sound/se01.wav").c_str()));
    EXPECT_FALSE(audio.GetMusic().LoadMusic(WorldFile("bgm/1300.mid").c_str()));
    EXPECT_FALSE(audio.GetMusic().PlayMusic(1));
    EXPECT_FALSE(audio.GetMusic().IsMusicPlaying());
    audio.GetMusic().StopMusic();
}

// ---- Real samples through the disk driver ----

// Opens the audio device on the disk driver, runs `play`, lets about `ms` milliseconds of sound
// be written, runs `done`, closes, and returns the samples written (16-bit stereo).
std::vector<std::int16_t> RecordOnDisk(const std::function<void(SdlAudio&)>& play, int ms,
                                       const std::function<void(SdlAudio&)>& done = nullptr) {
    TestFolder folder;
    const std::string raw = folder / "out.raw";
    EnvScope driver("SDL_AUDIODRIVER", "disk");
    EnvScope file("SDL_DISKAUDIOFILE", raw.c_str());
    std::vector<std::int16_t> samples;
    {
        SdlAudio audio;
        if (!audio.Open()) {
            ADD_FAILURE() << "the disk driver did not open";
            return samples;
        }
        play(audio);
        SDL_Delay(static_cast<Uint32>(ms));
        if (done) done(audio);
        audio.Close();
    }
    const std::string bytes = TestFolder::Read(raw);
    samples.resize(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                               (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return samples;
}

int Loudest(const std::vector<std::int16_t>& samples) {
    int loudest = 0;
    for (std::int16_t s : samples) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    return loudest;
}

TEST(SdlSoundDisk, NothingPlayedWritesSilence) {
    const auto samples = RecordOnDisk([](SdlAudio&) {}, 150);
    ASSERT_GT(samples.size(), 1000u);
    EXPECT_EQ(0, Loudest(samples));
}

TEST(SdlSoundDisk, APlayedEffectWritesSound) {
    SoundClip* clip = nullptr;
    const auto samples = RecordOnDisk(
        [&](SdlAudio& audio) {
            clip = audio.GetSound().LoadClip(WorldFile("sound/se09.wav").c_str());
            ASSERT_NE(nullptr, clip);
            ASSERT_TRUE(audio.GetSound().PlayClip(*clip, false, 1.0f));
        },
        400, [&](SdlAudio& audio) { audio.GetSound().FreeClip(clip); });
    ASSERT_GT(samples.size(), 1000u);
    EXPECT_GT(Loudest(samples), 1000);
}

// A clip plays what its file held when it loaded, though the file changed before its first play;
// a clip never played stops and frees as any other.
TEST(SdlSoundDisk, AClipPlaysTheFileAsItLoadedItAndOneNeverPlayedFreesQuietly) {
    TestFolder folder;
    const std::string wave = folder / "clip.wav";
    ASSERT_TRUE(HostCopyFile(WorldFile("sound/se09.wav").c_str(), wave.c_str()));
    SoundClip* clip = nullptr;
    SoundClip* unplayed = nullptr;
    const auto samples = RecordOnDisk(
        [&](SdlAudio& audio) {
            clip = audio.GetSound().LoadClip(wave.c_str());
            unplayed = audio.GetSound().LoadClip(WorldFile("sound/se07.wav").c_str());
            ASSERT_NE(nullptr, clip);
            ASSERT_NE(nullptr, unplayed);
            folder.Write("clip.wav", "not a wave any more");
            ASSERT_TRUE(audio.GetSound().PlayClip(*clip, false, 1.0f));
            EXPECT_FALSE(audio.GetSound().IsClipPlaying(*unplayed));
            EXPECT_TRUE(audio.GetSound().StopClip(*unplayed));
        },
        400,
        [&](SdlAudio& audio) {
            audio.GetSound().FreeClip(clip);
            audio.GetSound().FreeClip(unplayed);
        });
    ASSERT_GT(samples.size(), 1000u);
    EXPECT_GT(Loudest(samples), 1000);
}

// A MIDI piece of one second: a flute note held from the start to the end (96 ticks a quarter at
// the default 120 beats a minute).
std::string OneSecondMidi() {
    const unsigned char bytes[] = {
        'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,  // format 0, one track, 96 ticks a quarter
        'M', 'T', 'r', 'k', 0, 0, 0, 16,                    // the track's 16 bytes
        0x00, 0xC0, 73,                                    // flute
        0x00, 0x90, 72, 100,                               // note on
        0x81, 0x40, 0x80, 72, 64,                          // 192 ticks later, note off
        0x00, 0xFF, 0x2F, 0x00,                            // end of track
    };
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// A piece played looping still sounds after its length has passed, also when it follows another
// piece that was played, stopped and freed (the title's music after another screen's); played
// once it has fallen silent by then.
TEST(SdlSoundDisk, AOneSecondPieceLoopingStillSoundsAfterThreeSecondsPlayedOnceItIsSilent) {
    TestFolder folder;
    const std::string piece = folder.Write("second.mid", OneSecondMidi());
    struct Case {
        const char* what;
        bool pieceBefore;
        int plays;
        bool soundsAtEnd;
    };
    const Case cases[] = {
        {"looping", false, -1, true},
        {"looping after another piece played, stopped and freed", true, -1, true},
        {"played once", false, 1, false},
    };
    for (const Case& c : cases) {
        bool playing = false;
        const auto samples = RecordOnDisk(
            [&](SdlAudio& audio) {
                MusicOutput& music = audio.GetMusic();
                if (c.pieceBefore) {
                    ASSERT_TRUE(music.LoadMusic(WorldFile("bgm/1300.mid").c_str()));
                    ASSERT_TRUE(music.PlayMusic(1));
                    SDL_Delay(300);
                    music.StopMusic();
                    music.FreeMusic();
                }
                ASSERT_TRUE(music.LoadMusic(piece.c_str()));
                ASSERT_TRUE(music.PlayMusic(c.plays));
                music.SetMusicGain(1.0f);
            },
            3000, [&](SdlAudio& audio) { playing = audio.GetMusic().IsMusicPlaying(); });
        // The last half second written (stereo, 44100 frames a second).
        constexpr std::size_t kHalfSecond = 44100;
        ASSERT_GT(samples.size(), 4 * kHalfSecond) << c.what;
        const std::vector<std::int16_t> last(samples.end() - kHalfSecond, samples.end());
        EXPECT_EQ(c.soundsAtEnd, Loudest(last) > 300) << c.what << ": loudest " << Loudest(last);
        // (The end of a piece played once may be reported late: only the loop's playing is sure.)
        if (c.soundsAtEnd) {
            EXPECT_TRUE(playing) << c.what;
        }
    }
}

TEST(SdlSoundDisk, APlayedMidiPieceWritesSound) {
    const auto samples = RecordOnDisk(
        [](SdlAudio& audio) {
            ASSERT_TRUE(audio.GetMusic().LoadMusic(WorldFile("bgm/1300.mid").c_str()));
            ASSERT_TRUE(audio.GetMusic().PlayMusic(1));
        },
        700);
    ASSERT_GT(samples.size(), 1000u);
    EXPECT_GT(Loudest(samples), 300);
}

}  // namespace
