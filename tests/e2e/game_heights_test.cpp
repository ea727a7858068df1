// The hero off flat ground on the sample world, headless, steered through the replay device with
// his position and action row traced each frame: up the terraces (risers of 0.25 walked, 0.5
// hopped, 1.0 climbed through the hang and the pull-up, the jump down at the end), running off
// the plateau, walking off the tower (a fall that hurts, with little life a death and the
// game-over screen), the ladder onto its wall, the running jump to the ledge beyond the gap, and
// the slide down the hill's bank.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "e2e_game.h"
#include "e2e_hero.h"
#include "task/game/game_run.h"
#include "task/game/objpchar/pchar_climb.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/sub_pchar.h"
#include "task/game/task_gameover.h"
#include "task/gamedata_service.h"
#include "typesafeprocess/p_system/object_protocol.h"

namespace {

constexpr float kNorth = 0.0f, kEast = 1.5707963f, kWest = -1.5707963f;

struct Sample {
    Vector3 p;
    const StateDesc* row;
};

class E2eHeightsTest : public E2eHeroGameTest {
protected:

    // The standing hero moved to (x, z) facing the yaw, the camera cut in behind him: up walks
    // along his facing.
    void StandAt(float x, float z, float yaw) {
        PlayerWork& work = *s_pPlayerWork;
        work.vPos = {x, work.vPos.y, z};
        work.cEntry.SetPosition(x, work.vPos.y, z);
        MsgSetYaw.Send(Hero(), yaw, Handle());
        GetPlayerCameraRequest().RequestBack(true);
        Trace(0, 20);
        ASSERT_EQ(&DescWait, Row());
    }
    // One control word for `frames` frames, or until the row is current; the position and the row
    // after each frame.
    std::vector<Sample> Trace(std::uint32_t word, int frames, const StateDesc* until = nullptr) {
        std::int32_t* entries = GetSystemCore().replayRecord.entries;
        for (int i = 0; i < REPLAY_FRAME_NUM; ++i) entries[i] = i < frames ? static_cast<std::int32_t>(word) : 0;
        gReplayDevice.StartPlayback();
        std::vector<Sample> trace;
        for (int i = 0; i < frames && (trace.empty() || trace.back().row != until); ++i) {
            EXPECT_EQ(1, App().RunFrames(1));
            trace.push_back({Position(), Row()});
        }
        gReplayDevice.Stop();
        return trace;
    }
    // More of the trace.
    static void Append(std::vector<Sample>& trace, const std::vector<Sample>& more) {
        trace.insert(trace.end(), more.begin(), more.end());
    }
    // Walking one frame, then running, for `frames` frames.
    std::vector<Sample> RunFor(int frames, const StateDesc* until = nullptr) {
        std::vector<Sample> trace = Trace(CTLBIT_UP, 1);
        Append(trace, Trace(CTLBIT_UP | CTLBIT_B, frames, until));
        return trace;
    }
    // The index of the first sample in the row at or after `from`; the trace's size when none.
    static std::size_t Find(const std::vector<Sample>& trace, const StateDesc* row, std::size_t from = 0) {
        while (from < trace.size() && trace[from].row != row) ++from;
        return from;
    }
    static void Print(const char* what, const std::vector<Sample>& trace, std::size_t from, std::size_t to) {
        std::printf("%s:", what);
        for (std::size_t i = from; i < to && i < trace.size(); ++i)
            std::printf(" (%.2f %.3f %.2f)", trace[i].p.x, trace[i].p.y, trace[i].p.z);
        std::printf("\n");
    }
};

TEST_F(E2eHeightsTest, UpTheTerracesWalkingHoppingAndClimbingAndJumpingDownAtTheEnd) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    StandAt(117.0f, 100.0f, kEast);
    const std::vector<Sample> trace = Trace(CTLBIT_UP, 900);
    const std::size_t hop = Find(trace, &DescJump2), climb = Find(trace, &DescClimbOnto),
                      hang = Find(trace, &DescLedgeHang), pull = Find(trace, &DescLedgeClimb),
                      down = Find(trace, &DescJump1);
    ASSERT_LT(hop, climb);
    ASSERT_LT(climb, hang);
    ASSERT_LT(hang, pull);
    ASSERT_LT(pull, down);
    ASSERT_LT(down, trace.size());
    // The risers of 0.25 are walked: no row but the walk before the hop.
    for (std::size_t i = 0; i < hop; ++i) {
        EXPECT_EQ(&DescWalk, trace[i].row) << i;
        const float x = trace[i].p.x;
        if (x > 120.2f && x < 139.8f) {
            EXPECT_NEAR(0.25f, trace[i].p.y, 1e-5f) << x;
        } else if (x > 140.2f) {
            EXPECT_NEAR(0.5f, trace[i].p.y, 1e-5f) << x;
        }
    }
    // The riser of 0.5 is hopped: launched at 0.28 less a frame's 0.035.
    EXPECT_GT(trace[hop].p.x, 159.8f);
    EXPECT_NEAR(0.5f, trace[hop].p.y, 1e-5f);
    EXPECT_NEAR(0.5f + 0.245f, trace[hop + 1].p.y, 1e-4f);
    EXPECT_NEAR(0.5f + 0.245f + 0.21f, trace[hop + 2].p.y, 1e-4f);
    Print("the hop", trace, hop - 1, hop + 12);
    for (std::size_t i = hop; i < climb; ++i) {
        if (trace[i].row == &DescWalk) {
            EXPECT_NEAR(1.0f, trace[i].p.y, 1e-5f) << trace[i].p.x;
        }
    }
    // The riser of 1.0 is climbed: he rises, hangs below the ledge and is pulled up onto it.
    EXPECT_NEAR(180.0f, trace[climb].p.x, 0.12f);
    EXPECT_GT(trace[hang].p.y, 1.0f);
    EXPECT_LT(trace[hang].p.y, 2.0f);
    EXPECT_NEAR(2.0f, s_cClimbArc.vLedge.y, 1e-6f);
    const std::size_t onTop = Find(trace, &DescWait, pull);
    ASSERT_LT(onTop, down);
    EXPECT_NEAR(2.0f, trace[onTop].p.y, 1e-5f);
    EXPECT_GT(trace[onTop].p.x, 180.0f);
    Print("the climb", trace, climb, pull + 2);
    for (std::size_t i = pull; i < down; ++i) {
        if (trace[i].row == &DescWalk) {
            EXPECT_NEAR(2.0f, trace[i].p.y, 1e-5f) << trace[i].p.x;
        }
    }
    // The drop of 2 at the end: a jump down, no fall.
    EXPECT_GT(trace[down].p.x, 199.8f);
    const Sample& last = trace.back();
    EXPECT_EQ(trace.end(), std::find_if(trace.begin(), trace.end(), [](const Sample& s) { return s.row == &DescFall; }));
    EXPECT_GT(last.p.x, 200.0f);
    EXPECT_EQ(0.0f, last.p.y);
    std::printf("terraces: hop at x %.2f, climb at x %.2f, hang at y %.3f, jump down at x %.2f, end (%.2f %.2f %.2f)\n",
                trace[hop].p.x, trace[climb].p.x, trace[hang].p.y, trace[down].p.x, last.p.x, last.p.y, last.p.z);

