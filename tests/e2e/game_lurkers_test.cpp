// The GrassBug, the Mimikku and the Pibotto east of the pool in the running game, headless,
// steered through the replay device: the GrassBug dropped out of the air lurks on the ground;
// walking into the disguised Mimikku wakes it and its bite takes a life from its tenth frame, the
// life saved after it; a
// Pibotto kept under the camera cycles 31 + 101 + 31 + 101 frames, and its fade-out clears the
// camera's lock-on on it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "e2e_game.h"
#include "e2e_hero.h"
#include "e2e_registry.h"
#include "system/control/control_ids.h"
#include "system/file/record_file.h"
#include "system/script/script_test_text.h"
#include "task/game/objmons/mons_grassbug.h"
#include "task/game/objmons/mons_mimikku.h"
#include "task/game/objmons/mons_pibotto.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/sub_camera.h"
#include "task/game/sub_pchar.h"
#include "task/gamedata_service.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

constexpr float kNorth = 0.0f;

class E2eLurkersTest : public E2eHeroGameTest {};

TEST_F(E2eLurkersTest, TheGrassBugDroppedOutOfTheAirLurksOnTheGround) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    const Handle h = NamedGameObject("GRASSBUG0", &grassbug::Kind::MainProc);
    ASSERT_FALSE(h.IsNull());
    grassbug::Work& w = grassbug::Kind::WorkOf(h);
    ASSERT_GT(RunUntil([&] { return ProcessOf(w.hAI) == &grassbug::LurkProc; }, 120), 0);
    EXPECT_EQ(0.0f, w.vPos.y) << "placed 4 up, on the meadow now";
    EXPECT_EQ(0u, w.cSphere.dwAttribute & grassbug::ATTR_HURTS);
    EXPECT_EQ(3, w.nHitPoints);
}

TEST_F(E2eLurkersTest, WalkingIntoTheMimikkuWakesItAndItsBiteHurtsFromItsTenthFrame) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    const Handle h = NamedGameObject("MIMIKKU0", &mimikku::Kind::MainProc);
    ASSERT_FALSE(h.IsNull());
    mimikku::Work& w = mimikku::Kind::WorkOf(h);
    const Vector3 home = w.vPos;
    // Turned north with the camera behind him well away from it (no lock-on), then walked up to
    // four units short of it.
    PutHeroAt({home.x, 0.0f, home.z - 12.0f}, kNorth);
    Hold(0, 2);
    Face(kNorth, 30);
    ASSERT_GT(HoldUntil(CTLBIT_UP, [&] { return Position().z > home.z - 4.0f; }, 200), 0);
    Hold(0, 30);
    ASSERT_EQ(&mimikku::SleepProc, ProcessOf(w.hAI)) << "asleep in its disguise";
    EXPECT_EQ(home.z, w.vPos.z);
    EXPECT_EQ(0u, w.pSprite->rec.attribute & ATR_HIDE) << "in sight of the camera";

    const int lives = Life();
    Hold(CTLBIT_UP, 1);
    ASSERT_GT(HoldUntil(CTLBIT_UP, [&] { return ProcessOf(w.hAI) != &mimikku::SleepProc; }, 120), 0);
    EXPECT_EQ(&mimikku::ChaseProc, ProcessOf(w.hAI));
    ASSERT_GT(HoldUntil(CTLBIT_UP, [&] { return ProcessOf(w.hAI) == &mimikku::BiteProc; }, 60), 0);
    EXPECT_EQ(lives, Life());
    int frame = 0, hurtAt = 0;
    while (frame < 20 && hurtAt == 0) {
        Hold(0, 1);
        ++frame;
        if (Life() < lives) hurtAt = frame;
        if (frame < 10) { EXPECT_EQ(0u, w.cSphere.dwAttribute & mimikku::ATTR_BITES) << frame; }
    }
    std::printf("the bite took a life in its frame %d\n", hurtAt);
    EXPECT_EQ(lives - 1, Life());
    EXPECT_GE(hurtAt, 10);
    EXPECT_LE(hurtAt, 11) << "the hit pass hands the bite to the hero in the next frame at the latest";

    // The life the bite left is the one saved.
    const int bitten = Life();
    ASSERT_EQ(1, RunLinesAsLabel(GetSystemCore().scriptSystem, {"@GAMEDATA SAVE"}));
    GameData written;
    ASSERT_TRUE(ReadGameDataFile((std::filesystem::path(world.path()) / kGameDataFileNames[0]).string().c_str(), &written));
    EXPECT_EQ(bitten, written.status.life);
}

TEST_F(E2eLurkersTest, APibottoUnderTheCameraCyclesAndItsFadeOutClearsTheLockOn) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    const Handle h = NamedGameObject("PIBOTTO0", &pibotto::Kind::MainProc);
    ASSERT_FALSE(h.IsNull());
    pibotto::Work& w = pibotto::Kind::WorkOf(h);
    // A fresh cycle where the hero stands, whatever it did while he was away; he stays three units
    // behind it all along, so the camera keeps it in sight.
    const Vector3 start{240.0f, 0.0f, 200.0f};
    PutHeroAt({start.x, 0.0f, start.z - 3.0f}, kNorth);
    Hold(0, 60);  // the camera comes round behind him
    w.vPos = w.vPrevPos = start;
    w.cSphere.SetPosition(start.x, start.y, start.z);
    const auto follow = [&] { PutHeroAt({w.vPos.x, 0.0f, w.vPos.z - 3.0f}, kNorth); };
    follow();
    Hold(0, 2);
    follow();
    PG::ChangeTaskProcess(w.hAI, &pibotto::BurrowProc);

    std::vector<std::pair<TaskProc, int>> runs;
    TaskProc state = ProcessOf(w.hAI);
    int length = 0, fadeInFrames = 0;
    bool lockedInWalk = false, clearedAfterFadeOut = false;
    for (int n = 0; n < 300 && runs.size() < 4; ++n) {
        const bool press = state == &pibotto::FadeInProc && ++fadeInFrames == 20;
        Hold(press ? ControlBit(CTLID_LS) : 0u, 1);
        follow();
        ++length;
        if (state == &pibotto::WalkProc && GetLockOnTarget() == h && w.nLockedOn == 1) lockedInWalk = true;
        if (ProcessOf(w.hAI) != state) {
            runs.push_back({state, length});
            if (state == &pibotto::FadeOutProc) clearedAfterFadeOut = GetLockOnTarget().IsNull();
            state = ProcessOf(w.hAI);
            length = 0;
        }
    }
    const std::vector<std::pair<TaskProc, int>> cycle = {
        {&pibotto::BurrowProc, 31}, {&pibotto::FadeInProc, 101}, {&pibotto::WalkProc, 31}, {&pibotto::FadeOutProc, 101}};
    EXPECT_EQ(cycle, runs);
    EXPECT_TRUE(lockedInWalk) << "the camera locked on during the fade-in and held it through the walk";
    EXPECT_TRUE(clearedAfterFadeOut);
    EXPECT_EQ(&pibotto::BurrowProc, ProcessOf(w.hAI));
    EXPECT_NE(0u, w.pSprite->rec.attribute & ATR_HIDE);
}

}  // namespace
