// The hero's acrobatics on the sample world's flat ground (x 140-175, z 125-158), headless, steered
// through the replay device with his position traced: a front flip from running (run + view),
// back flips chained while run is held (view pressed), and side flips around a lock-on target.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "e2e_game.h"
#include "e2e_hero.h"
#include "orvcore_direction.h"
#include "support/lockon_candidate.h"
#include "task/game/game_run.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/sub_camera.h"
#include "task/game/sub_pchar.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

constexpr std::uint32_t kUp = CTLBIT_UP, kRight = CTLBIT_RIGHT, kRun = CTLBIT_B;
constexpr std::uint32_t kView = ControlBit(CTLID_RS);

class E2eFlipTest : public E2eHeroGameTest {
protected:
    struct Sample {
        Vector3 p;
        const StateDesc* row;
    };
    std::vector<Sample> Trace(std::uint32_t word, int frames) {
        std::vector<Sample> trace;
        Hold(word, frames, [&] { trace.push_back({Position(), Row()}); });
        return trace;
    }
    // The game reached; the hero standing on the flat ground at (150, 0, z) facing north with the
    // camera behind him.
    void ReachFlatGround(float z) {
        ReachStandingHero();
        if (HasFatalFailure()) return;
        PutHero({150.0f, 0.0f, z}, 0.0f);
        ASSERT_EQ(&DescWait, Row());
    }
};

TEST_F(E2eFlipTest, AFrontFlipFromRunningCarriesHimOnAndLandsBackInTheRun) {
    ReachFlatGround(128.0f);
    ASSERT_FALSE(HasFatalFailure());
    Hold(kUp, 1);  // walking first: run pressed while standing takes the camera instead
    Hold(kUp | kRun, 10);
    ASSERT_EQ(&DescRun, Row());
    Hold(kUp | kRun | kView, 1);
    ASSERT_EQ(&DescFrontFlip1, Row());
    const Vector3 start = Position();
    const std::vector<Sample> trace = Trace(kUp | kRun, 25);
    Vector3 before = start;
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(&DescFrontFlip1, trace[i].row) << i;
        // The somersault, a frame turning into the landing half, then the landing half.
        EXPECT_NEAR(i == 7 ? 0.0f : 0.16f, trace[i].p.z - before.z, 1e-4f) << i;
        EXPECT_EQ(150.0f, trace[i].p.x);
        EXPECT_EQ(0.0f, trace[i].p.y);
        before = trace[i].p;
    }
    EXPECT_EQ(&DescRun, trace[20].row) << "landed, running on";
    std::printf("front flip: from z %.3f to %.3f in 21 frames\n", start.z, trace[20].p.z);
}

TEST_F(E2eFlipTest, WithRunHeldBackFlipsChainCarryingHimBackwards) {
    ReachFlatGround(156.0f);
    ASSERT_FALSE(HasFatalFailure());
    Hold(kRun, 2);  // the camera turns with left and right meanwhile; nothing else held
    Hold(kRun | kView, 1);
    ASSERT_EQ(&DescBackFlip1, Row());
    const Vector3 start = Position();
    const std::vector<Sample> trace = Trace(kRun, 70);
    Vector3 before = start;
    for (std::size_t i = 0; i < trace.size(); ++i) {
        ASSERT_EQ(&DescBackFlip1, trace[i].row) << i;
        // Still until frame 20 of the motion, then 0.16 a frame backwards, flip after flip.
        EXPECT_NEAR(i < 4 ? 0.0f : -0.16f, trace[i].p.z - before.z, 1e-4f) << i;
        EXPECT_EQ(0.0f, trace[i].p.y);
        before = trace[i].p;
    }
    EXPECT_EQ(0.0f, s_pPlayerWork->fYaw) << "facing forward all along";
    // Let go: the last flip lands and he stands.
    const std::vector<Sample> end = Trace(0, 20);
    EXPECT_EQ(&DescWait, end.back().row);
    std::printf("back flips: from z %.3f to %.3f\n", start.z, end.back().p.z);
}

TEST_F(E2eFlipTest, SideFlipsCircleALockOnTarget) {
    ReachFlatGround(140.0f);
    ASSERT_FALSE(HasFatalFailure());
    static LockOnCandidate target;
    target.Place({150.0f, 0.0f, 143.0f});
    Hold(0, 2);
    Hold(ControlBit(CTLID_LS), 1);
    Hold(0, 2);
    ASSERT_EQ(target.hTask, GetLockOnTarget());
    ASSERT_EQ(&DescLockOn, Row());
    Hold(kRight | kRun, 1);
    ASSERT_EQ(&DescSideFlipRight, Row());
    Vector3 before = Position();
    const std::vector<Sample> trace = Trace(kRight | kRun, 60);
    for (std::size_t i = 0; i < trace.size(); ++i) {
        ASSERT_EQ(&DescSideFlipRight, trace[i].row) << i;
        const Vector3 p = trace[i].p;
        EXPECT_NEAR(0.16f, std::hypot(p.x - before.x, p.z - before.z), 1e-4f) << i;
        EXPECT_NEAR(3.0f, std::hypot(p.x - 150.0f, p.z - 143.0f), 0.5f) << "round the target " << i;
        before = p;
    }
    EXPECT_NEAR(YawOfDirection(DirectionXZ(before, target.pos)), s_pPlayerWork->fYaw, 0.06f) << "facing it";
    // Let go: the flip finishes and he is back beside the target.
    const std::vector<Sample> end = Trace(0, 50);
    EXPECT_EQ(&DescLockOn, end.back().row);
    std::printf("side flips: round (150, 143) to (%.3f, %.3f)\n", end.back().p.x, end.back().p.z);
    target.Remove();
}

}  // namespace
