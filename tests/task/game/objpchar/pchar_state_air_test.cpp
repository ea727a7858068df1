// The hero off flat ground, with the sample world's motions: the jumps the table picks at a step or
// a drop, a jump of 36 frames becoming a fall that hurts, a ledge caught after a running jump and
// pulled up onto, a jump against a wall falling straight, the climb onto a step (and one whose
// ledge stays out of reach), the ladder and the slides down slope ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fieldsystem/fieldservice.h"
#include "pchar_fixture.h"
#include "support/generated_world.h"
#include "system/sound/played_sounds.h"
#include "task/game/objpchar/pchar_behaviour.h"
#include "task/game/objpchar/pchar_climb.h"
#include "task/game/objpchar/pchar_damage.h"
#include "task/game/objpchar/pchar_equipment.h"
#include "task/gamedata_record.h"

namespace {

constexpr int SOUND_JUMP = 35, SOUND_LEDGE = 17, SOUND_SPLASH = 3;

// Lanes along +z, each 10 wide in x; the hero starts in the middle of one and goes north.
TestGround Lanes() {
    TestGround g;
    g.Floor(10, 30, 20, 40, 0.5f)                                   // a hop of 0.5
        .Floor(20, 30, 30, 40, 0.4f)                                // a hop of 0.4
        .Floor(30, 0, 40, 30, 20.0f)                                // a tower to walk off
        .Floor(40, 0, 50, 30, 2.0f).Floor(40, 32, 50, 36, 2.8f)     // runway, gap, a ledge 0.8 up
        .Floor(50, 0, 60, 30, 2.0f).Floor(50, 32, 60, 36, 6.0f)     // runway, gap, a high wall
        .Floor(60, 30, 70, 40, 2.0f)                                // a step of 2 to climb
        .Floor(70, 30, 80, 34, 4.0f)                                // the ladder's wall
        .Floor(80, 0, 90, 30, 5.0f).RampZ(80, 30, 90, 32.5f, 5.0f, 0.0f)  // a bank of slope ground
        .Floor(90, 30, 100, 40, 0.0f, {FIELDATR_SLOPE});            // level ground marked as slope
    return g;
}

class AirTest : public GeneratedWorldTest<PlayerTest> {
protected:
    void SetUp() override {
        GeneratedWorldTest<PlayerTest>::SetUp();
        if (HasFatalFailure()) return;
        CopyWorldFolder("chr", folder.path());
        StartOn(Lanes());
        GetGameRun().SetWaterLevel(-5);
        ASSERT_EQ(1, Run("@GAME SECTOR 73 -1 29.8 77 4.3 30.5 LADDER"));
        ASSERT_EQ(1, Run("@GAME SPACE LADDER ATR"));
    }
    void TearDown() override {
        Hold({CTLID_UP, CTLID_DOWN, CTLID_B}, false);
        PlayerTest::TearDown();
    }
    // Frames until the row is current (at most `limit`); the frames run, -1 when it never was.
    int FramesUntil(const StateDesc* row, int limit) {
        for (int n = 1; n <= limit; ++n) {
            Frames(1);
            if (Row() == row) return n;
        }
        return -1;
    }
    // Frames while the row stays current, with the position after each.
    std::vector<Vector3> TraceWhile(const StateDesc* row, int limit) {
        std::vector<Vector3> trace;
        while (Row() == row && static_cast<int>(trace.size()) < limit) {
            Frames(1);
            trace.push_back(Position());
        }
        return trace;
    }
    // Walking (or running) north from (x, z) until the row is current.
    void GoNorthInto(float x, float z, const StateDesc* row, bool run, int limit = 120) {
        if (IsPlayerAlive()) {  // one hero a map: the placed one is moved and turned north
            ASSERT_GT(FramesUntil(&DescWait, 120), 0);
            Work().vPos = {x, Work().vPos.y, z};
            Work().cEntry.SetPosition(x, Work().vPos.y, z);
            Work().vDir = {0.0f, 0.0f, 1.0f};
            Work().fYaw = 0.0f;
            Frames(1);
        } else {
            PlaceStanding(x, z);
        }
        Hold({CTLID_UP});
        Frames(1);
        if (run) Hold({CTLID_B});
        ASSERT_GT(FramesUntil(row, limit), 0) << "never reached the row from x " << x;
    }
    static int Life() { return Data().status.life; }
};

// Each jump row's parameter: how fast it rises, how far it carries a frame, whether it calls out.
TEST_F(AirTest, EachJumpRowsParameterSetsItsRiseAndCarry) {
    struct Case {
        const StateDesc* row;
        float step;  // ground height minus probe height ahead
        float up, forward;
        bool callsOut;
    };
    const Case cases[] = {
        {&DescJump1, 0.5f, 0.14f, 0.04f, false},  {&DescJump2, 0.49f, 0.21f, 0.02f, false},
        {&DescJump2, 0.5f, 0.28f, 0.02f, false},  {&DescJump2, -3.0f, 0.21f, 0.02f, false},
        {&DescJump3, 0.0f, 0.28f, 0.16f, true},   {&DescJump4, 0.0f, 0.21f, 0.12f, true},
        {&DescJump5, 0.0f, 0.07f, -0.02f, true},  {&DescJump6, 0.0f, 0.28f, 0.16f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(&PlayerStateJump, c.row->process);
        auto* jump = static_cast<JumpBehaviour*>(c.row->parameter);
        MoveProcResult chk;
        chk.vProbe.y = 1.0f;
        chk.cFDat_.fHeight = 1.0f + c.step;
        PlayedSounds sounds;
        jump->Begin(chk);
        EXPECT_FLOAT_EQ(c.up, jump->fUpSpeed) << c.step;
        EXPECT_FLOAT_EQ(c.forward, jump->GetForwardSpeed());
        EXPECT_EQ(c.callsOut ? 1 : 0, std::count(sounds.slots.begin(), sounds.slots.end(), SOUND_JUMP));
    }
}

// The rows the walk and the run pick, and the flight that follows: the speed drops by 0.035 a
// frame from the parameter's start until the landing.
TEST_F(AirTest, TheWalkHopsAndDropsAndTheRunLeapsWithTheirRowsSpeeds) {
    struct Case {
        float x, z;
        bool run;
        const StateDesc* row;
        float up, landing;
    };
    const Case cases[] = {
        {15, 29.5f, false, &DescJump2, 0.28f, 0.5f},  // a hop of 0.5
        {25, 29.5f, false, &DescJump2, 0.21f, 0.4f},  // below 0.5
        {45, 28.5f, false, &DescJump1, 0.14f, 0.0f},  // a drop of 2
        {55, 28.0f, true, &DescJump3, 0.28f, 0.0f},   // running off it, down the wall beyond
    };
    for (const Case& c : cases) {
        GoNorthInto(c.x, c.z, c.row, c.run);
        float y = Position().y, speed = c.up;
        const std::vector<Vector3> trace = TraceWhile(c.row, 60);
        ASSERT_GE(trace.size(), 5u);
        for (std::size_t i = 0; i + 1 < trace.size(); ++i) {  // the last frame lands
            speed -= 0.035f;
            EXPECT_NEAR(speed, trace[i].y - y, 1e-4f) << c.x << " frame " << i;
            y = trace[i].y;
        }
        EXPECT_FLOAT_EQ(c.landing, trace.back().y) << c.x;
        Hold({CTLID_UP, CTLID_B}, false);
        Frames(3);
    }
}

// Down in shallow or wading water the landing splashes (a ring and puffs with the splash sound);
// on dry ground it raises dust without a sound.
TEST_F(AirTest, ALandingSplashesOnlyInShallowOrWadingWater) {
    struct Case {
        float level;
        int depth;
    };
    for (const Case c : {Case{-5.0f, WATER_ABOVE}, Case{0.1f, WATER_SURFACE}, Case{0.35f, WATER_WADE}}) {
        GetGameRun().SetWaterLevel(c.level);
        GoNorthInto(45, 28.5f, &DescJump1, false);
        Hold({CTLID_UP}, false);
        PlayedSounds sounds;
        TraceWhile(&DescJump1, 60);
        EXPECT_EQ(0.0f, Position().y);
        EXPECT_EQ(c.depth, s_cMoveProcResult.nDepthClass) << c.level;
        EXPECT_EQ(c.depth == WATER_ABOVE ? 0 : 1, std::count(sounds.slots.begin(), sounds.slots.end(), SOUND_SPLASH))
            << c.level;
        Frames(3);
    }
}

// The jump's and the back flip's water landing: a ring and four puffs on the water, four more when
// wading, and the splash sound; on land nothing (the caller raises its dust).
TEST_F(AirTest, AWaterLandingRingsTheWaterWithFourPuffsAndFourMoreWhenWading) {
    PlaceStanding(45, 5);
    GetGameRun().SetWaterLevel(2.1f);
    const struct {
        int depth;
        bool splashed;
        int sprites;
    } cases[] = {{WATER_ABOVE, false, 0}, {WATER_SURFACE, true, 1 + 4}, {WATER_WADE, true, 1 + 8}};
    for (const auto& c : cases) {
        const int free = PG::GetSpriteFreeCount();
        PlayedSounds sounds;
        EXPECT_EQ(c.splashed, WaterLandingEffects(c.depth, Work(), GetGameRun())) << c.depth;
        EXPECT_EQ(c.sprites, free - PG::GetSpriteFreeCount()) << c.depth;
        EXPECT_EQ(c.splashed ? 1 : 0, std::count(sounds.slots.begin(), sounds.slots.end(), SOUND_SPLASH)) << c.depth;
    }
}

TEST_F(AirTest, AJumpOfThirtySixFramesBecomesAFallThatHurtsAndTumbles) {
    Data().status.lifeMax = 16;
    Data().status.life = 16;
    GoNorthInto(35, 29.5f, &DescJump1, false);
    Hold({CTLID_UP}, false);
    const float top = Position().y;
    std::vector<Vector3> trace = TraceWhile(&DescJump1, 60);
    EXPECT_EQ(36u, trace.size()) << "35 frames of flight, then the fall";
    EXPECT_EQ(&DescFall, Row());
    const std::vector<Vector3> fall = TraceWhile(&DescFall, 60);
    trace.insert(trace.end(), fall.begin(), fall.end());
    float y = top, fastest = 0.0f;
    for (const Vector3& p : trace) {
        EXPECT_GE(p.y - y, -0.56f - 1e-4f) << "never faster than 0.56 a frame";
        fastest = std::min(fastest, p.y - y);
        y = p.y;
    }
    EXPECT_NEAR(-0.56f, fastest, 1e-4f);
    EXPECT_EQ(0.0f, Position().y);
    EXPECT_EQ(&DescTumble, Row());
    EXPECT_EQ(10, Life()) << "the landing costs 6";
}

// A running jump off the runway meets the block: straight down along its face until its top is 0.7
// to 1.0 above the feet, then he hangs there; up pulls him onto the ledge.
TEST_F(AirTest, ARunningJumpCatchesTheLedgeWithinReachAndPullsUpOntoIt) {
    PlayedSounds sounds;
    GoNorthInto(45, 28.0f, &DescJump3, true);
    Hold({CTLID_UP, CTLID_B}, false);
    const std::vector<Vector3> trace = TraceWhile(&DescJump3, 60);
    ASSERT_EQ(&DescLedgeHang, Row());
    const Vector3 hang = Position();
    EXPECT_LT(hang.z, 32.0f);
    EXPECT_GE(2.8f - hang.y, 0.7f);
    EXPECT_LT(2.8f - hang.y, 1.0f);
    EXPECT_NEAR(2.8f, s_cClimbArc.vLedge.y, 1e-6f);
    EXPECT_GT(s_cClimbArc.vLedge.z, 32.0f);
    EXPECT_EQ(1, std::count(sounds.slots.begin(), sounds.slots.end(), SOUND_LEDGE));
    Frames(30);
    EXPECT_EQ(hang.y, Position().y) << "hanging still";
    Hold({CTLID_UP});
    ASSERT_GT(FramesUntil(&DescWait, 40), 0);
    EXPECT_FLOAT_EQ(2.8f, Position().y);
    EXPECT_EQ(s_cClimbArc.vLedge.z, Position().z);
}

TEST_F(AirTest, AJumpAgainstAWallOutOfReachFallsStraightDownItsFace) {
    GoNorthInto(55, 28.0f, &DescJump3, true);
    const std::vector<Vector3> trace = TraceWhile(&DescJump3, 60);
    ASSERT_GE(trace.size(), 15u);
    EXPECT_EQ(&DescRun, Row()) << "landed";
    EXPECT_EQ(0.0f, trace.back().y);
    EXPECT_LT(trace.back().z, 32.0f);
    // From the first frame the wall stopped him on, only the height changes.
    std::size_t stopped = 1;
    while (stopped < trace.size() && trace[stopped].z != trace[stopped - 1].z) ++stopped;
    ASSERT_LT(stopped, trace.size() - 3);
    for (std::size_t i = stopped; i < trace.size(); ++i) {
        EXPECT_EQ(trace[stopped].z, trace[i].z) << i;
        EXPECT_EQ(trace[stopped].x, trace[i].x) << i;
        EXPECT_LT(trace[i].y, trace[i - 1].y) << i;
    }
}

TEST_F(AirTest, AStepOfTwoIsClimbedThroughTheHangAndThePullUp) {
    GoNorthInto(65, 29.5f, &DescClimbOnto, false);
    EXPECT_FLOAT_EQ(2.0f, s_cClimbArc.vLedge.y);
    ASSERT_GT(FramesUntil(&DescLedgeHang, 40), 0);
    EXPECT_GT(Position().y + GetPlayerSize().fReach, 2.0f);
    EXPECT_LT(Position().y, 2.0f);
    ASSERT_GT(FramesUntil(&DescWait, 40), 0) << "up still held: pulled up";
    EXPECT_FLOAT_EQ(2.0f, Position().y);
    EXPECT_GT(Position().z, 30.0f);
}

TEST_F(AirTest, AClimbWhoseLedgeStaysOutOfReachEndsAtItsStartHeight) {
    GoNorthInto(65, 29.5f, &DescClimbOnto, false);
    Hold({CTLID_UP}, false);
    s_cClimbArc.vLedge.y = 10.0f;
    const Vector3 start = s_cClimbArc.vStart;
    float highest = 0.0f;
    const std::vector<Vector3> trace = TraceWhile(&DescClimbOnto, 80);
    for (const Vector3& p : trace) {
        EXPECT_GE(p.y, start.y);
        highest = std::max(highest, p.y);
    }
    EXPECT_NEAR(1.675f, highest, 1e-3f) << "the arc's top";
    EXPECT_EQ(&DescWait, Row());
    EXPECT_EQ(start.y, s_cMoveProcResult.vPos.y);
    Frames(1);
    EXPECT_EQ(0.0f, Position().y) << "standing on the ground he started from";
    EXPECT_EQ(start.z, Position().z);
}

TEST_F(AirTest, TheLadderClimbsUpAndDownAndLeapsOffOntoTheWallAtItsTop) {
    GoNorthInto(75, 28.5f, &DescLadder, false);
    Hold({CTLID_UP}, false);
    struct Step {
        std::initializer_list<int> held;
        float dy;
    };
    for (const Step& s : {Step{{CTLID_UP}, 0.05f}, Step{{CTLID_UP, CTLID_DOWN}, 0.025f}, Step{{CTLID_DOWN}, -0.025f}}) {
        Hold(s.held);
        for (int i = 0; i < 4; ++i) {
            const float y = Position().y;
            Frames(1);
            EXPECT_NEAR(s.dy, Position().y - y, 1e-5f);
        }
        Hold(s.held, false);
    }
    Hold({CTLID_DOWN});
    Frames(30);
    EXPECT_EQ(0.0f, Position().y) << "down stops at the ground";
    EXPECT_EQ(&DescLadder, Row());
    Hold({CTLID_DOWN}, false);
    Hold({CTLID_UP});
    const int climbed = FramesUntil(&DescJump3, 120);
    EXPECT_NEAR(87, climbed, 1) << "0.05 a frame past the sector's top at 4.3";
    Hold({CTLID_UP}, false);
    ASSERT_GT(FramesUntil(&DescRun, 60), 0);
    EXPECT_FLOAT_EQ(4.0f, Position().y) << "landed on the wall";
    EXPECT_GT(Position().z, 30.0f);
}

TEST_F(AirTest, SlopeGroundSlidesHimDownhillUntilLevelGroundAhead) {
    ASSERT_EQ(1, Place("85 0 30.5 0 BIT(0)"));
    ASSERT_GT(FramesUntil(&DescSlipDown, 10), 0) << "standing on it";
    const std::vector<Vector3> trace = TraceWhile(&DescSlipDown, 60);
    ASSERT_GE(trace.size(), 10u);
    for (std::size_t i = 1; i + 1 < trace.size(); ++i) {
        EXPECT_NEAR(0.16f, trace[i].z - trace[i - 1].z, 1e-4f) << i;
        EXPECT_NEAR(5.0f - 2.0f * (trace[i].z - 30.0f), trace[i].y, 1e-3f) << i;
    }
    EXPECT_EQ(&DescWait, Row());
    EXPECT_GT(Position().z, 32.5f);
}

// Level ground marked as slope gives no downhill direction: he slides on along his facing instead
// of standing in place for ever.
TEST_F(AirTest, ASlideWithNoDownhillDirectionKeepsTheFacingAndEnds) {
    ASSERT_EQ(1, Place("95 0 38 0 BIT(0)"));
    ASSERT_GT(FramesUntil(&DescSlipDown, 10), 0) << "standing on it";
    const float z = Position().z;
    const std::vector<Vector3> trace = TraceWhile(&DescSlipDown, 60);
    EXPECT_EQ(&DescWait, Row());
    EXPECT_GT(Position().z, 40.0f);
    EXPECT_LT(trace.size(), 20u);
    EXPECT_NEAR(0.16f, trace[1].z - trace[0].z, 1e-4f);
    EXPECT_GT(trace[0].z, z);
}

}  // namespace

// The ledge test of the jump rows, on the probe the jump left.
TEST(LedgeGrab, CatchesLevelGroundFromPointSevenAboveTheProbeToTheReach) {
    struct Case {
        int bOk;
        float above;  // ground height minus probe height
        bool slope;
        bool caught;
    };
    const Case cases[] = {{0, 0.69f, false, false}, {0, 0.7f, false, true}, {0, 0.99f, false, true},
                          {0, 1.0f, false, false},  {0, 0.8f, true, false}, {1, 0.8f, false, false}};
    PlayerSize::SetNormal();
    for (const Case& c : cases) {
        MoveProcResult& chk = s_cMoveProcResult.chk;
        chk.Clear();
        chk.bOk = c.bOk;
        chk.vProbe = {3.0f, 1.0f, 4.0f};
        chk.cFDat_ = FieldData{};
        chk.cFDat_.fHeight = 1.0f + c.above;
        if (c.slope) chk.cFDat_.attributes.Set(FIELDATR_SLOPE);
        chk.nStepClass = ClassifyStep(chk.cFDat_.fHeight, chk.vProbe.y);
        s_cClimbArc.vLedge = {};
        EXPECT_EQ(c.caught ? 1 : 0, IsEvent_LedgeGrab()) << c.above;
        if (c.caught) {
            EXPECT_EQ(3.0f, s_cClimbArc.vLedge.x);
            EXPECT_EQ(chk.cFDat_.fHeight, s_cClimbArc.vLedge.y);
            EXPECT_EQ(4.0f, s_cClimbArc.vLedge.z);
        }
    }
    s_cMoveProcResult.chk.Clear();
}
