// The option screen on the null backend, driven frame by frame: what it shows on opening, the
// cursor's moves, each row's changes, the volume steps read back clamped, the rumble on the
// vibration row, the reset, and the two ways out with "opt.dat" written byte for byte.
#include "task/game/task_optiongamen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "support/stop_matchers.h"
#include "system/control/apply_options.h"
#include "system/control/forcefeedback.h"
#include "system/file/byte_order.h"
#include "system/option/options_file.h"
#include "task/game/menu_sprites.h"
#include "task/game/option_screen_fixture.h"

namespace {

class OptionScreen : public OptionScreenTest {
protected:
    // The log is cleared after creation, so the opening's own entries do not count in later sound
    // checks.
    void Open() {
        CreateOptionScreen();
        TakeLog();
    }
    // Rows run from the top: 0 mode, 1 option byte, 2 music, 3 sound, 4 vibration, 5 keys, 6 keep,
    // 7 defaults, 8 cancel.
    void Down(int times) {
        for (int i = 0; i < times; ++i) Press(CTLID_DOWN);
    }
    // "opt.dat" as written.
    std::string OptionFile() { return TestFolder::Read(folder / OPTION_FILE_NAME); }
};

TEST_F(OptionScreen, OpensOnACopyOfTheOptionsWithTheStatusDisplayHidden) {
    GetSystemCore().optionData.musicVolume = 0.5f;
    GetSystemCore().optionData.values[0] = 2;
    const int sprites = P1::GetSpriteFreeCount();
    Open();
    // Opening calls the status display once, with 0; a result of 0 means the screen is still open.
    EXPECT_EQ((std::vector<int>{0}), StatusViewCalls());
    EXPECT_EQ(0, GetOptionScreenResult());
    // All OPT_SPRITE_NUM sprites are taken at once when the screen opens.
    EXPECT_EQ(sprites - OPT_SPRITE_NUM, P1::GetSpriteFreeCount());
    EXPECT_EQ(0.5f, GetOptionEditCopy().musicVolume);
    const struct {
        int index;
        SpritePiece piece;
    } pieces[] = {{OPT_TITLE, {80, 20, 0, 48, 96, 16}},
                  {OPT_CURSOR, {14, 46, 0, 0, 16, 16}},
                  {OPT_MODE_MARKER, {108, 46, 112, 32, 64, 16}},
                  {OPT_VALUE_MARKER, {204, 70, 144, 224, 48, 20}},
                  {OPT_MUSIC_FILL, {108, 94, 0, 112, 64, 16}},
                  {OPT_SOUND_FILL, {108, 118, 0, 112, 128, 16}},
                  {OPT_VIBRATION_MARKER, {108, 142, 0, 32, 32, 16}},
                  {OPT_KEYS_MARKER, {128, 168, 0, 32, 32, 16}},
                  {OPT_KEYS_SET2, {210, 170, 64, 144, 48, 16}},
                  {OPT_BUTTON_CANCEL, {184, 198, 160, 96, 64, 16}}};
    for (const auto& p : pieces) {
        const Sprite2DDrawRec& rec = OptionSprite(p.index).rec;
        ExpectPiece(rec, p.piece, p.index);
        EXPECT_EQ(MENU_TEXTURE_SLOT, rec.textureSlot) << p.index;
        EXPECT_EQ(MENU_ATTRIBUTE, rec.attribute) << p.index;
    }
    const Sprite2DDrawRec& panel = OptionSprite(OPT_PANEL).rec;
    EXPECT_EQ(492, panel.srcWidth);
    EXPECT_EQ(0x4008000u, panel.attribute);
    EXPECT_EQ(0xFF3232DCu, panel.colour);
    EXPECT_EQ(200, panel.alpha);
    // Without a force-feedback device the vibration marker is drawn dimmed.
    EXPECT_EQ(OPTION_DIM_ALPHA, OptionSprite(OPT_VIBRATION_MARKER).rec.alpha) << "no force-feedback device";
    EXPECT_EQ(255, OptionSprite(OPT_MUSIC_LABEL).rec.alpha);
}

TEST_F(OptionScreen, ItsStatusDisplayLookupIsRequired) {
    // With the status view field unlinked from the spell system, creation stops on "pRet".
    UnlinkSpellField(GetSystemCore().spellSystem, FindSpellField(GetSystemCore().spellSystem, STATUS_VIEW_FIELD));
    EXPECT_STOP(CreateOptionScreen(), "pRet");
}

// Up and down wrap over the nine positions; on the buttons right and left move on and back.
TEST_F(OptionScreen, TheCursorWrapsAndWalksTheButtons) {
    Open();
    const struct {
        int control, cursor, x, y;
    } steps[] = {{CTLID_UP, 8, 168, 198},   {CTLID_DOWN, 0, 14, 46},   {CTLID_UP, 8, 168, 198},
                 {CTLID_LEFT, 7, 100, 198}, {CTLID_LEFT, 6, 68, 198},  {CTLID_LEFT, 5, 14, 166},
                 {CTLID_DOWN, 6, 68, 198},  {CTLID_RIGHT, 7, 100, 198}, {CTLID_RIGHT, 8, 168, 198},
                 {CTLID_RIGHT, 0, 14, 46}};
    int moves = 0;
    for (const auto& step : steps) {
        Press(step.control);
        ++moves;
        EXPECT_EQ(step.cursor, GetOptionScreenWork().cursor) << "step " << moves;
        EXPECT_EQ(step.x, OptionSprite(OPT_CURSOR).rec.x) << "step " << moves;
        EXPECT_EQ(step.y, OptionSprite(OPT_CURSOR).rec.y) << "step " << moves;
    }
    // Each of the ten moves plays sound 10 once.
    EXPECT_EQ(moves, Sounds(10));
}

TEST_F(OptionScreen, TheModeFlagAndTheOptionByteCycleWithTheirMarkersAndTheNoteShowsOnlyThere) {
    Open();
    Frames(1);
    EXPECT_FALSE(Hidden(OptionSprite(OPT_NOTE)));
    // Right on the mode row sets fullscreen in the edit copy and moves its marker from 108 to 172.
    Press(CTLID_RIGHT);
    EXPECT_TRUE(GetOptionEditCopy().flags.Test(OPTION_FLAG_FULLSCREEN));
    EXPECT_EQ(172, OptionSprite(OPT_MODE_MARKER).rec.x);
    Press(CTLID_LEFT);
    EXPECT_FALSE(GetOptionEditCopy().flags.Test(OPTION_FLAG_FULLSCREEN));
    EXPECT_EQ(108, OptionSprite(OPT_MODE_MARKER).rec.x);
    EXPECT_FALSE(GetSystemCore().optionData.flags.Test(OPTION_FLAG_FULLSCREEN)) << "only the copy changes";
    Press(CTLID_DOWN);
    const struct {
        int control, value;
    } values[] = {{CTLID_RIGHT, 1}, {CTLID_RIGHT, 2}, {CTLID_RIGHT, 0}, {CTLID_LEFT, 2}, {CTLID_LEFT, 1}};
    for (const auto& step : values) {
        Press(step.control);
        EXPECT_EQ(step.value, GetOptionEditCopy().values[0]);
        EXPECT_EQ(108 + 48 * step.value, OptionSprite(OPT_VALUE_MARKER).rec.x);
    }
    // Two mode changes and five value changes make seven plays of sound 13.
    EXPECT_EQ(7, Sounds(13));
    EXPECT_FALSE(Hidden(OptionSprite(OPT_NOTE)));
    Press(CTLID_DOWN);
    // The note shows on rows 0 and 1 and hides on the music row.
    EXPECT_TRUE(Hidden(OptionSprite(OPT_NOTE)));
}

// Steps of 0.125 through the player, which clamps; the bar shows 16 pixels a step.
TEST_F(OptionScreen, VolumesStepByAnEighthReadBackClamped) {
    const struct {
        int row;
        std::vector<int> presses;
        float volume;
        int bar;
    } cases[] = {
        {2, {CTLID_RIGHT}, 1.0f, 128},
        {2, {CTLID_LEFT, CTLID_LEFT}, 0.75f, 96},
        {2, {CTLID_LEFT, CTLID_LEFT, CTLID_LEFT, CTLID_RIGHT}, 0.75f, 96},
        {3, {CTLID_LEFT}, 0.875f, 112},
        {3, std::vector<int>(9, CTLID_LEFT), 0.0f, 0},
        {3, {CTLID_LEFT, CTLID_LEFT, CTLID_LEFT, CTLID_LEFT, CTLID_LEFT, CTLID_LEFT, CTLID_LEFT, CTLID_LEFT,
             CTLID_RIGHT}, 0.125f, 16},
    };
    for (const auto& c : cases) {
        Open();
        Down(c.row);
        for (int control : c.presses) Press(control);
        const bool music = c.row == 2;
        const OptionData& edit = GetOptionEditCopy();
        // The edit copy reads back the value the player clamped.
        EXPECT_EQ(c.volume, music ? edit.musicVolume : edit.soundVolume) << c.row << " " << c.presses.size();
        EXPECT_EQ(c.bar, OptionSprite(music ? OPT_MUSIC_FILL : OPT_SOUND_FILL).rec.srcWidth);
        const SystemCore& core = GetSystemCore();
        EXPECT_EQ(c.volume, music ? core.musicPlayer.GetMusicVolume() : core.soundSystem.GetSoundMasterVolume())
            << "heard at once";
        Press(CTLID_START);  // dropped: the old volumes again
        EXPECT_EQ(1.0f, core.musicPlayer.GetMusicVolume());
        EXPECT_EQ(1.0f, core.soundSystem.GetSoundMasterVolume());
    }
}

// An edited "opt.dat" may hold any float: the bar is cut to 0 .. 128, not a number shows full.
TEST_F(OptionScreen, TheBarOfAStoredVolumeOutsideZeroToOneIsClamped) {
    const struct {
        float volume;
        int width;
    } cases[] = {{0.5f, 64},  {0.99f, 126}, {1.0f, 128}, {2.0f, 128}, {1e30f, 128},
                 {-1.0f, 0},  {-1e30f, 0},  {std::numeric_limits<float>::quiet_NaN(), 128},
                 {std::numeric_limits<float>::infinity(), 128}};
    for (const auto& c : cases) EXPECT_EQ(c.width, OptionBarWidth(c.volume)) << c.volume;
    // Out-of-range values already stored in the system's record show full bars when the screen
    // opens.
    GetSystemCore().optionData.musicVolume = std::numeric_limits<float>::quiet_NaN();
    GetSystemCore().optionData.soundVolume = 7.0f;
    Open();
    EXPECT_EQ(128, OptionSprite(OPT_MUSIC_FILL).rec.srcWidth);
    EXPECT_EQ(128, OptionSprite(OPT_SOUND_FILL).rec.srcWidth);
}

TEST_F(OptionScreen, MusicDownTwiceKeptWithTheFirstButtonIsSavedByteForByte) {
    Open();
    Down(2);
    Press(CTLID_LEFT);
    Press(CTLID_LEFT);
    EXPECT_EQ(96, OptionSprite(OPT_MUSIC_FILL).rec.srcWidth);
    // Four more downs from the music row reach the keep button at row 6.
    Down(4);
    ASSERT_EQ(OPTION_BUTTON_KEEP, GetOptionScreenWork().cursor);
    const int sprites = P1::GetSpriteFreeCount();
    TakeLog();
    Press(CTLID_A);
    // Keeping gives result 1, plays sound 13 once and sound 12 never, returns every sprite, ends
    // the task and shows the status display again.
    EXPECT_EQ(1, GetOptionScreenResult());
    EXPECT_EQ(1, Sounds(13));
    EXPECT_EQ(0, Sounds(12));
    EXPECT_EQ(sprites + OPT_SPRITE_NUM, P1::GetSpriteFreeCount());
    EXPECT_FALSE(P1::EnableTaskHandle(GetOptionScreenTask()));
    EXPECT_EQ((std::vector<int>{0, 1}), StatusViewCalls());
    EXPECT_EQ(0.75f, GetSystemCore().optionData.musicVolume);

    const std::string bytes = OptionFile();
    // The file is 232 bytes: an 8-byte tag, a 4-byte little-endian checksum at 8, the record from
    // 12, then zeros to the end.
    ASSERT_EQ(232u, bytes.size());
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    EXPECT_EQ(0, std::memcmp(data, "VMOPT1.2", 8));
    float music;
    // The music volume is the little-endian word at 16, four bytes into the record.
    const std::uint32_t word = GetLE32(data + 16);
    std::memcpy(&music, &word, 4);
    EXPECT_EQ(0.75f, music);
    std::uint32_t sum = 0;
    // The checksum is the plain sum of the record's bytes.
    for (std::size_t i = 12; i < 12 + OptionData::RECORD_SIZE; ++i) sum += data[i];
    EXPECT_EQ(sum, GetLE32(data + 8));
    for (std::size_t i = 12 + OptionData::RECORD_SIZE; i < bytes.size(); ++i) EXPECT_EQ(0, data[i]) << i;
}

// The screens key, the end-game key and the cancel button drop the changes; the old settings are
// applied again and saved unchanged.
TEST_F(OptionScreen, LeavingWithoutKeepingRestoresAndSavesTheOldSettings) {
    const struct {
        int control;
        int downs;  // from the music row down to the cancel button first
    } exits[] = {{CTLID_START, 0}, {CTLID_LS2, 0}, {CTLID_A, 6}};
    for (const auto& exit : exits) {
        StatusViewCalls().clear();
        Open();
        Down(2);
        Press(CTLID_LEFT);
        if (exit.downs > 0) Down(exit.downs);
        if (exit.control == CTLID_A) {
            ASSERT_EQ(OPTION_BUTTON_CANCEL, GetOptionScreenWork().cursor);
        }
        TakeLog();
        Press(exit.control);
        // Every way out without keeping gives result 3.
        EXPECT_EQ(3, GetOptionScreenResult()) << exit.control;
        EXPECT_EQ(1, Sounds(12));
        EXPECT_EQ(0, Sounds(13));
        EXPECT_EQ(1.0f, GetSystemCore().musicPlayer.GetMusicVolume()) << "the old volume back";
        EXPECT_EQ(1.0f, GetSystemCore().optionData.musicVolume);
        EXPECT_EQ((std::vector<int>{0, 1}), StatusViewCalls());
        OptionData saved;
        saved.SetDefaults();
        // Seeded with 0.25, so if the load left the record alone this check would fail; reading
        // 1.0 shows the file holds the old volume.
        saved.musicVolume = 0.25f;
        ASSERT_TRUE(LoadOptions(saved));
        EXPECT_EQ(1.0f, saved.musicVolume);
    }
}

TEST_F(OptionScreen, ResetAppliesTheDefaultsAtOnceButKeepsThemFromTheSystemUntilKept) {
    OptionData& live = GetSystemCore().optionData;
    live.musicVolume = 0.5f;
    live.keyConfigIndex = 2;
    live.values[0] = 1;
    // Makes the altered record live before opening, and the A key set to 'Q' shows whether the
    // defaults replace it.
    ApplyOptions(GetSystemCore());
    SetKeyboardKey(CTLID_A, 'Q');
    Open();
    // Seven downs reach the defaults button.
    Down(7);
    ASSERT_EQ(OPTION_BUTTON_DEFAULTS, GetOptionScreenWork().cursor);
    Press(CTLID_A);
    EXPECT_EQ(0, GetOptionScreenResult());
    const OptionData& edit = GetOptionEditCopy();
    EXPECT_EQ(1.0f, edit.musicVolume);
    EXPECT_EQ(0, edit.keyConfigIndex);
    EXPECT_EQ(0, edit.values[0]);
    EXPECT_EQ(128, OptionSprite(OPT_MUSIC_FILL).rec.srcWidth);
    // Key set 0 puts its marker at 128 and value 0 puts the option byte marker at 108.
    EXPECT_EQ(128, OptionSprite(OPT_KEYS_MARKER).rec.x);
    EXPECT_EQ(108, OptionSprite(OPT_VALUE_MARKER).rec.x);
    EXPECT_EQ(1.0f, GetSystemCore().musicPlayer.GetMusicVolume()) << "heard at once";
    EXPECT_EQ(0x58, GetKeyboardKey(CTLID_A)) << "the default tables are live";
    EXPECT_EQ(0.5f, live.musicVolume) << "the system's record waits for the first button";
    // Left from defaults moves to keep, and decide there writes the defaults into the system's
    // record.
    Press(CTLID_LEFT);
    Press(CTLID_A);
    EXPECT_EQ(1, GetOptionScreenResult());
    EXPECT_EQ(1.0f, live.musicVolume);
    EXPECT_EQ(0, live.keyConfigIndex);
}

TEST_F(OptionScreen, TheKeyConfigurationCyclesAndDecideOpensTheKeyAssignment) {
    Open();
    Down(5);
    const struct {
        int control, index;
    } steps[] = {{CTLID_LEFT, 2}, {CTLID_LEFT, 1}, {CTLID_RIGHT, 2}, {CTLID_RIGHT, 0}, {CTLID_RIGHT, 1}};
    for (const auto& step : steps) {
        Press(step.control);
        EXPECT_EQ(step.index, GetOptionEditCopy().keyConfigIndex);
        EXPECT_EQ(128 + 40 * step.index, OptionSprite(OPT_KEYS_MARKER).rec.x);
    }
    // Only the copy's set 1 is changed, so the live key after decide can come only from the edit
    // copy.
    GetOptionEditCopy().keyConfig[1].keyboardKeys[CTLID_A] = 'W';
    Press(CTLID_A);
    // While the key assignment is open every sprite of the page is hidden, and the screen stays
    // open with result 0.
    for (const Sprite2D* sprite : GetOptionScreenWork().sprites) EXPECT_TRUE(Hidden(*sprite));
    EXPECT_EQ('W', GetKeyboardKey(CTLID_A)) << "the chosen configuration is live";
    EXPECT_EQ(0, GetOptionScreenResult());
}

// Keys pressed together: on the key configuration row decide wins over left and right, on the
// buttons left and right win over decide, and the screens key closes (dropping the changes) before
// a button is pressed but after a row has changed; left and right together count as right, once.
TEST_F(OptionScreen, KeysPressedTogetherFollowTheRowsOrder) {
    const struct {
        const char* name;
        int downs;
        std::initializer_list<int> controls;
        int result;       // the screen's result after the frame
        int cursor;       // where the cursor stands (when still open)
        int keySet;       // the edit copy's key configuration
        bool assignment;  // the key assignment has opened (the page hidden)
        bool fullscreen;  // the edit copy's display mode
    } cases[] = {
        {"decide and right on the key row", 5, {CTLID_A, CTLID_RIGHT}, 0, 5, 0, true, false},
        {"right and decide on the keep button", 6, {CTLID_RIGHT, CTLID_A}, 0, 7, 0, false, false},
        {"screens and decide on the keep button", 6, {CTLID_START, CTLID_A}, 3, 6, 0, false, false},
        {"screens and right on the key row", 5, {CTLID_START, CTLID_RIGHT}, 3, 5, 1, false, false},
        {"screens and right on the mode row", 0, {CTLID_START, CTLID_RIGHT}, 3, 0, 0, false, true},
        {"left and right on the mode row", 0, {CTLID_LEFT, CTLID_RIGHT}, 0, 0, 0, false, true},
        {"left and right on the key row", 5, {CTLID_LEFT, CTLID_RIGHT}, 0, 5, 1, false, false},
        {"left and right on the keep button", 6, {CTLID_LEFT, CTLID_RIGHT}, 0, 7, 0, false, false},
    };
    for (const auto& c : cases) {
        Open();
        Down(c.downs);
        // The controls are pressed together in one frame.
        Press(c.controls);
        EXPECT_EQ(c.result, GetOptionScreenResult()) << c.name;
        EXPECT_EQ(c.keySet, GetOptionEditCopy().keyConfigIndex) << c.name;
        EXPECT_EQ(c.fullscreen, GetOptionEditCopy().flags.Test(OPTION_FLAG_FULLSCREEN)) << c.name;
        // In every case the system's own fullscreen flag stays clear.
        EXPECT_FALSE(GetSystemCore().optionData.flags.Test(OPTION_FLAG_FULLSCREEN)) << c.name;
        // Cursor and page are checked only while the screen is still open.
        if (c.result == 0) {
            EXPECT_EQ(c.cursor, GetOptionScreenWork().cursor) << c.name;
            EXPECT_EQ(c.assignment, Hidden(OptionSprite(OPT_TITLE))) << c.name;
        }
        // Each case starts from a newly opened screen.
        DestroyOptionScreen();
    }
}

class OptionScreenWithDevice : public OptionScreen {
protected:
    // Set in the constructor, ahead of SetUp.
    OptionScreenWithDevice() { withForceDevice = true; }
};

// On the vibration row the pad rumbles every frame while vibration is on; elsewhere it is stopped.
TEST_F(OptionScreenWithDevice, TheVibrationRowRumblesWhileTheCursorRestsOnIt) {
    ASSERT_EQ(1, IsForceFeedbackDevicePresent());
    const NullHaptic& haptic = backend.null.input.haptic();
    Open();
    EXPECT_EQ(255, OptionSprite(OPT_VIBRATION_MARKER).rec.alpha);
    Down(4);
    const int before = haptic.forceCount();
    // Five frames on the vibration row give five force calls at magnitude 5000.
    Frames(5);
    EXPECT_EQ(before + 5, haptic.forceCount());
    EXPECT_EQ(5000, haptic.magnitude());
    // Right turns vibration off in the copy, moves the marker to 140 and stops the rumble in the
    // same frame.
    Press(CTLID_RIGHT);  // off
    EXPECT_EQ(0, GetOptionEditCopy().vibration);
    EXPECT_EQ(140, OptionSprite(OPT_VIBRATION_MARKER).rec.x);
    EXPECT_EQ(0, haptic.magnitude());
    Press(CTLID_LEFT);  // on again
    EXPECT_EQ(108, OptionSprite(OPT_VIBRATION_MARKER).rec.x);
    EXPECT_EQ(5000, haptic.magnitude());
    // Leaving the row stops the rumble, and it stays stopped over the following frames.
    Press(CTLID_DOWN);
    EXPECT_EQ(0, haptic.magnitude()) << "stopped once the cursor left";
    Frames(3);
    EXPECT_EQ(0, haptic.magnitude());
}

}  // namespace
