// The steered and scripted camera in the real game on the sample world, headless, input words
// through the replay device: run and left held orbit the eye round a fixed pivot at a constant
// distance; the first-person view puts the eye 0.8 above the hero (the put-down line shows it)
// and gives the camera back behind him; the stage's camera tour runs its path, its two look-at
// views and its end; item 16 on an item button (slot file 1) looks through the telescope: a round
// view of the meadow in a dark window (a golden picture).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "e2e_game.h"
#include "e2e_hero.h"
#include "common/report.h"
#include "debug_display_flags.h"
#include "orv_debug_screen.h"
#include "platform/sdl/gl_test_support.h"
#include "render_camera.h"
#include "system/file/record_file.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "system/tools/geometry_vector.h"
#include "task/game/camwork/camera_object.h"
#include "task/game/camwork/camwork_lookat.h"
#include "task/game/camwork/camwork_steer.h"
#include "task/game/game_run.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/objpchar/pchar_view.h"
#include "task/game/sub_camera.h"
#include "task/game/sub_pchar.h"
#include "task/game/task_statusview.h"
#include "task/gamedata_service.h"
#include "typesafeprocess/p_system/object_protocol.h"

namespace {

constexpr int kWindow = 481;
constexpr int kTolerance = 48;
constexpr std::uint32_t CTLBIT_RUN = ControlBit(CTLID_B);
constexpr std::uint32_t CTLBIT_VIEW = ControlBit(CTLID_RS);
constexpr std::uint32_t CTLBIT_PUTDOWN = ControlBit(CTLID_C);
constexpr std::uint32_t CTLBIT_ITEM1 = ControlBit(CTLID_X);

class E2eCameraTest : public E2eHeroGameTest {
protected:
    static int Mode() { return GetCameraModeMachine().mode; }
    void AwaitStanding() {
        ASSERT_GT(RunUntil([] { return IsPlayerAlive(); }, 60), 0);
        ASSERT_GT(RunUntil([] { return s_cStateSystem.GetCurrent() == &DescWait; }, 60), 0);
    }
    static bool StatusShown() { return (GetStatusView().itemFrames[0]->rec.attribute & ATR_HIDE) == 0; }
};

TEST_F(E2eCameraTest, RunAndLeftHeldOrbitTheEyeAtAConstantPivotDistance) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    const Vector3 hero = Position();
    Hold(CTLBIT_RUN, 2);
    ASSERT_EQ(CAMERA_MODE_CONTROL, Mode());
    const ControlCameraWork& work = GetControlCameraWork();
    const Vector3 pivot = work.vPivot;
    // Every turn is pulled in to 0.9 of the way out from the pivot (the hero's centre) on open
    // ground: the eye circles at that distance.
    const float dist = 0.9f * work.fDist;
    const Vector3 before = work.vOffset;
    int frame = 0;
    Hold(CTLBIT_RUN | CTLBIT_LEFT, 36, [&] {
        ++frame;
        EXPECT_NEAR(dist, Length3(gRenderCamera.GetEye() - pivot), 1e-3f) << frame;
        EXPECT_TRUE(VectorEquals(pivot, work.vPivot)) << "the pivot stays";
        const Vector3 at = gRenderCamera.GetLookAt();
        EXPECT_NEAR(hero.x, at.x, 1e-4f);
        EXPECT_NEAR(hero.z, at.z, 1e-4f);
    });
    // 36 turns of 5°: half a circle round the pivot.
    const Vector3 after = Normalized(gRenderCamera.GetEye() - pivot);
    EXPECT_NEAR(-before.x, after.x, 1e-3f);
    EXPECT_NEAR(before.y, after.y, 1e-3f);
    EXPECT_NEAR(-before.z, after.z, 1e-3f);
    const Vector3 still = Position();
    EXPECT_TRUE(VectorEquals(hero, still)) << "the hero stands still";
    Hold(0, 2);
    EXPECT_EQ(CAMERA_MODE_MOVE1, Mode()) << "run released: the follow camera";
}

