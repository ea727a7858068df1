// The hero hurt and resting on the sample world, headless, steered through the replay device: the
// damaging patch north of the walk-in costs a life every 101 frames until he dies under a red
// screen, the game-over screen's answers "no, yes" make "gamen.txt" start the game again; walking
// east he splashes through the puddle (0.1 under the meadow's water level) and, standing on the
// ramp, sits down to rest after 91 idle frames and falls asleep; put by the pool, he splashes
// through its shallow strips.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <vector>

#include "e2e_game.h"
#include "e2e_hero.h"
#include "task/game/game_run.h"
#include "task/game/game_state.h"
#include "task/game/objpchar/pchar_states.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/sub_pchar.h"
#include "task/game/sub_statusview.h"
#include "task/game/task_gameover.h"
#include "task/gamedata_service.h"
#include "task/task_gamen.h"
#include "task/task_posteffect.h"
#include "typesafeprocess/p_system/object_protocol.h"

namespace {

constexpr int kWindow = 481;
constexpr float kQuarterTurn = 1.5707963f;
constexpr int SOUND_SPLASH = 3;

class E2eHurtTest : public E2eHeroGameTest {
protected:
};

TEST_F(E2eHurtTest, TheDamagingPatchCostsALifeEach101FramesUntilDeathAndGameOver) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    const int lives = Life();
    ASSERT_GT(lives, 1);
    Hold(CTLBIT_UP, 75);  // north onto the patch (z 50 to 55)
    ASSERT_GT(Position().z, 50.0f);
    ASSERT_LT(Position().z, 55.0f);
    // Standing on it: a life every 101 frames (the hit, then 100 invulnerable frames).
    std::vector<int> hits;
    int frame = 0, last = Life();
    if (last < lives) hits.push_back(0);
    while (Life() > 0 && frame < 1000) {
        ASSERT_EQ(1, App().RunFrames(1));
        ++frame;
        if (Life() != last) {
            EXPECT_EQ(last - 1, Life());
            hits.push_back(frame);
            last = Life();
        }
    }
    ASSERT_EQ(0, Life());
    ASSERT_GE(hits.size(), 2u);
    for (std::size_t i = 2; i < hits.size(); ++i) EXPECT_EQ(101, hits[i] - hits[i - 1]) << i;
    std::printf("lives %d lost at frames", lives);
    for (int h : hits) std::printf(" %d", h);
    std::printf("\n");
    ASSERT_EQ(1, App().RunFrames(1));
    EXPECT_EQ(&DescDeath, Row());

    // The red screen over the picture (half-transparent, so the ground shows through at half its
    // strength; the game-over screen then fades it).
    const std::vector<std::uint32_t> pixels = Frame();
    ASSERT_EQ(static_cast<std::size_t>(kWindow * kWindow), pixels.size());
    int red = 0;
    for (std::uint32_t p : pixels) {
        const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        red += r >= 64 && g <= r / 2 && b <= r / 2 ? 1 : 0;
    }
    EXPECT_GT(red, kWindow * kWindow / 2) << "most of the window is red";

    // The game-over screen: "save?" no, "continue?" yes; "gamen.txt" starts the game again.
    ASSERT_GT(RunUntil([] { return IsGameOverOpen() && IsSpriteVisible(GetGameOverWork().question); }, 240), 0);
    PlayControls({0, CTLBIT_RIGHT, 0, CTLBIT_A, 0, CTLBIT_A});  // each question starts on "yes"
    ASSERT_GT(RunUntil([] { return GetGameOverWork().result != 0; }, 20), 0);
    gReplayDevice.Stop();
    EXPECT_EQ(3, GetGameOverWork().result);
    ASSERT_GT(RunUntil([] { return GetGamenManager().Result() == 3; }, 60), 0);
    ASSERT_GT(RunUntil([] { return IsPlayerAlive() && Row() == &DescWalkIn1; }, 240), 0);
    EXPECT_TRUE(ScreenRunning("GAME")) << "played again";
    EXPECT_EQ(6, Life());
}

TEST_F(E2eHurtTest, EastThroughThePuddleHeSplashesAndOnTheRampHeRests) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    Face(kQuarterTurn);
    SoundSystem& sound = GetSystemCore().soundSystem;
    int splashing = 0, dry = 0;
    Hold(CTLBIT_UP, 1);  // walking first: run pressed while standing would orbit the camera
    Hold(CTLBIT_UP | CTLBIT_B, 176, [&] {
        const Vector3 p = Position();
        const bool playing = sound.IsSlotPlaying(SOUND_SPLASH);
        if (p.x > 130.5f && p.x < 139.5f) {
            EXPECT_NEAR(-0.2f, p.y, 1e-5f);
            splashing += playing ? 1 : 0;
        } else if (p.x < 129.0f) {
            dry += playing ? 1 : 0;
        }
    });
    EXPECT_EQ(0, dry) << "no splash on the grass before the puddle";
    EXPECT_GT(splashing, 10) << "the splash sound through the puddle";
    Hold(0, 3);
    ASSERT_EQ(&DescWait, Row());
    ASSERT_GT(Position().x, 151.0f);
    ASSERT_GT(Position().y, 0.0f) << "out of the water on the ramp";
    int idle = 0;
    while (Row() == &DescWait && idle < 200) {
        ASSERT_EQ(1, App().RunFrames(1));
        ++idle;
    }
    EXPECT_EQ(&DescRest, Row());
    EXPECT_GE(idle, 85) << "91 idle frames, the three of standing still among them";
    EXPECT_LE(idle, 91);
    int pulses = 0;
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(1, App().RunFrames(1));
        pulses += s_bRestPulse;
    }
    EXPECT_EQ(3, s_nRestStage) << "asleep";
    EXPECT_EQ(1, pulses);
}

TEST_F(E2eHurtTest, WalkingIntoThePoolsShallowStripsHisStepsSplash) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    s_pPlayerWork->vPos = Vector3{205, 0, 156};  // carried to the pool's south shore
    Face(0.0f);  // north, down the ramp into the strips (0.2, then 0.4 under the water)
    SoundSystem& sound = GetSystemCore().soundSystem;
    int dry = 0, wet = 0, inWater = 0;
    Hold(CTLBIT_UP, 240, [&] {
        const Vector3 p = Position();
        const bool playing = sound.IsSlotPlaying(SOUND_SPLASH);
        if (p.z < 159.0f) dry += playing ? 1 : 0;
        if (p.z > 162.0f && p.z < 169.5f) {
            ++inWater;
            wet += playing ? 1 : 0;
        }
    });
    EXPECT_EQ(0, dry) << "no splash on the grass before the strips";
    EXPECT_GT(inWater, 30) << "he walked through the strips";
    EXPECT_GT(wet, inWater / 4) << "the splash sound through the strips";
}

}  // namespace
