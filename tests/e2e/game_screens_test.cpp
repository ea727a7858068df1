// The in-game screens in the real game on the sample world, headless on the SDL backend, input
// words through the replay device and keys through the window's events. Slot 0 holds a record
// that owns the bombs (item 12) and swords 0 and 1: the screens key opens the item screen with play
// paused; item button 0 puts the bombs in slot 0; the view button slides the equipment screen in
// from the right (golden picture); the sword row goes to none, an unowned sword is refused; the
// options button opens the option screen, where the music is turned down twice and attack is
// given the key Q in the key assignment, and the first button, decided with Q, keeps them in
// "opt.dat"; the item screen is back at once; leaving the options by the screens key saves them
// unchanged; save and quit writes the slot.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "e2e/e2e_game.h"
#include "e2e/e2e_screens.h"
#include "system/file/byte_order.h"
#include "system/file/record_file.h"
#include "system/control/key_tables.h"
#include "system/option/options_file.h"
#include "task/game/game_state.h"
#include "task/game/task_inputassignment.h"
#include "task/game/task_itemgamen.h"
#include "task/game/task_optiongamen.h"
#include "task/game/task_outfitgamen.h"
#include "task/gamedata_service.h"
#include "task/task_posteffect.h"
#include "runflags.h"
#include "../platform/sdl/gl_test_support.h"

namespace {

constexpr int kWindow = 481;
constexpr int kTolerance = 48;
constexpr std::uint32_t CTLBIT_VIEW = ControlBit(CTLID_RS);
constexpr std::uint32_t CTLBIT_ITEM0 = ControlBit(CTLID_X);
constexpr std::uint32_t CTLBIT_END_GAME = ControlBit(CTLID_LS2);
constexpr int kItemBombs = 12;

bool InState(TaskProc state) { return CurrentGameState() == state; }

class GameScreens : public E2eGameTest {
protected:
    void SetUp() override {
        GameData fixture = SlotFixture();
        fixture.status.item[kItemBombs] = true;
        fixture.status.itemVar[ITEMVAR_BOMBS] = 5;
        fixture.status.sword.owned.ClearAll();
        fixture.status.sword.owned[0] = true;
        fixture.status.sword.owned[1] = true;
        fixture.status.sword.equip = 0;
        ASSERT_TRUE(WriteGameDataFile(SlotFile().c_str(), &fixture));
    }
    void TearDown() override {
        HoldKey(SDL_SCANCODE_Q, false);
        E2eGameTest::TearDown();
    }

    std::string SlotFile() const { return (std::filesystem::path(world.path()) / kGameDataFileNames[0]).string(); }
    std::string OptionFile() const {
        return TestFolder::Read((std::filesystem::path(world.path()) / OPTION_FILE_NAME).string());
    }

    // The keyboard's state as SDL keeps it (a pushed event does not change it): the keyboard
    // device reads this array.
    static void HoldKey(SDL_Scancode key, bool down) {
        int count = 0;
        auto* state = const_cast<Uint8*>(SDL_GetKeyboardState(&count));
        if (state != nullptr && key < count) state[key] = down ? 1 : 0;
    }
    // A key event, as the window gives it to the game (the last key pressed).
    static void PushKey(SDL_Scancode key, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = key;
        ASSERT_EQ(1, SDL_PushEvent(&event));
    }

    void AwaitScene() { ASSERT_GT(RunUntil(&SceneFadedIn, 120), 0); }
    static bool Playing(int slot) { return GetSystemCore().soundSystem.IsSlotPlaying(slot); }
    // While one lives, the audio devices mix nothing: a short sound started in a frame is still
    // playing when the frame has been drawn, however long a loaded machine took to draw it.
    class HeldAudio {
    public:
        HeldAudio() {
            for (SDL_AudioDeviceID id = 1; id < 32; ++id) {
                if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_PLAYING) continue;
                SDL_PauseAudioDevice(id, 1);
                held_[count_++] = id;
            }
        }
        ~HeldAudio() {
            for (int i = 0; i < count_; ++i) SDL_PauseAudioDevice(held_[i], 0);
        }
        HeldAudio(const HeldAudio&) = delete;
        HeldAudio& operator=(const HeldAudio&) = delete;