TEST_F(E2eCameraTest, TheFirstPersonViewPutsTheEyeAtTheHerosEyeHeight) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    Hold(CTLBIT_VIEW, 1);
    Hold(0, 2);
    ASSERT_EQ(CAMERA_MODE_LOOK, Mode());
    EXPECT_EQ(1, GetGameRun().lock);
    EXPECT_FALSE(StatusShown());
    EXPECT_EQ(0, IsPlayerVisible(*s_pPlayerWork));

    testing::internal::CaptureStderr();
    Hold(CTLBIT_PUTDOWN, 1);
    const std::string printed = testing::internal::GetCapturedStderr();
    const std::size_t line = printed.find("@@@@@ @CAMERA LOOKAT");
    ASSERT_NE(std::string::npos, line) << printed;
    float ex, ey, ez, lx, ly, lz;
    ASSERT_EQ(6, std::sscanf(printed.c_str() + line, "@@@@@ @CAMERA LOOKAT %f %f %f\t%f %f %f", &ex, &ey, &ez, &lx,
                             &ly, &lz));
    const Vector3 hero = Position();
    const Vector3 facing = *MsgGetDirection.Send(Hero(), Handle());
    EXPECT_NEAR(hero.y + 0.8f, ey, 1e-3f);
    EXPECT_NEAR(hero.x - 0.25f * facing.x, ex, 1e-3f);
    EXPECT_NEAR(hero.z - 0.25f * facing.z, ez, 1e-3f);
    EXPECT_NEAR(1.0f, std::hypot(lx - ex, ly - ey, lz - ez), 1e-3f) << "looking one unit ahead";

    // Looking up stops at the limit; the view button gives the camera back behind him.
    Hold(CTLBIT_UP, 30);
    EXPECT_EQ(LOOK_PITCH_UP, s_pPlayerWork->fPitch);
    Hold(CTLBIT_VIEW, 1);
    Hold(0, 2);
    EXPECT_NE(CAMERA_MODE_LOOK, Mode());
    EXPECT_EQ(0, GetGameRun().lock);
    EXPECT_TRUE(StatusShown());
    EXPECT_EQ(1, IsPlayerVisible(*s_pPlayerWork));
    const Vector3 eye = gRenderCamera.GetEye();
    EXPECT_GT(std::hypot(eye.x - hero.x, eye.z - hero.z), 1.0f) << "behind him again";
}

TEST_F(E2eCameraTest, TheStagesCameraTourRunsItsPathItsViewsAndItsEnd) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    const Vector3 hero = Position();
    const Vector3 facing = *MsgGetDirection.Send(Hero(), Handle());
    GetGameRun().stage.RequestEvent("*camtour");
    ASSERT_GT(RunUntil([] { return Mode() == CAMERA_MODE_SCRIPT; }, 5), 0);
    ASSERT_EQ(4, GetScriptCameraWork().nPosListNum);
    // The path: one segment per 50 frames from (115, 5, 30), looking 0.1 segment ahead.
    ASSERT_EQ(25, App().RunFrames(25));
    const Vector3 half{127.5f, 5.5f, 35.0f};
    EXPECT_NEAR(0.0f, Length3(gRenderCamera.GetEye() - half), 1e-3f);
    ASSERT_EQ(125, App().RunFrames(125));
    EXPECT_NEAR(0.0f, Length3(gRenderCamera.GetEye() - Vector3{110, 6, 75}), 1e-3f) << "at the last point";
    std::printf("path end (%.2f %.2f %.2f)\n", gRenderCamera.GetEye().x, gRenderCamera.GetEye().y,
                gRenderCamera.GetEye().z);
    // Then the view over the meadow, blended in 20 frames.
    ASSERT_GT(RunUntil([] { return Mode() == CAMERA_MODE_LOOKAT; }, 80), 0);
    ASSERT_EQ(20, App().RunFrames(20));
    EXPECT_NEAR(0.0f, Length3(gRenderCamera.GetEye() - Vector3{125, 8, 20}), 1e-3f);
    EXPECT_NEAR(0.0f, Length3(gRenderCamera.GetLookAt() - Vector3{125, 0, 60}), 1e-3f);
    // Then 2 in front of the hero, 1.5 up, looking at him.
    ASSERT_GT(RunUntil([] { return VectorEquals(gRenderCamera.GetLookAt(), Position()); }, 80), 0);
    const Vector3 front = hero + 2.0f * facing + Vector3{0.0f, 1.5f, 0.0f};
    EXPECT_NEAR(0.0f, Length3(gRenderCamera.GetEye() - front), 1e-3f);
    ASSERT_GT(RunUntil([] { return Mode() == CAMERA_MODE_MOVE1; }, 80), 0);
}

TEST_F(E2eCameraTest, EveryEntryIntoTheTourSphereFliesTheSamePath) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    // The sphere behind the walk-in (100, 0, 20), radius 1.5, starts the tour on each new entry,
    // thirty times in one scene: a path holds at most 24 points, so a tour that kept adding its
    // four would stop the game on the seventh entry, and one that made a camera each time would
    // fill the run's spell system.
    const int freeFields = GetGameRun().spells.fieldPool.GetFreeCount();
    const int freeReceivers = GetGameRun().spells.receiverPool.GetFreeCount();
    for (int entry = 1; entry <= 30; ++entry) {
        // Thirty tours keep him standing for minutes, time enough for a wandering monster of the
        // meadow to find him: he is healed on each entry, so that no game over ends the tour.
        GetGameDataRecord().status.life = GetGameDataRecord().status.lifeMax;
        PutHeroAt({100.0f, 0.0f, 24.0f}, 0.0f);  // outside it
        Hold(0, 5);
        PutHeroAt({100.0f, 0.0f, 20.0f}, 0.0f);
        ASSERT_GT(RunUntil([] { return Mode() == CAMERA_MODE_SCRIPT; }, 10), 0) << "entry " << entry;
        EXPECT_EQ(4, GetScriptCameraWork().nPosListNum) << "entry " << entry;
        ASSERT_EQ(25, App().RunFrames(25));
        EXPECT_NEAR(0.0f, Length3(gRenderCamera.GetEye() - Vector3{127.5f, 5.5f, 35.0f}), 1e-3f) << "entry " << entry;
        // Its views, then the follow camera again.
        ASSERT_GT(RunUntil([] { return Mode() == CAMERA_MODE_LOOKAT; }, 400), 0) << "entry " << entry;
        ASSERT_GT(RunUntil([] { return Mode() == CAMERA_MODE_MOVE1; }, 200), 0) << "entry " << entry;
        ASSERT_EQ(freeFields, GetGameRun().spells.fieldPool.GetFreeCount()) << "entry " << entry;
        ASSERT_EQ(freeReceivers, GetGameRun().spells.receiverPool.GetFreeCount()) << "entry " << entry;
    }
}

