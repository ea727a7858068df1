// The BigEye and the B_flower in the field scene of the sample world, headless, the sword through
// the replay device: three SmallEyes a third of a turn apart and a StoneGuard circle the BigEye
// west of the walk-in; three cuts bring the BigEye down: it leaves a heart and its satellites die
// on the next frame, a heart each. The B_flower looking east throws its rings of shots at a hero ahead of it,
// its cloud hurts him on its 61st idle frame, and cut down it blinks, then scatters its leaves,
// a heart, gold, magic and bombs.
#include <gtest/gtest.h>

#include <cmath>

#include "e2e_game.h"
#include "e2e_hero.h"
#include "e2e_registry.h"
#include "task/game/game_run.h"
#include "task/game/objmons/mons_bflower.h"
#include "task/game/objmons/mons_bigeye.h"
#include "task/game/objmons/mons_smalleye.h"
#include "task/game/objmons/mons_stoneguard.h"
#include "task/game/task_effect.h"
#include "task/game/task_fielditem.h"
#include "task/game/task_mt.h"

namespace {

constexpr float kWest = -1.5707964f;

class E2eEyeFlowerTest : public E2eHeroGameTest {
protected:
    // The standing hero in the field scene.
    void ReachField() {
        ReachStandingHero();
        if (HasFatalFailure()) return;
        GetGameRun().stage.RequestScene("*field", "stage0f.txt", 0);
        ASSERT_GT(RunUntil([] { return GetGameRun().stage.GetSceneLabel() == std::string("*field"); }, 120), 0);
        ASSERT_GT(RunUntil([] { return IsPlayerAlive() && Row() == &DescWait; }, 180), 0);
    }
    template <class W>
    static W* Work(const char* name, TaskProc main) {
        const Handle h = NamedGameObject(name, main);
        return h.IsNull() ? nullptr : MonsterWorkOf<W>(h);
    }
    static SatelliteWork& Satellite(const char* name, TaskProc main) { return *Work<SatelliteWork>(name, main); }
    // X pressed once; the frames until the hit points fall below `before`, -1 when never.
    int Cut(const std::int32_t& hitPoints, int before) {
        PlayControls({CTLBIT_A});
        const int frames = RunUntil([&] { return hitPoints < before; }, 40);
        gReplayDevice.Stop();
        return frames;
    }
};

TEST_F(E2eEyeFlowerTest, SatellitesCircleTheBigEyeAndDieTheFrameAfterItIsBroughtDown) {
    ReachField();
    ASSERT_FALSE(HasFatalFailure());
    bigeye::Work* eye = Work<bigeye::Work>("BEYE0", &bigeye::Kind::MainProc);
    ASSERT_NE(nullptr, eye);
    EXPECT_EQ(3, CountGameObjects(&smalleye::Kind::MainProc));
    EXPECT_EQ(1, CountGameObjects(&stoneguard::Kind::MainProc));

    // Circling the eye wherever it bobs and drifts: the SmallEyes on the tilted loop of radius 1,
    // a third of a turn apart, the StoneGuard at 2.0 across.
    const char* names[3] = {"SEYEB0", "SEYEB1", "SEYEB2"};
    for (int check = 0; check < 4; ++check) {
        ASSERT_EQ(37, App().RunFrames(37));
        float angles[3];
        for (int i = 0; i < 3; ++i) {
            const Vector3 d = Satellite(names[i], &smalleye::Kind::MainProc).vPos - eye->vPos;
            EXPECT_NEAR(1.0f, std::hypot(d.x, d.y), 1e-3f) << names[i];
            EXPECT_NEAR(d.y * d.x, d.z, 1e-3f) << names[i];
            angles[i] = std::atan2(d.y, d.x);
        }
        EXPECT_NEAR(2.094f, std::fmod(angles[1] - angles[0] + 12.566f, 6.2832f), 1e-2f);
        const Vector3 g = Satellite("SGUARDB0", &stoneguard::Kind::MainProc).vPos - eye->vPos;
        EXPECT_NEAR(2.0f, std::hypot(g.x, g.z), 1e-3f);
    }

    // Brought down by three cuts: the hero (up again from the rest the idle frames above gave him)
    // a step south of the eye, which is held hovering; X pressed until the third cut.
    const Handle hEye = NamedGameObject("BEYE0", &bigeye::Kind::MainProc);
    const int hearts = CountGameObjects(&FieldItemHeartFallProc);
    Hold(CTLBIT_UP, 1);
    PG::ChangeTaskProcess(eye->hAI, &bigeye::HoverProc);
    PutHero({eye->vPos.x, 0.0f, eye->vPos.z - 1.4f}, 0.0f, 1);
    const auto gone = [&] { return !PG::EnableTaskHandle(hEye); };
    int cuts = 0;
    while (cuts < 8 && !gone()) {
        PG::ChangeTaskProcess(eye->hAI, &bigeye::HoverProc);
        PlayControls({CTLBIT_A});
        ++cuts;
        RunUntil(gone, 30);
        gReplayDevice.Stop();
    }
    ASSERT_TRUE(gone()) << "after " << cuts << " cuts";
    EXPECT_GE(cuts, 3) << "three points";
    EXPECT_LE(cuts, 5) << "a press that comes while the hero still turns may miss";
    EXPECT_EQ(hearts + 1, CountGameObjects(&FieldItemHeartFallProc));
    for (const char* name : names)
        EXPECT_EQ(&smalleye::Kind::DeathProc, ProcessOf(Satellite(name, &smalleye::Kind::MainProc).hAI)) << name;
    EXPECT_EQ(&stoneguard::Kind::DeathProc, ProcessOf(Satellite("SGUARDB0", &stoneguard::Kind::MainProc).hAI));
    ASSERT_EQ(1, App().RunFrames(1));
    EXPECT_EQ(0, CountGameObjects(&smalleye::Kind::MainProc));
    EXPECT_EQ(0, CountGameObjects(&stoneguard::Kind::MainProc));
    EXPECT_EQ(hearts + 5, CountGameObjects(&FieldItemHeartFallProc)) << "a heart each";
}

TEST_F(E2eEyeFlowerTest, TheBFlowersRingsAndCloudHitAHeroAheadAndCutDownItScattersItsDrops) {
    ReachField();
    ASSERT_FALSE(HasFatalFailure());
    bflower::Work* flower = Work<bflower::Work>("BFLW0", &bflower::Kind::MainProc);
    ASSERT_NE(nullptr, flower);
    const Vector3 at = flower->vPos;
    ASSERT_NEAR(1.0f, flower->vDir.x, 1e-4f) << "looking east";

    // The hero 4.5 ahead of it, facing it, inside the cloud's reach; the idle counted anew.
    PutHero({at.x + 4.5f, 0.0f, at.z}, kWest, 5);
    PG::ChangeTaskProcess(flower->hAI, &bflower::IdleProc);
    const int life = Life();
    int rings = 0, cloudAt = -1, hurtAt = -1;
    for (int frame = 1; frame <= 64; ++frame) {
        const int shots = CountGameObjects(&MtShotLaunchB);
        ASSERT_EQ(1, App().RunFrames(1));
        if (CountGameObjects(&MtShotLaunchB) > shots) ++rings;
        if (cloudAt < 0 && CountGameObjects(&MtShotZone) > 0) cloudAt = frame;
        if (hurtAt < 0 && Life() < life) hurtAt = frame;
    }
    EXPECT_EQ(2, rings) << "on counts 30 and 60, the camera near";
    EXPECT_EQ(61, cloudAt);
    EXPECT_GE(hurtAt, 61) << "the cloud, not the rings, hurts him first";
    EXPECT_LE(hurtAt, 62);

    // Cut down from a step east of it: the blink, then the scatter.
    ASSERT_EQ(90, App().RunFrames(90));
    for (int hit = 3; hit > 0; --hit) {
        PutHero({at.x + 1.2f, 0.0f, at.z}, kWest, 3);
        ASSERT_GT(Cut(flower->nHitPoints, hit), 0) << hit;
        if (hit > 1) {
            ASSERT_EQ(35, App().RunFrames(35));
        }
    }
    ASSERT_EQ(&bflower::DyingProc, ProcessOf(flower->hAI));
    const Handle hFlower = NamedGameObject("BFLW0", &bflower::Kind::MainProc);
    const int leaves = CountGameObjects(&LeafFallProc);
    const int hearts = CountGameObjects(&FieldItemHeartFallProc);
    ASSERT_GT(RunUntil([&] { return !PG::EnableTaskHandle(hFlower); }, 70), 60);
    EXPECT_EQ(leaves + 18, CountGameObjects(&LeafFallProc));
    EXPECT_EQ(hearts + 1, CountGameObjects(&FieldItemHeartFallProc));
    EXPECT_GE(CountGameObjects(&FieldItemGoldBounceProc), 1);
    EXPECT_EQ(3, CountGameObjects(&FieldItemMagicBounceProc));
    EXPECT_EQ(3, CountGameObjects(&FieldItemBomBounceProc));
}

}  // namespace
