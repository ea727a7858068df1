// What the default 481 × 481 window shows of the in-game screens on the sample world, headless:
// the item screen with its longest name under the key row's cursor, the equipment screen with the
// longest piece name, and the F1 display over the game. Each is read back and compared with its
// golden picture (labels, status bars, key row, gold counter, names and buttons apart and whole),
// the item screen leaves the window's side edges to the scene, and the item buttons' boxes carry
// the keyboard's default item keys A, S and D.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "debug_display_flags.h"
#include "e2e_game.h"
#include "e2e_screens.h"
#include "system/file/record_file.h"
#include "task/gamedata_service.h"
#include "d3dservice.h"
#include "quillmesh_hud.h"
#include "task/game/game_debug_hud.h"
#include "task/game/game_state.h"
#include "task/game/task_itemgamen.h"
#include "task/game/task_outfitgamen.h"
#include "task/task_posteffect.h"
#include "../platform/sdl/gl_test_support.h"

namespace {

constexpr int kWindow = 481;
constexpr int kTolerance = 48;
constexpr std::uint32_t CTLBIT_VIEW = ControlBit(CTLID_RS);
constexpr int kItemBombs = 12;
constexpr int kItemPandora = 20;    // "パンドラの箱", the longest name of the grid
constexpr int kKeyMushroom = 24;    // "不思議なキノコ", the longest name of all items
constexpr int kMaskGoldKnight = 4;  // "ゴールドナイトのお面", the longest piece name

bool InState(TaskProc state) { return CurrentGameState() == state; }

class GameWindowLayout : public E2eGameTest {
protected:
    void SetUp() override {
        GameData fixture = SlotFixture();
        fixture.status.item[kItemBombs] = true;
        fixture.status.item[kItemPandora] = true;
        fixture.status.item[kKeyMushroom] = true;
        fixture.status.itemVar[ITEMVAR_BOMBS] = 5;
        fixture.status.selectItem[0] = kItemBombs;
        fixture.status.selectItem[1] = SELECT_ITEM_EMPTY;
        fixture.status.selectItem[2] = SELECT_ITEM_EMPTY;
        fixture.status.mask.owned[kMaskGoldKnight] = true;
        fixture.status.mask.equip = kMaskGoldKnight;
        ASSERT_TRUE(WriteGameDataFile((std::filesystem::path(world.path()) / kGameDataFileNames[0]).c_str(), &fixture));
    }

    void AwaitScene() { ASSERT_GT(RunUntil(&SceneFadedIn, 120), 0); }