// The camera tour makes a new camera, which replaces the walk-in's: the old one's spell field goes
// with it. A spell to the camera (the debug display switched) then reaches the live camera alone:
// no report of a message to an ended task, and no field left behind by each tour.
TEST_F(E2eCameraTest, ACameraReplacedByTheTourLeavesNoSpellFieldBehind) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    PutHeroAt({100.0f, 0.0f, 20.0f}, 0.0f);
    ASSERT_GT(RunUntil([] { return Mode() == CAMERA_MODE_SCRIPT; }, 10), 0);
    ASSERT_GT(RunUntil([] { return Mode() == CAMERA_MODE_MOVE1; }, 600), 0);
    ReportCapture reports;
    CastSpell(GetGameRun().spells, nullptr, SPELL_DEBUG_SCREEN, ParamFrom(GetDebugDisplayShownFlag()), Handle());
    for (const ReportRecord& r : reports.records()) ADD_FAILURE() << "a report: " << r.file << "(" << r.line << ")";
    int cameras = 0;
    SpellFieldTable::Iterator it;
    for (SpellField* f = it.Begin(GetGameRun().spells.pRoot->children, 0); f != nullptr; f = it.Next())
        cameras += std::string(f->name) == "CAMERA" ? 1 : 0;
    it.End();
    EXPECT_EQ(1, cameras) << "camera fields under the run's root";
}

TEST_F(E2eCameraTest, ItemSixteenOnAnItemButtonLooksThroughTheTelescope) {
    GameData fixture;
    ResetGameData(fixture);
    fixture.status.item[16] = true;
    fixture.status.selectItem[0] = 16;
    ASSERT_TRUE(WriteGameDataFile((std::filesystem::path(world.path()) / kGameDataFileNames[0]).c_str(), &fixture));
    ReachDataSelect();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(2, App().RunFrames(2));
    PlayControls({CTLBIT_A, 0, 0, CTLBIT_A});
    ASSERT_GT(RunUntil([] { return ScreenRunning("GAME"); }, 240), 0);
    gReplayDevice.Stop();
    AwaitStanding();
    ASSERT_FALSE(HasFatalFailure());

    Hold(CTLBIT_ITEM1, 1);
    Hold(0, 2);
    ASSERT_EQ(CAMERA_MODE_TELESCOPE, Mode());
    EXPECT_EQ(1, IsTelescopeWorkActive());
    const Sprite2D* mask = GetTelescopeCameraWork().pMask;
    ASSERT_NE(nullptr, mask);
    EXPECT_TRUE(mask->IsLinked());
    const Vector3 hero = Position();
    EXPECT_NEAR(hero.y + 0.8f, gRenderCamera.GetEye().y, 1e-4f);
    // Through the tube: the meadow in a round view, the window round it dark.
    const std::vector<std::uint32_t> view = Frame();
    ASSERT_EQ(static_cast<std::size_t>(kWindow * kWindow), view.size());
    const auto at = [&](int x, int y) { return view[static_cast<std::size_t>(y * kWindow + x)]; };
    for (const auto& [x, y] : std::initializer_list<std::pair<int, int>>{{8, 8}, {472, 8}, {8, 472}, {472, 472}, {240, 4}, {4, 240}})
        EXPECT_LT(ColourDistance(at(x, y), 0xff000000u), 24) << "dark round the view at " << x << ", " << y;
    EXPECT_GT(ColourDistance(at(240, 360), 0xff000000u), 24) << "the meadow in the round view";
    EXPECT_GT(ColourDistance(at(240, 360), 0xffffffffu), 24) << "the meadow, not a white window";
    EXPECT_TRUE(MatchesGolden("e2e_telescope_view", kWindow, kWindow, view, kTolerance));
    int frames = 0;
    Hold(CTLBIT_RUN, 12, [&] {
        if (GetCameraGlobals().pCamera->fZoom > 0.0f) ++frames;
    });
    EXPECT_EQ(9, frames) << "the narrowest on the tenth frame";
    Hold(CTLBIT_VIEW, 1);
    Hold(0, 2);
    EXPECT_EQ(CAMERA_MODE_MOVE1, Mode());
    EXPECT_EQ(nullptr, GetTelescopeCameraWork().pMask);
    EXPECT_EQ(1.0f, GetCameraGlobals().pCamera->fZoom);
    EXPECT_EQ(1, IsPlayerVisible(*s_pPlayerWork));
}

}  // namespace
