// The meadow's east field on the sample world, headless, steered through the replay device: the
// timer armed on the first entry into the east field counts three times into GVAR27 120 frames
// apart; walking east the hero enters the
// sector EastField (GVAR28, the signboard shown), the plain sphere (GVAR24) and stops at the check
// sphere's solid edge, where the run press examines it (GVAR25); idle in the rest sphere he falls
// asleep (GVAR26); walking north into EastGate the area name's caption shows for 90 frames and
// EventDie on it then sets GVAR29. Golden pictures of the caption and of the script sprites. The
// sphere behind the walk-in starts the stage's camera tour.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "e2e_game.h"
#include "e2e_hero.h"
#include "platform/sdl/gl_test_support.h"
#include "render_camera.h"
#include "task/game/camwork/camera_object.h"
#include "task/game/game_run.h"
#include "task/game/map_script_sprites.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/sub_camera.h"
#include "task/game/sub_pchar.h"
#include "task/gamedata_service.h"
#include "typesafeprocess/p_system/object_protocol.h"

namespace {

constexpr int kWindow = 481;
constexpr int kTolerance = 48;
constexpr float kQuarterTurn = 1.5707963f;
constexpr int GVAR_PLAIN = 24, GVAR_CHECK = 25, GVAR_REST = 26, GVAR_TIMER = 27, GVAR_FIELD = 28, GVAR_NAMEGONE = 29;

class E2eMapTest : public E2eHeroGameTest {
protected:
    static int Gvar(int n) { return GetGameDataRecord().gvar[n]; }
    static Handle Caption() { return gServiceP0.FindSubTask(AREANAME_NAME, false); }
};

TEST_F(E2eMapTest, TheTimerArmedOnTheFirstEntryCountsThreeTimes120FramesApart) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    PutHero({198.0f, 0.0f, 75.0f}, kQuarterTurn);
    EXPECT_EQ(0, Gvar(GVAR_FIELD));
    ASSERT_GT(HoldUntil(CTLBIT_UP, [] { return Gvar(GVAR_FIELD) == 1; }, 30), 0);
    std::vector<int> changes;
    int last = Gvar(GVAR_TIMER);
    for (int frame = 1; frame <= 520; ++frame) {
        ASSERT_EQ(1, App().RunFrames(1));
        if (Gvar(GVAR_TIMER) != last) {
            last = Gvar(GVAR_TIMER);
            changes.push_back(frame);
        }
    }
    EXPECT_EQ(3, Gvar(GVAR_TIMER));
    ASSERT_EQ(3u, changes.size());
    EXPECT_EQ(120, changes[0]) << "the first tick 120 frames after the entry's frame";
    EXPECT_EQ(120, changes[1] - changes[0]);
    EXPECT_EQ(120, changes[2] - changes[1]);
}