    // In the game with the scene faded in and the item screen open and still; the scene's picture
    // just before it opened, when asked for.
    void OpenItemScreen(std::vector<std::uint32_t>* scene = nullptr) {
        ReachGame();
        if (HasFatalFailure()) return;
        AwaitScene();
        if (HasFatalFailure()) return;
        if (scene != nullptr) *scene = Frame();
        Play({CTLBIT_START}, 0);
        ASSERT_TRUE(InState(&GameStateItemScreen));
        ASSERT_GT(RunUntil(&ItemScreenStill, 20), 0);
    }
};

TEST_F(GameWindowLayout, TheItemScreenShowsItsLabelsRowsCounterAndLongestNameApart) {
    std::vector<std::uint32_t> scene;
    OpenItemScreen(&scene);
    ASSERT_FALSE(HasFatalFailure());
    // Down through the grid's four rows to the key row: its cursor on the mushroom.
    Play({CTLBIT_DOWN, 0, CTLBIT_DOWN, 0, CTLBIT_DOWN, 0, CTLBIT_DOWN}, 2);
    ASSERT_EQ(ITEMFOCUS_KEYROW, GetItemScreenWork().focus);
    ASSERT_EQ(0, GetItemScreenWork().keyIndex);
    const std::vector<std::uint32_t> pixels = Frame();
    EXPECT_TRUE(MatchesGolden("e2e_item_screen", kWindow, kWindow, pixels, kTolerance));
    // Nothing of the screen comes within three pixels of the window's left and right edges (the
    // key row's cursor and cells, the options label, then its highlight): there the paused scene
    // shows as before, below the status display's top band.
    const auto expectEdgesClear = [&scene](const std::vector<std::uint32_t>& drawn) {
        constexpr int kBelowStatus = 90;
        ASSERT_EQ(scene.size(), drawn.size());
        for (int y = kBelowStatus; y < kWindow; ++y)
            for (int x : {0, 1, 2, kWindow - 3, kWindow - 2, kWindow - 1}) {
                const std::size_t i = static_cast<std::size_t>(y) * kWindow + static_cast<std::size_t>(x);
                ASSERT_LE(ColourDistance(scene[i], drawn[i]), kTolerance) << "drawn at (" << x << ", " << y << ")";
            }
    };
    expectEdgesClear(pixels);
    Play({CTLBIT_DOWN}, 1);
    ASSERT_EQ(ITEMFOCUS_OPTIONS, GetItemScreenWork().focus);
    if (GetItemScreenWork().optionsHighlight->rec.attribute & ATR_HIDE) {
        ASSERT_GT(RunUntil([] { return !(GetItemScreenWork().optionsHighlight->rec.attribute & ATR_HIDE); }, 8), 0)
            << "the highlight blinks on";
    }
    expectEdgesClear(Frame());
}

TEST_F(GameWindowLayout, TheEquipmentScreenShowsEachRowsLabelBesideItsPieceName) {
    OpenItemScreen();
    ASSERT_FALSE(HasFatalFailure());
    Play({CTLBIT_VIEW}, 0);
    ASSERT_GT(RunUntil(&OutfitScreenStill, 30), 0);
    ASSERT_TRUE(InState(&GameStateOutfitScreen));
    // The mask row's name, the longest of the pieces, shown with the row focused.
    Play({CTLBIT_UP}, 1);
    // Behind the screen the worn mask's sparkle flashes around the hero, at random places and
    // in a phase that depends on how long the game took to get here: its reach round the hero,
    // from the first row's name down to the second row, is taken from the golden picture; the
    // rest (the labels, the mask row and its name) must match it.
    std::vector<std::uint32_t> pixels = Frame();
    BmpImage golden;
    ASSERT_TRUE(LoadBmpFile(GoldenPath("e2e_equipment_screen.bmp").c_str(), golden));
    ASSERT_EQ(pixels.size(), golden.pixels.size());
    for (int y = 95; y < 220; ++y)
        for (int x = 150; x < 350; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * kWindow + static_cast<std::size_t>(x);
            pixels[i] = golden.pixels[i];
        }
    EXPECT_TRUE(MatchesGolden("e2e_equipment_screen", kWindow, kWindow, pixels, kTolerance));
}

TEST_F(GameWindowLayout, TheF1DisplayKeepsItsButtonsAndTheScriptNameWithinTheWindow) {
    ReachGame();
    ASSERT_FALSE(HasFatalFailure());
    AwaitScene();
    ASSERT_FALSE(HasFatalFailure());
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.state = SDL_PRESSED;
    key.key.keysym.scancode = SDL_SCANCODE_F1;
    ASSERT_EQ(1, SDL_PushEvent(&key));
    key.type = SDL_KEYUP;
    key.key.state = SDL_RELEASED;
    ASSERT_EQ(1, SDL_PushEvent(&key));
    ASSERT_EQ(2, App().RunFrames(2));
    ASSERT_EQ(1, IsDebugDisplayShown());
    // The caption's box holds the whole script name; each button holds its whole label.
    const GameDebugHud& hud = GetGameDebugHud();
    ASSERT_NE(nullptr, hud.caption);
    int width = 0;
    MeasureTextFontA(&width, nullptr, hud.captionText, 0);
    EXPECT_LE(width, static_cast<int>(hud.caption->rec.clipWidth)) << "the script name is cut";
    for (int i = 0; i < HUD_BUTTON_COUNT; ++i) {
        const HudButton& button = GetHudButton(i);
        EXPECT_LE(GetHudX() + HUD_BUTTON_X + HUD_BUTTON_WIDTH, kWindow) << "button " << i << " inside the window";
        EXPECT_GT(MeasureHudText(button.text), 0);
        EXPECT_LE(MeasureHudText(button.text), HUD_BUTTON_WIDTH - 2 * HUD_TEXT_INSET) << "the label of button " << i;
    }
    // The band of the caption and the buttons, above the quarter view.
    const std::vector<std::uint32_t> pixels = Frame();
    constexpr int kBand = 86;
    const std::vector<std::uint32_t> band(pixels.begin(), pixels.begin() + kBand * kWindow);
    EXPECT_TRUE(MatchesGolden("e2e_debug_display_top", kWindow, kBand, band, kTolerance));
}

}  // namespace