    private:
        SDL_AudioDeviceID held_[31] = {};
        int count_ = 0;
    };
    static void StopSounds() {
        for (int slot : {10, 12, 13}) GetSystemCore().soundSystem.StopSoundSlot(slot);
    }
};

TEST_F(GameScreens, ItemsEquipmentAndOptionsFromTheScreensKey) {
    ReachGame();
    if (HasFatalFailure()) return;
    AwaitScene();
    ASSERT_TRUE(GetGameDataRecord().status.item.Test(kItemBombs));

    // The item screen, with play paused.
    Play({CTLBIT_START}, 0);
    ASSERT_TRUE(InState(&GameStateItemScreen));
    EXPECT_NE(0, IsGameTaskPaused());
    ASSERT_GT(RunUntil(&ItemScreenStill, 20), 0);
    Play({CTLBIT_DOWN, 0, CTLBIT_DOWN, 0, CTLBIT_ITEM0}, 1);
    EXPECT_EQ(kItemBombs, GetGameDataRecord().status.selectItem[0]);

    // The equipment screen slides in from the right as the item screen leaves to the left.
    Play({CTLBIT_VIEW}, 7);
    ASSERT_TRUE(InState(&GameStateOutfitScreen));
    EXPECT_EQ(255 - 6 * 20, GetOutfitScreenWork().ox);
    EXPECT_TRUE(MatchesGolden("e2e_game_outfit_slide", kWindow, kWindow, Frame(), kTolerance));
    ASSERT_GT(RunUntil(&OutfitScreenStill, 20), 0);
    EXPECT_EQ(ITEMSCREEN_TO_OUTFIT, GetItemScreenResult()) << "the item screen has closed";

    // Left on the sword row: none. Left again: sword 4, not owned: sound 12 and no change.
    Play({CTLBIT_LEFT}, 1);
    EXPECT_EQ(OUTFIT_EQUIP_NONE, GetGameDataRecord().status.sword.equip);
    StopSounds();
    {
        HeldAudio held;
        Play({CTLBIT_LEFT}, 0);
        EXPECT_TRUE(Playing(12));
        EXPECT_FALSE(Playing(13));
    }
    EXPECT_EQ(4, GetOutfitScreenWork().rows[OUTFIT_SWORD].select);
    EXPECT_EQ(OUTFIT_EQUIP_NONE, GetGameDataRecord().status.sword.equip);

    // Back to the item screen, up to the options button, decide: the options.
    Play({CTLBIT_VIEW}, 0);
    ASSERT_GT(RunUntil(&ItemScreenStill, 20), 0);
    Play({CTLBIT_UP, 0, CTLBIT_A}, 1);
    ASSERT_TRUE(InState(&GameStateOptionScreen));
    EXPECT_EQ(0, IsGameDrawEnabled());

    // The music down twice; then the key configuration and its assignment.
    Play({CTLBIT_DOWN, 0, CTLBIT_DOWN, 0, CTLBIT_LEFT, 0, CTLBIT_LEFT}, 1);
    EXPECT_EQ(96, GetOptionScreenWork().sprites[OPT_MUSIC_FILL]->rec.srcWidth);
    EXPECT_EQ(0.75f, GetOptionEditCopy().musicVolume);
    Play({CTLBIT_DOWN, 0, CTLBIT_DOWN, 0, CTLBIT_DOWN, 0, CTLBIT_A}, 2);
    ASSERT_TRUE(P1::EnableTaskHandle(GetInputAssignTask()));
    ASSERT_EQ(0, GetInputAssignWork().cursor) << "attack's row";
    Play({CTLBIT_RIGHT}, 2);  // assign-wait until right is let go, then listening
    PushKey(SDL_SCANCODE_Q, true);
    ASSERT_EQ(1, App().RunFrames(1));
    PushKey(SDL_SCANCODE_Q, false);
    ASSERT_EQ(1, App().RunFrames(1));
    EXPECT_EQ('Q', GetKeyboardKey(CTLID_A)) << "a key no control used: attack just takes it";
    EXPECT_EQ(std::wstring(L"Q"), GetInputAssignWork().rows[0].keyText);
    Play({CTLBIT_LEFT, 0, CTLBIT_UP, 0, CTLBIT_A}, 1);  // back, up to the exit (wraps), decide
    EXPECT_EQ(1, GetInputAssignmentResult());
    EXPECT_EQ('Q', GetOptionEditCopy().keyConfig[0].keyboardKeys[CTLID_A]);

    // Button 6, decided with Q on the keyboard: kept and saved.
    Play({CTLBIT_DOWN}, 1);
    ASSERT_EQ(OPTION_BUTTON_KEEP, GetOptionScreenWork().cursor);
    HoldKey(SDL_SCANCODE_Q, true);
    ASSERT_EQ(1, App().RunFrames(1));
    HoldKey(SDL_SCANCODE_Q, false);
    EXPECT_EQ(1, GetOptionScreenResult());
    const std::string saved = OptionFile();
    ASSERT_EQ(232u, saved.size());
    float music = 0.0f;
    std::memcpy(&music, saved.data() + 16, sizeof music);
    EXPECT_EQ(0.75f, music);
    EXPECT_EQ(0x51, static_cast<unsigned char>(saved[76]));
    std::uint32_t sum = 0;
    for (std::size_t i = 12; i < saved.size(); ++i) sum += static_cast<unsigned char>(saved[i]);
    EXPECT_EQ(sum, GetLE32(reinterpret_cast<const unsigned char*>(saved.data()) + 8)) << "the byte sum";
    OptionData read;
    EXPECT_TRUE(LoadOptions(read));

    // The item screen back at once.
    ASSERT_EQ(1, App().RunFrames(1));
    EXPECT_TRUE(InState(&GameStateItemScreen));
    EXPECT_TRUE(ItemScreenStill());
    EXPECT_EQ(0, GetItemScreenWork().ox);
    EXPECT_EQ(0, GetItemScreenWork().oy);

    // The options again: the music turned down, then left by the screens key: saved unchanged.
    Play({CTLBIT_UP, 0, CTLBIT_A}, 1);
    ASSERT_TRUE(InState(&GameStateOptionScreen));
    Play({CTLBIT_DOWN, 0, CTLBIT_DOWN, 0, CTLBIT_LEFT, 0, CTLBIT_START}, 1);
    EXPECT_EQ(3, GetOptionScreenResult());
    EXPECT_EQ(saved, OptionFile());
    EXPECT_EQ(0.75f, GetSystemCore().musicPlayer.GetMusicVolume()) << "the volume before the screen";
    ASSERT_TRUE(InState(&GameStateItemScreen));

    // Closed by the screens key; play goes on; save and quit writes the slot.
    ASSERT_GT(RunUntil(&ItemScreenStill, 5), 0);
    Play({CTLBIT_START}, 0);
    ASSERT_GT(RunUntil([] { return InState(&GameStateMain); }, 20), 0);
    EXPECT_EQ(0, IsGameTaskPaused());
    Play({CTLBIT_END_GAME, 0, CTLBIT_DOWN, 0, CTLBIT_A}, 0);
    ASSERT_GT(RunUntil([] { return ScreenRunning("TITLE"); }, 120), 0);
    const std::string slot = TestFolder::Read(SlotFile());
    GameData written;
    ASSERT_TRUE(ReadGameDataFile(SlotFile().c_str(), &written)) << "a file with a correct sum";
    unsigned char record[GameData::RECORD_SIZE];
    written.Serialize(record);
    EXPECT_EQ(kItemBombs, record[0x70]);
    EXPECT_EQ(255, record[0x88]);
}

}  // namespace