    // Running off the plateau's north side, 8 above the grass: a jump that lands, no hurt.
    StandAt(210.0f, 55.0f, kNorth);
    ASSERT_NEAR(8.0f, Position().y, 1e-5f);
    const int life = Life();
    const std::vector<Sample> run = RunFor(150);
    const std::size_t leap = Find(run, &DescJump3);
    ASSERT_LT(leap, run.size());
    const std::size_t landed = Find(run, &DescRun, leap);
    ASSERT_LT(landed, run.size());
    EXPECT_LE(landed - leap, 35u) << "landed within the jump";
    EXPECT_EQ(run.end(), std::find_if(run.begin(), run.end(), [](const Sample& s) { return s.row == &DescFall; }));
    EXPECT_EQ(0.0f, run[landed].p.y);
    EXPECT_EQ(life, Life());
    std::printf("off the plateau: leap at z %.2f, landed after %zu frames at z %.2f\n", run[leap].p.z, landed - leap,
                run[landed].p.z);
}

class E2eTowerTest : public E2eHeightsTest {
protected:
    // Up the tower's ramp and across its top, walking west off its far side; the trace from the
    // walk onto the top to the landing and 20 frames more.
    std::vector<Sample> WalkOffTheTower() {
        StandAt(38.0f, 12.0f, kWest);
        std::vector<Sample> trace = Trace(CTLBIT_UP, 400, &DescJump1);
        EXPECT_NEAR(16.0f, trace[200].p.y, 1e-4f) << "on the top";
        Append(trace, Trace(0, 120));
        return trace;
    }
};

