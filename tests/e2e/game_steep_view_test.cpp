// The first-person and telescope views on the sample world, headless, at the steepest pitch each
// allows: looking down as far as they go the ground fills the picture, looking up as far as they
// go the day sky does; no picture is black. Golden pictures of the four (the telescope's without
// its mask).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e_game.h"
#include "e2e_hero.h"
#include "platform/sdl/gl_test_support.h"
#include "system/file/record_file.h"
#include "task/game/camwork/camera_object.h"
#include "task/game/camwork/camwork_steer.h"
#include "task/game/sub_camera.h"
#include "task/gamedata_service.h"

namespace {

constexpr int kWindow = 481;
constexpr int kTolerance = 48;
constexpr std::uint32_t CTLBIT_VIEW = ControlBit(CTLID_RS);
constexpr std::uint32_t CTLBIT_ITEM1 = ControlBit(CTLID_X);
constexpr int kItemTelescope = 16;

class GameSteepView : public E2eHeroGameTest {
protected:
    static int Mode() { return GetCameraModeMachine().mode; }

    // The share of the pixels of the window's middle (inside the telescope's ring) that are not
    // near black.
    double Lit() {
        const std::vector<std::uint32_t> pixels = Frame();
        int lit = 0, all = 0;
        for (int y = kWindow * 3 / 8; y < kWindow * 5 / 8; ++y)
            for (int x = kWindow * 3 / 8; x < kWindow * 5 / 8; ++x, ++all) {
                const std::uint32_t p = pixels[static_cast<std::size_t>(y) * kWindow + x];
                lit += (Red(p) + Green(p) + Blue(p) > 48) ? 1 : 0;
            }
        return static_cast<double>(lit) / static_cast<double>(all);
    }

    // Held up (looking down) or down (looking up) until the view stops turning, then compared.
    void ExpectPictureAtTheLimit(std::uint32_t direction, const char* golden) {
        Hold(direction, 40);
        Hold(0, 2);
        EXPECT_GT(Lit(), 0.9) << golden << ": the picture is not black";
        EXPECT_TRUE(MatchesGolden(golden, kWindow, kWindow, Frame(), kTolerance));
    }

    // The hero facing north in the meadow, clear of the walk-in's spheres.
    void StandInTheMeadow() {
        AwaitStanding();
        if (HasFatalFailure()) return;
        PutHero({150.0f, 0.0f, 60.0f}, 0.0f);
    }
    void AwaitStanding() {
        ASSERT_GT(RunUntil([] { return IsPlayerAlive() && Row() == &DescWait; }, 180), 0);
    }
};

TEST_F(GameSteepView, TheFirstPersonViewShowsTheGroundAndTheSkyAtItsSteepestPitches) {
    ReachGame();
    ASSERT_FALSE(HasFatalFailure());
    StandInTheMeadow();
    ASSERT_FALSE(HasFatalFailure());
    Hold(CTLBIT_VIEW, 1);
    Hold(0, 2);
    ASSERT_EQ(CAMERA_MODE_LOOK, Mode());
    ExpectPictureAtTheLimit(CTLBIT_UP, "e2e_first_person_down");
    EXPECT_EQ(LOOK_PITCH_UP, s_pPlayerWork->fPitch);
    ExpectPictureAtTheLimit(CTLBIT_DOWN, "e2e_first_person_up");
    EXPECT_EQ(LOOK_PITCH_DOWN, s_pPlayerWork->fPitch);
}

TEST_F(GameSteepView, TheTelescopeShowsTheGroundAndTheSkyAtItsSteepestPitches) {
    GameData fixture;
    ResetGameData(fixture);
    fixture.status.item[kItemTelescope] = true;
    fixture.status.selectItem[0] = kItemTelescope;
    ASSERT_TRUE(WriteGameDataFile((std::filesystem::path(world.path()) / kGameDataFileNames[0]).c_str(), &fixture));
    ReachGame();
    ASSERT_FALSE(HasFatalFailure());
    StandInTheMeadow();
    ASSERT_FALSE(HasFatalFailure());
    Hold(CTLBIT_ITEM1, 1);
    Hold(0, 2);
    ASSERT_EQ(CAMERA_MODE_TELESCOPE, Mode());
    // The mask is hidden: the pictures show the magnified view alone.
    ASSERT_NE(nullptr, GetTelescopeCameraWork().pMask);
    GetTelescopeCameraWork().pMask->rec.attribute |= ATR_HIDE;
    ExpectPictureAtTheLimit(CTLBIT_UP, "e2e_telescope_down");
    ExpectPictureAtTheLimit(CTLBIT_DOWN, "e2e_telescope_up");
}

}  // namespace
