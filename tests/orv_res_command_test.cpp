// "@RES" through the system object's script system on a started game: textures, mesh files and
// material sets by slot, sound slots, the music and the game pause; slot numbers out of range,
// negative ones included, stop on "0".
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "orv_script_fixture.h"
#include "runflags.h"
#include "support/stop_matchers.h"
#include "system/resource/model_slots.h"
#include "system/resource/resource.h"
#include "xgy/xmaterial.h"

namespace {

// The fixture adds nothing to OrvScriptTest but a bitmap writer, so each test starts with a
// started game and runs lines through the system object's script system. Run gives 1 when the
// label reached @END and 0 when a line was refused. A slot out of range is a stop instead, which
// EXPECT_STOP catches by its text "0".
class OrvResCommand : public OrvScriptTest {
protected:
    // Writes a 1 × 1 24-bit bitmap of one grey pixel into the test folder, which is enough for a
    // texture load to succeed.
    void WriteBitmap(const char* name) {
        const std::uint32_t pixels[1] = {0x808080};
        WriteBmp24(folder / name, 1, 1, pixels);
    }
};

// Slot 19 is taken while 20 and -1 stop, so 19 is the last texture slot this word accepts.
TEST_F(OrvResCommand, LoadsTexturesIntoTheFixedSlotsOnly) {
    WriteBitmap("tex.bmp");
    ASSERT_EQ(1, Run("@RES TEXTURE LOAD 19 tex.bmp"));
    EXPECT_STREQ("tex.bmp", cResTexture.GetSlot(19).szFileName);
    EXPECT_NE(TextureId::None, cResTexture.GetResource(19));
    EXPECT_STOP(Run("@RES TEXTURE LOAD 20 tex.bmp"), "0");
    EXPECT_STOP(Run("@RES TEXTURE LOAD -1 tex.bmp"), "0");
    // SAVE and the PICTURE word are refused with 0 rather than stopped.
    EXPECT_EQ(0, Run("@RES TEXTURE SAVE 1 tex.bmp"));
    EXPECT_EQ(0, Run("@RES PICTURE LOAD 1 tex.bmp"));
}

TEST_F(OrvResCommand, MeshFilesAndMaterialSetsBySlot) {
    // A four-byte count whose first byte is 1, followed by one all-zero record of
    // MATERIAL_FILE_RECORD_SIZE bytes, so the loaded set reports one material below.
    folder.Write("x.matgy", std::string("\x01\0\0\0", 4) + std::string(MATERIAL_FILE_RECORD_SIZE, '\0'));
    ASSERT_EQ(1, RunLines({"@RES MESHFILE LOAD 3 common/common.mgy",
                           "@RES MESHFILE LIGHTING 3 0 -1 0 10 20 30 200 200 200 2",
                           "@RES MATERIALSET LOAD 14 x.matgy"}));
    EXPECT_EQ(0, MeshFileServiceP0::GetData(GetResMeshFile(3))->GetNum());
    EXPECT_EQ(1, MaterialSetServiceP0::GetData(GetResMaterialSet(14))->GetNum());
    // Each of these stops, for both too-high slots and negative ones: LOAD and LIGHTING of the
    // mesh-file word and LOAD of the material-set word.
    for (const char* line : {"@RES MESHFILE LOAD 20 common/common.mgy", "@RES MESHFILE LOAD -1 common/common.mgy",
                             "@RES MESHFILE LIGHTING 20 0 1 0 0 0 0 0 0 0 1", "@RES MATERIALSET LOAD 20 x.matgy",
                             "@RES MATERIALSET LOAD -3 x.matgy"})
        EXPECT_STOP(Run(line), "0");
    // SAVE of a mesh file and LIGHTING of a material set are refused with 0, not stopped.
    EXPECT_EQ(0, Run("@RES MESHFILE SAVE 3 common/common.mgy"));
    EXPECT_EQ(0, Run("@RES MATERIALSET LIGHTING 3"));
}

TEST_F(OrvResCommand, SoundSlotsWithinTheirBoundsAndTheMasterVolume) {
    folder.Write("sound/se01.wav", "x");
    SoundSystem& sound = GetSystemCore().soundSystem;
    // Slot 49 loads while 50 stops further down, so 49 is the last sound slot. Each PLAY form logs
    // one PlaySound line with its mode and gain.
    ASSERT_EQ(1, RunLines({"@RES SOUND LOAD 1 sound/se01.wav", "@RES SOUND LOAD 49 sound/se01.wav",
                      "@RES SOUND PLAY 1", "@RES SOUND PLAY 1 LOOP", "@RES SOUND PLAY 1 VOLUME 0.5",
                      "@RES SOUND PLAY 1 VOLUME 0.25 LOOP", "@RES SOUND STOP 1"}));
    EXPECT_TRUE(sound.IsSlotLoaded(49));
    EXPECT_EQ(1, BackendLog().Count("PlaySound sound/se01.wav once 1.000"));
    EXPECT_EQ(1, BackendLog().Count("PlaySound sound/se01.wav loop 1.000"));
    // Volume 0.5 and 0.25 at the mixer's gain of their attenuation.
    EXPECT_EQ(1, BackendLog().Count("PlaySound sound/se01.wav once 0.354"));
    EXPECT_EQ(1, BackendLog().Count("PlaySound sound/se01.wav loop 0.125"));
    EXPECT_EQ(1, BackendLog().Count("StopSound sound/se01.wav"));

    // The master volume is read back as set. MASTERVOLUME 50 stops in the loop below.
    ASSERT_EQ(1, Run("@RES SOUND MASTERVOLUME 0.5"));
    EXPECT_FLOAT_EQ(0.5f, sound.GetSoundMasterVolume());
    for (const char* line : {"@RES SOUND LOAD 50 sound/se01.wav", "@RES SOUND LOAD -1 sound/se01.wav",
                             "@RES SOUND PLAY 50", "@RES SOUND STOP -2", "@RES SOUND MASTERVOLUME 50"})
        EXPECT_STOP(Run(line), "0");
    // The stopped lines left the master volume at 0.5.
    EXPECT_FLOAT_EQ(0.5f, sound.GetSoundMasterVolume());
    // A file that cannot be read, and an empty slot, are the sound system's refusals.
    EXPECT_EQ(0, Run("@RES SOUND LOAD 2 sound/none.wav"));
    EXPECT_EQ(0, Run("@RES SOUND PLAY 2"));
    // PAUSE is not a word of the sound command and gives 0.
    EXPECT_EQ(0, Run("@RES SOUND PAUSE 1"));
}

TEST_F(OrvResCommand, MusicLoadsOnceAndIsNotRestartedWhilePlaying) {
    folder.Write("bgm/a.mid", "x");
    MusicPlayer& music = GetSystemCore().musicPlayer;
    // The second LOAD of the same file does not load it again, so the log counts one LoadMusic.
    // The plain PLAY after PLAY LOOP finds the music playing and does not restart it.
    ASSERT_EQ(1, RunLines({"@RES MUSIC LOAD bgm/a.mid", "@RES MUSIC LOAD bgm/a.mid", "@RES MUSIC PLAY LOOP",
                      "@RES MUSIC PLAY", "@RES MUSIC VOLUME 0.5"}));
    EXPECT_EQ(1, BackendLog().Count("LoadMusic bgm/a.mid"));
    EXPECT_EQ(1, BackendLog().Count("PlayMusic bgm/a.mid loop"));
    EXPECT_EQ(0, BackendLog().Count("PlayMusic bgm/a.mid 1"));
    EXPECT_FLOAT_EQ(0.5f, music.GetMusicVolume());

    // STOP also unloads the music, so the PLAY that follows finds nothing to play.
    ASSERT_EQ(1, RunLines({"@RES MUSIC STOP", "@RES MUSIC PLAY"}));
    EXPECT_FALSE(music.IsMusicLoaded("bgm/a.mid"));
    EXPECT_FALSE(music.IsMusicPlaying());
    ASSERT_EQ(1, RunLines({"@RES MUSIC LOAD bgm/a.mid", "@RES MUSIC PLAY"}));
    // Loading again after the stop counts a second LoadMusic, and a plain PLAY now logs its "1"
    // form.
    EXPECT_EQ(2, BackendLog().Count("LoadMusic bgm/a.mid"));
    EXPECT_EQ(1, BackendLog().Count("PlayMusic bgm/a.mid 1"));
    EXPECT_EQ(0, Run("@RES MUSIC REWIND"));
}

TEST_F(OrvResCommand, TaskPauseWithItsBitListAndResume) {
    // BIT(0,3) sets bits 0 and 3 of the pause mode: 1 | 8 = 0x9. RESUME clears both the pause and
    // the mode.
    ASSERT_EQ(1, Run("@RES TASK PAUSE BIT(0,3)"));
    EXPECT_EQ(1, IsGameTaskPaused());
    EXPECT_EQ(0x9u, GetGameTaskPauseMode());
    ASSERT_EQ(1, Run("@RES TASK RESUME"));
    EXPECT_EQ(0, IsGameTaskPaused());
    EXPECT_EQ(0u, GetGameTaskPauseMode());
    // STOP is not a word of the task command and gives 0.
    EXPECT_EQ(0, Run("@RES TASK STOP"));
}

}  // namespace