TEST_F(E2eMapTest, TheEastFieldsSpheresSectorsAndCaptionCountIntoGvars) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    for (int n : {GVAR_PLAIN, GVAR_CHECK, GVAR_REST, GVAR_FIELD, GVAR_NAMEGONE}) EXPECT_EQ(0, Gvar(n)) << n;

    // East from (205, 70): into the sector (the signboard) and through the plain sphere at x 216.
    PutHero({205.0f, 0.0f, 70.0f}, kQuarterTurn);
    ASSERT_GT(HoldUntil(CTLBIT_UP, [] { return Gvar(GVAR_PLAIN) == 1; }, 120), 0);
    EXPECT_EQ(1, Gvar(GVAR_FIELD));
    const Handle hSign = gServiceP0.FindSubTask("2DSPRSIGN", true);
    EXPECT_EQ(0u, MsgGetScr2DSpr.Send(hSign, Handle())->pSprite->rec.attribute & ATR_HIDE) << "the signboard shows";
    // On to the check sphere at (230, 1, 70), radius 1.5: he stops at its solid edge, his feet
    // inside its trigger.
    HoldUntil(CTLBIT_UP, [] { return false; }, 150);
    const Vector3 stopped = Position();
    std::printf("stopped at the check sphere: (%.3f, %.3f, %.3f)\n", stopped.x, stopped.y, stopped.z);
    const float dx = stopped.x - 230.0f, dy = stopped.y - 1.0f, dz = stopped.z - 70.0f;
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    EXPECT_LT(distance, 1.5f) << "inside the trigger";
    EXPECT_GT(distance, 1.3f) << "outside the solid sphere";
    EXPECT_EQ(1, Gvar(GVAR_PLAIN)) << "once per entry";
    EXPECT_EQ(0, Gvar(GVAR_CHECK)) << "not without the press";
    Hold(0, 5);
    Hold(CTLBIT_B, 1);
    Hold(0, 2);
    EXPECT_EQ(1, Gvar(GVAR_CHECK));

    // Idle in the rest sphere until he settles down.
    PutHero({216.0f, 0.0f, 90.0f}, 0.0f);
    ASSERT_GT(RunUntil([] { return Gvar(GVAR_REST) == 1; }, 700), 0);

    // North into EastGate: the caption for 90 frames, then EventDie.
    PutHero({222.0f, 0.0f, 106.0f}, 0.0f);
    EXPECT_TRUE(Caption().IsNull());
    ASSERT_GT(HoldUntil(CTLBIT_UP, [] { return !Caption().IsNull(); }, 80), 0);
    const Handle hCaption = Caption();
    EXPECT_STREQ("東の門", GetGameRun().szAreaName);
    EXPECT_NE(0u, MsgGetScr2DSpr.Send(hSign, Handle())->pSprite->rec.attribute & ATR_HIDE) << "the signboard hides";
    Hold(0, 10);
    EXPECT_TRUE(MatchesGolden("e2e_map_caption", kWindow, kWindow, Frame(), kTolerance));
    const int shown = 10 + RunUntil([&] { return !PG::EnableTaskHandle(hCaption); }, 120);
    EXPECT_EQ(90, shown) << "frames from the one that made it";
    EXPECT_EQ(0, Gvar(GVAR_NAMEGONE));
    ASSERT_GT(RunUntil([] { return Gvar(GVAR_NAMEGONE) == 1; }, 5), 0);
}

TEST_F(E2eMapTest, TheScriptSpritesStandSpinAndFlowBeforeTheGate) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    PutHero({223.5f, 0.0f, 107.0f}, 0.0f);
    Hold(0, 5);
    EXPECT_TRUE(MatchesGolden("e2e_map_script_sprites", kWindow, kWindow, Frame(), kTolerance));
}

TEST_F(E2eMapTest, TheSphereBehindTheWalkInStartsTheCameraTour) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    const Vector3 start = Position();
    // Turn toward (100, 20) and walk there.
    PutHero(start, std::atan2(100.0f - start.x, 20.0f - start.z));
    Hold(CTLBIT_UP, 1);  // walking first: run pressed while standing would orbit the camera
    const int frames = HoldUntil(CTLBIT_UP | CTLBIT_B, [] { return GetCameraModeMachine().mode == CAMERA_MODE_SCRIPT; }, 400);
    ASSERT_GT(frames, 0) << "the tour started";
    const Vector3 at = Position();
    std::printf("the tour started after %d frames at (%.2f, %.2f, %.2f)\n", frames, at.x, at.y, at.z);
    EXPECT_LT(std::hypot(at.x - 100.0f, at.z - 20.0f), 1.5f);
    ASSERT_GT(RunUntil([] { return GetCameraModeMachine().mode == CAMERA_MODE_LOOKAT; }, 300), 0);
    ASSERT_GT(RunUntil([] { return GetCameraModeMachine().mode == CAMERA_MODE_MOVE1; }, 300), 0) << "given back";
}

}  // namespace