TEST_F(E2eTowerTest, WalkingOffTheTowerFliesThirtyFiveFramesThenFallsAndTumblesSixLivesPoorer) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    GameData& data = GetGameDataRecord();
    data.status.lifeMax = 16;
    data.status.life = 16;
    const std::vector<Sample> trace = WalkOffTheTower();
    const std::size_t jump = Find(trace, &DescJump1), fall = Find(trace, &DescFall, jump),
                      tumble = Find(trace, &DescTumble, fall);
    ASSERT_LT(tumble, trace.size());
    EXPECT_NEAR(10.0f, trace[jump].p.x, 0.12f);
    EXPECT_EQ(36u, fall - jump) << "35 frames of flight, the 36th turns it into a fall";
    float fastest = 0.0f;
    for (std::size_t i = jump + 1; i <= tumble; ++i) fastest = std::min(fastest, trace[i].p.y - trace[i - 1].p.y);
    EXPECT_NEAR(-0.56f, fastest, 1e-4f);
    EXPECT_EQ(0.0f, trace[tumble].p.y);
    EXPECT_EQ(10, Life()) << "the landing cost 6";
    EXPECT_EQ(&DescWait, Row()) << "up again after the tumble";
    std::printf("tower: off at x %.2f, fall from y %.2f, down after %zu frames at (%.2f, %.2f)\n", trace[jump].p.x,
                trace[fall].p.y, tumble - jump, trace[tumble].p.x, trace[tumble].p.z);
}

TEST_F(E2eTowerTest, WithSixLivesTheFallOffTheTowerKillsAndTheGameOverScreenAsks) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(6, Life());
    const std::vector<Sample> trace = WalkOffTheTower();
    ASSERT_LT(Find(trace, &DescFall), trace.size());
    EXPECT_EQ(0, Life());
    EXPECT_LT(Find(trace, &DescDeath), trace.size());
    ASSERT_GT(RunUntil([] { return IsGameOverOpen() != 0; }, 300), 0);
}

TEST_F(E2eHeightsTest, TheLadderTheLedgeBeyondTheGapAndTheSlideDownTheBank) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    // Up the ladder: 0.05 a frame, out of its sector's top with a leap onto the wall.
    StandAt(65.0f, 27.0f, kNorth);
    std::vector<Sample> trace = Trace(CTLBIT_UP, 200, &DescJump3);
    Append(trace, Trace(0, 40));
    const std::size_t ladder = Find(trace, &DescLadder), off = Find(trace, &DescJump3, ladder);
    ASSERT_LT(off, trace.size());
    for (std::size_t i = ladder + 1; i < off; ++i) EXPECT_NEAR(0.05f, trace[i].p.y - trace[i - 1].p.y, 1e-4f) << i;
    EXPECT_GT(trace[off - 1].p.y, 4.25f);
    EXPECT_EQ(4.0f, trace.back().p.y) << "on the wall";
    EXPECT_GT(trace.back().p.z, 30.0f);
    std::printf("ladder: on at z %.2f, %zu frames up, on the wall at (%.2f %.2f %.2f)\n", trace[ladder].p.z,
                off - ladder, trace.back().p.x, trace.back().p.y, trace.back().p.z);

    // Running up the runway and off its end: the jump meets the block, he hangs below its top
    // and up pulls him onto it.
    StandAt(47.0f, 7.0f, kNorth);
    trace = RunFor(250, &DescLedgeHang);
    const std::size_t leap = Find(trace, &DescJump3), hang = Find(trace, &DescLedgeHang, leap);
    ASSERT_LT(hang, trace.size());
    EXPECT_NEAR(2.0f, trace[leap - 1].p.y, 1e-5f);
    EXPECT_LT(trace[hang].p.z, 32.0f);
    EXPECT_GE(2.8f - trace[hang].p.y, 0.7f);
    EXPECT_LT(2.8f - trace[hang].p.y, 1.0f);
    trace = Trace(0, 30);
    EXPECT_EQ(&DescLedgeHang, Row());
    trace = Trace(CTLBIT_UP, 25);
    EXPECT_LT(Find(trace, &DescWait), trace.size());
    EXPECT_NEAR(2.8f, Position().y, 1e-5f);
    EXPECT_GT(Position().z, 32.0f);

    // Walking east off the plateau onto its bank: a hop onto the slope, then the slide down it at
    // 0.16 a frame along the ground to the grass.
    StandAt(228.0f, 40.0f, kEast);
    trace = Trace(CTLBIT_UP, 60, &DescJump2);
    Append(trace, Trace(0, 80));
    const std::size_t hop = Find(trace, &DescJump2), slide = Find(trace, &DescSlipDown, hop),
                      end = Find(trace, &DescWait, slide);
    ASSERT_LT(end, trace.size());
    for (std::size_t i = slide + 2; i < end; ++i) {  // the first starts from the probed point
        EXPECT_NEAR(0.16f, trace[i].p.x - trace[i - 1].p.x, 1e-4f) << i;
        EXPECT_NEAR(8.0f - 1.6f * (trace[i].p.x - 230.0f), trace[i].p.y, 1e-3f) << i;
    }
    EXPECT_GT(Position().x, 235.0f);
    EXPECT_EQ(0.0f, Position().y);
    std::printf("bank: hop at x %.2f, slide from (%.2f %.2f) to (%.2f %.2f) in %zu frames\n", trace[hop].p.x,
                trace[slide].p.x, trace[slide].p.y, trace[end].p.x, trace[end].p.y, end - slide);
}

}  // namespace
