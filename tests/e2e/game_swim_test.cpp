// The hero in the sample world's pool, headless, steered through the replay device with his
// position traced: in from the shallows, swimming at 0.08 and (run/hold) 0.12, out over the rim
// onto the grass, surfacing after a drop into the deep water, and the camera swung behind him
// while he treads water.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <vector>

#include "e2e_game.h"
#include "e2e_hero.h"
#include "render_camera.h"
#include "task/game/game_run.h"
#include "task/game/objpchar/pchar_frame.h"
#include "task/game/objpchar/pchar_swim.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/sub_pchar.h"
#include "typesafeprocess/p_system/object_protocol.h"

namespace {

constexpr float kLevel = -0.1f;             // the stage's water level
constexpr std::uint32_t kUp = CTLBIT_UP, kRun = CTLBIT_B;

class E2eSwimTest : public E2eHeroGameTest {
protected:
    static bool InWater() { return Row() == &DescSwimEnter || Row() == &DescSwimWait || Row() == &DescSwim; }
    // Frames of one held word, the position traced after each.
    std::vector<Vector3> Trace(std::uint32_t word, int frames) {
        std::vector<Vector3> trace;
        Hold(word, frames, [&] { trace.push_back(Position()); });
        return trace;
    }
    // The game reached and the hero standing after his walk-in.
    void ReachStandingHero() {
        E2eHeroGameTest::ReachStandingHero();
        if (HasFatalFailure()) return;
        ASSERT_EQ(kLevel, GetGameRun().GetWaterLevel());
    }
};

TEST_F(E2eSwimTest, InFromTheShallowsSwimmingSlowAndFastAndOutOverTheRim) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    // On the wading floor of the shallows, facing the pool to the north.
    s_pPlayerWork->vPos = {205.0f, -0.5f, 167.0f};
    Face(0.0f);
    ASSERT_EQ(&DescWait, Row());
    EXPECT_EQ(-0.5f, Position().y);

    // In: walking north until he floats, through whichever rows lead there.
    std::set<const StateDesc*> rows;
    std::vector<Vector3> in;
    Hold(kUp, 100, [&] {
        rows.insert(Row());
        in.push_back(Position());
    });
    ASSERT_TRUE(InWater()) << "not swimming";
    if (rows.count(&DescWaterEntry) != 0) {
        // Stepped in: ten steps of 0.11 with the feet 0.7 under the level.
        int steps = 0;
        for (std::size_t i = 1; i < in.size(); ++i)
            if (in[i].y < kLevel - 0.69f && in[i].y > kLevel - 0.71f && in[i].z > in[i - 1].z) ++steps;
        EXPECT_EQ(10, steps);
    }
    EXPECT_NEAR(kLevel, Position().y, 1e-6f);
    EXPECT_GT(Position().z, 170.0f);
    std::printf("in the pool at (%.3f, %.3f, %.3f)\n", Position().x, Position().y, Position().z);

    // Swimming north: 0.08 a frame, 0.12 with run/hold.
    std::vector<Vector3> trace = Trace(kUp, 30);
    for (std::size_t i = trace.size() - 10; i < trace.size(); ++i) {
        EXPECT_NEAR(SWIM_SLOW_SPEED, trace[i].z - trace[i - 1].z, 1e-4f) << i;
        EXPECT_NEAR(kLevel, trace[i].y, 1e-6f);
    }
    trace = Trace(kUp | kRun, 30);
    for (std::size_t i = 1; i < trace.size(); ++i) EXPECT_NEAR(SWIM_FAST_SPEED, trace[i].z - trace[i - 1].z, 1e-4f) << i;
    std::printf("swimming %.4f, fast %.4f a frame\n", SWIM_SLOW_SPEED, trace[5].z - trace[4].z);

    // On north to the rim at z 220: the grass 0.1 above the water is a bank to climb (or a shore to
    // step out onto); either way he stands on the grass beyond it.
    Hold(0, 30);  // the glide ends
    ASSERT_TRUE(InWater());
    rows.clear();
    const int frames = HoldUntil(kUp, [&] {
        rows.insert(Row());
        return Row() == &DescWait;
    }, 500);
    ASSERT_GT(frames, 0);
    const Vector3 out = Position();
    EXPECT_EQ(&DescWait, Row());
    EXPECT_TRUE(rows.count(&DescLedgeHang) != 0 || rows.count(&DescWaterExit) != 0);
    EXPECT_GT(out.z, 220.0f);
    EXPECT_NEAR(205.0f, out.x, 0.2f);  // a side step or two along the rim
    EXPECT_EQ(0.0f, out.y);
    std::printf("out over the rim at (%.3f, %.3f, %.3f) after %d frames\n", out.x, out.y, out.z, frames);
}

TEST_F(E2eSwimTest, DroppedIntoThePoolHeSurfacesInTwentyFrames) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    // Over the deep water at the grass's height, as if he had fallen in.
    s_pPlayerWork->vPos = {205.0f, 0.0f, 195.0f};
    ASSERT_EQ(1, App().RunFrames(1));
    ASSERT_EQ(&DescSwimEnter, Row());
    EXPECT_EQ(-0.5f, s_fSecondClock);
    struct Sample {
        Vector3 p;
        float blend, drawn;
    };
    std::vector<Sample> trace;
    Hold(0, 20, [&] { trace.push_back({Position(), s_fSecondClock, s_pPlayerWork->pSpr->rec.world.matrix.m[3][1]}); });
    Vector3 before = trace.front().p;
    for (int i = 0; i < 19; ++i) {
        const Sample& s = trace[i];
        EXPECT_NEAR(-0.5f + 0.025f * (i + 1), s.blend, 1e-5f) << i;
        EXPECT_NEAR(kLevel + s.blend, s.drawn, 1e-5f) << "drawn under the surface " << i;
        EXPECT_NEAR(kLevel, s.p.y, 1e-6f);
        if (i > 0) {
            EXPECT_NEAR(0.04f, s.p.z - before.z, 1e-4f) << "drifting on " << i;
        }
        before = s.p;
    }
    EXPECT_EQ(0.0f, trace[19].blend) << "surfaced in the 20th frame";
    EXPECT_EQ(trace[18].p.z, trace[19].p.z) << "treading water";
    EXPECT_EQ(&DescSwimEnter, Row());
    std::printf("surfaced after %zu frames at (%.3f, %.3f, %.3f)\n", trace.size(), trace[19].p.x, trace[19].p.y,
                trace[19].p.z);
}

TEST_F(E2eSwimTest, TreadingWaterTheCameraSwingsBehindHimAndUpSwimsHisWay) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    s_pPlayerWork->vPos = {205.0f, 0.0f, 195.0f};
    ASSERT_GT(RunUntil([] { return Row() == &DescSwimEnter && s_fSecondClock == 0.0f; }, 40), 0);
    Hold(0, 10);  // treading water, facing north
    MsgSetYaw.Send(Hero(), 1.5707963f, Handle());  // turned east
    Hold(ControlBit(CTLID_LS), 1);
    Hold(0, 20);
    const Vector3 hero = Position();
    const Vector3 eye = gRenderCamera.GetEye();
    EXPECT_LT(eye.x, hero.x - 1.0f) << "the camera behind him, to the west";
    const std::vector<Vector3> swum = Trace(kUp, 60);
    EXPECT_GT(swum.back().x - hero.x, 1.0f) << "up swims east, his way";
    EXPECT_NEAR(hero.z, swum.back().z, 0.5f);
}

}  // namespace
