// The enemy shots in the real game on the sample world, headless: the west scenery's crater sprays
// rings of violet hopping shots once the camera sees it, and one landing on the hero standing east
// of it costs him two hearts; away from it the shots are soon all gone. With the shield raised
// through the replay device a small orange shot flying at him clangs off it, while a violet one
// goes through the new game's shield.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "e2e_game.h"
#include "e2e_hero.h"
#include "e2e_registry.h"
#include "system/sound/played_sounds.h"
#include "task/game/objfield/obj_crater.h"
#include "task/game/task_equipitem.h"
#include "task/game/task_mt.h"
#include "typesafeprocess/p_system/ccbclass.h"

namespace {

constexpr float kHalfPi = 1.5707963f;
const Vector3 kCrater{40.0f, 0.0f, 120.0f};  // the spraying crater (eruption 0)

class E2eEnemyShotsTest : public E2eHeroGameTest {
protected:
    static int Shots() {
        int n = 0;
        for (TaskProc p : {&MtShotLaunchA, &MtShotFlyA, &MtShotVanishA, &MtShotLaunchB, &MtShotFlyB, &MtShotVanishB,
                           &MtShotZone})
            n += CountGameObjects(p);
        return n;
    }
    static const SpaceEntry& ShieldSphere() {
        const Handle h = s_pPlayerWork->hShield;
        return static_cast<CcbClass<ShieldItemWork, PG>*>(PG::GetTaskParam(h))->GetWork(h)->sphere;
    }
};

TEST_F(E2eEnemyShotsTest, ACratersRingOfShotsHurtsTheHeroStandingBesideIt) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    const int lives = Life();
    ASSERT_GT(lives, 4);
    EXPECT_EQ(0, Shots());
    // East of the crater, facing it with the camera behind him: every ring has a shot heading east
    // (angle 0), whose first landing is about 2 out.
    PutHero({kCrater.x + 2.0f, 0.0f, kCrater.z}, -kHalfPi, 1);
    int most = 0;
    const int frames = RunUntil(
        [&] {
            most = std::max(most, Shots());
            return Life() < lives;
        },
        300);
    std::printf("hit after %d frames with up to %d shots about\n", frames, most);
    ASSERT_GT(frames, 0) << "never hit";
    EXPECT_GE(most, 3);
    EXPECT_EQ(lives - 4, Life()) << "a violet shot's hurting attribute";
    // Back to the walk-in, out of the crater's view: no new rings, and every shot ends.
    PutHero({125.0f, 0.0f, 40.0f}, 0.0f, 1);
    ASSERT_GT(RunUntil([] { return Shots() == 0; }, 100), 0);
    EXPECT_EQ(lives - 4, Life());
    Hold(0, 60);
    EXPECT_EQ(0, Shots());
}

TEST_F(E2eEnemyShotsTest, TheRaisedShieldStopsAnOrangeShotButNotAVioletOne) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    const std::uint32_t defend = ControlBit(CTLID_RS2);
    const struct {
        int variant;
        bool stopped;
    } cases[] = {{0, true}, {1, false}};
    for (const auto& c : cases) {
        Hold(defend, 20);
        ASSERT_EQ(SHIELD_CATEGORY_GUARD, ShieldSphere().nCategory);
        ASSERT_EQ(0u, ShieldSphere().dwAttribute & MTSHOT_STRONG_SHIELD_ATTRIBUTE) << "the new game's shield";
        const Vector3 shield = ShieldSphere().GetPosition();
        const Vector3 facing = s_pPlayerWork->vDir;
        const Vector3 from = shield + facing * 4.0f;
        const int lives = Life();
        CreateMtShotA(c.variant, from.x, from.y, from.z, -0.2f * facing.x, 0.0f, -0.2f * facing.z, 1.0f);
        PlayedSounds sounds;
        int clangs = 0;
        float nearest = 100.0f;
        Hold(defend, 16 + 30, [&] {
            for (int n : sounds.Take()) clangs += n == MTSHOT_SHIELD_SOUND ? 1 : 0;
            for (Handle h : RegisteredGameObjects()) {
                if (ProcessOf(h) != &MtShotFlyA) continue;
                const MtShotWorkA* w = CcbClass<MtShotWorkA, PG>::WorkOf(h);
                const Vector3 d = w->vPos - s_pPlayerWork->vPos;
                nearest = std::min(nearest, d.x * d.x + d.z * d.z);
            }
        });
        std::printf("variant %d: shield at (%.2f, %.2f, %.2f), nearest %.2f, clangs %d, lives %d -> %d\n", c.variant,
                    shield.x, shield.y, shield.z, nearest, clangs, lives, Life());
        EXPECT_EQ(c.stopped ? 1 : 0, clangs) << c.variant;
        if (c.stopped) {
            EXPECT_EQ(lives, Life()) << "nothing reached him";
            EXPECT_GT(nearest, 0.25f) << "it ended at the shield";
        } else {
            EXPECT_LT(nearest, 0.25f) << "it came through to him";
        }
        Hold(0, 40);  // the shield down and the shot over, before he would sit down to rest
        EXPECT_EQ(0, Shots());
    }
}

}  // namespace
