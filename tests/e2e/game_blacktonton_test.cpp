// The BlackTontons of the field scene in the running game, headless, the sword through the replay
// device: one watches the hero come near, turns to him and snaps its damaging puff at him on
// counts 30 and 60, winds up facing him and dashes at him; then his cuts kill it, it spins and
// leaves two gold pieces, which he picks up and the game data counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "e2e_game.h"
#include "e2e_hero.h"
#include "e2e_registry.h"
#include "platform/sdl/gl_test_support.h"
#include "quillmesh_device.h"
#include "render_frame.h"
#include "system/control/control_ids.h"
#include "task/game/effect_common.h"
#include "task/game/game_run.h"
#include "task/game/objfield/field_object.h"
#include "task/game/objmons/mons_blacktonton.h"
#include "task/game/task_fielditem.h"
#include "task/game/task_mt.h"
#include "task/gamedata_service.h"

namespace {

constexpr float kNorth = 0.0f;
constexpr Vector3 kTontonAt{215.0f, 0.0f, 90.0f};

class E2eBlackTontonTest : public E2eHeroGameTest {
protected:
    // The field scene, the hero standing at its walk-in.
    void ReachField() {
        ReachStandingHero();
        if (HasFatalFailure()) return;
        GetGameRun().stage.RequestScene("*field", "stage0f.txt", 0);
        ASSERT_GT(RunUntil([] { return GetGameRun().stage.GetSceneLabel() == std::string("*field"); }, 60), 0);
        ASSERT_GT(RunUntil([] { return IsPlayerAlive() && Row() == &DescWait; }, 180), 0);
    }
    // The BlackTonton set down at the point and watching from count 0.
    static void Reset(blacktonton::Work& w, Vector3 p) {
        w.vPos = w.vPrevPos = p;
        w.vDir = {0.0f, 0.0f, 1.0f};
        w.cSphere.SetPosition(p.x, p.y, p.z);
        PG::ChangeTaskProcess(w.hAI, &blacktonton::WatchProc);
    }
    // The damage zones that started in the last frame.
    // The zone shots begun this frame within 4 units of the BlackTonton (the field's other kinds
    // fire zones of their own).
    static std::vector<Vector3> NewZones() {
        std::vector<Vector3> zones;
        for (Handle h : RegisteredGameObjects())
            if (ProcessOf(h) == &MtShotZone)
                if (const MtShotWorkC* z = EffectWorkOf<MtShotWorkC>(h); z != nullptr && z->nCount == 0)
                    if (Length3(z->cEntry.GetPosition() - kTontonAt) < 4.0f) zones.push_back(z->cEntry.GetPosition());
        return zones;
    }
    // The gold pieces lying or bouncing within `radius` of the point.
    static std::vector<Handle> GoldNear(Vector3 p, float radius) {
        std::vector<Handle> found;
        for (Handle h : RegisteredGameObjects()) {
            const TaskProc process = ProcessOf(h);
            if (process != &FieldItemGoldBounceProc && process != &FieldItemRestProc && process != &FieldItemBlinkProc)
                continue;
            const FieldItemWork* f = FieldWorkOf<FieldItemWork>(h);
            if (f != nullptr && f->kind == ITEM_GOLD && Length3(f->position - p) < radius) found.push_back(h);
        }
        return found;
    }
};

// Drawn as its kind draws (the monsters' sheet alone), it is a black boar, not a pale shape: the
// pixels that change when the same scene is drawn again without its model are nearly all dark.
TEST_F(E2eBlackTontonTest, ItIsDrawnAsABlackBoar) {
    ReachField();
    ASSERT_FALSE(HasFatalFailure());
    blacktonton::Work& w = blacktonton::Kind::WorkOf(NamedGameObject("BTONTON0", &blacktonton::Kind::MainProc));
    PutHero({kTontonAt.x, 0.0f, kTontonAt.z - 3.0f}, kNorth);
    ASSERT_FALSE(HasFatalFailure());
    Reset(w, kTontonAt);
    ASSERT_EQ(1, App().RunFrames(1));
    ASSERT_FALSE(w.pSprite->rec.attribute & ATR_HIDE);
    const std::vector<std::uint32_t> with = Frame();
    w.pSprite->rec.attribute |= ATR_HIDE;
    ASSERT_NE(nullptr, GetEffect());
    Render(Device(), *GetEffect(), false);
    const std::vector<std::uint32_t> without = Frame();
    ASSERT_EQ(with.size(), without.size());
    int changed = 0, dark = 0;
    for (std::size_t i = 0; i < with.size(); ++i) {
        if (ColourDistance(with[i], without[i]) <= 40) continue;
        ++changed;
        if (std::max({Red(with[i]), Green(with[i]), Blue(with[i])}) < 90) ++dark;
    }
    EXPECT_GT(changed, 200) << "it stands in the picture";
    EXPECT_GT(dark, changed / 2) << changed << " pixels of it";
}

TEST_F(E2eBlackTontonTest, ItSnapsAtTheHeroWindsUpDashesAndFallsToHisSwordForTwoGold) {
    ReachField();
    ASSERT_FALSE(HasFatalFailure());
    const Handle h = NamedGameObject("BTONTON0", &blacktonton::Kind::MainProc);
    ASSERT_FALSE(h.IsNull());
    ASSERT_FALSE(NamedGameObject("BTONTON2", &blacktonton::Kind::MainProc).IsNull()) << "three of them";
    blacktonton::Work& w = blacktonton::Kind::WorkOf(h);
    EXPECT_EQ(6, w.nHitPoints);

    // The hero three units south of it, facing it with the camera behind him.
    const Vector3 heroAt{kTontonAt.x, 0.0f, kTontonAt.z - 3.0f};
    PutHero(heroAt, kNorth);
    ASSERT_FALSE(HasFatalFailure());

    // Watches until one ends in a wind-up (a walk instead: set back and watched again).
    bool windUp = false;
    for (int round = 0; round < 12 && !windUp; ++round) {
        PutHeroAt(heroAt, kNorth);
        Reset(w, kTontonAt);
        std::vector<int> snaps;
        for (int n = 1; n <= 61; ++n) {
            ASSERT_EQ(1, App().RunFrames(1));
            const std::vector<Vector3> zones = NewZones();
            if (zones.empty()) continue;
            snaps.push_back(n);
            EXPECT_NEAR(kTontonAt.z - 0.8f, zones[0].z, 0.05f) << "0.8 towards him";
            EXPECT_NEAR(0.5f, zones[0].y, 0.05f);
        }
        EXPECT_EQ((std::vector<int>{30, 60}), snaps) << "the near camera sphere touches it";
        EXPECT_LT(w.vDir.z, -0.99f) << "turned to the hero";
        EXPECT_FALSE(w.pSprite->rec.attribute & ATR_HIDE);
        windUp = ProcessOf(w.hAI) == &blacktonton::WindUpProc;
        ASSERT_TRUE(windUp || ProcessOf(w.hAI) == &blacktonton::WalkProc);
    }
    ASSERT_TRUE(windUp);
    ASSERT_GT(RunUntil([&] { return ProcessOf(w.hAI) != &blacktonton::WindUpProc; }, 61), 0);
    ASSERT_EQ(&blacktonton::DashProc, ProcessOf(w.hAI));
    EXPECT_NEAR(kTontonAt.z, w.vPos.z, 1e-4f) << "wound up on the spot";
    const int dashed = RunUntil([&] { return ProcessOf(w.hAI) != &blacktonton::DashProc; }, 31);
    ASSERT_GT(dashed, 0);
    EXPECT_LT(dashed, 31) << "it ran into the hero before its 30 steps were out";
    EXPECT_EQ(&blacktonton::WatchProc, ProcessOf(w.hAI));
    EXPECT_LT(w.vPos.z, kTontonAt.z - 1.0f) << "dashed at him";
    EXPECT_NEAR(kTontonAt.x, w.vPos.x, 0.05f);

    // Cut after cut with it standing a unit in front of him, until it spins; between the cuts it
    // waits well away, where its snaps cannot reach him.
    const int goldBefore = GetGameDataRecord().status.gold;
    for (int cut = 0; cut < 12 && ProcessOf(w.hAI) != &blacktonton::DyingProc; ++cut) {
        // Standing, or standing on guard with the camera locked on it.
        ASSERT_GT(RunUntil([] { return Row() == &DescWait || Row() == &DescLockOn; }, 90), 0) << cut;
        PutHeroAt(heroAt, kNorth);
        Reset(w, {heroAt.x, 0.0f, heroAt.z + 1.0f});
        const int before = w.nHitPoints;
        PlayControls({CTLBIT_A});
        ASSERT_GT(RunUntil([&] { return w.nHitPoints < before; }, 40), 0) << cut;
        gReplayDevice.Stop();
        if (ProcessOf(w.hAI) != &blacktonton::DyingProc) Reset(w, {heroAt.x, 0.0f, heroAt.z + 12.0f});
    }
    ASSERT_EQ(&blacktonton::DyingProc, ProcessOf(w.hAI));
    const Vector3 diedAt = w.vPos;
    // The spin's 60 frames first (a flash of an earlier cut still running shares its counter, and
    // its end sets the counter back: the spin runs on for that much longer).
    ASSERT_GT(RunUntil([&] { return !PG::EnableTaskHandle(h); }, 120), 60);

    // Two gold pieces; the hero walks onto each where it comes to rest.
    std::vector<Handle> gold = GoldNear(diedAt, 4.0f);
    const auto counted = [&] { return GetGameDataRecord().status.gold == goldBefore + 2; };
    EXPECT_EQ(2u, gold.size() + static_cast<std::size_t>(GetGameDataRecord().status.gold - goldBefore));
    for (Handle item : gold) {
        if (!PG::EnableTaskHandle(item) || counted()) continue;
        if (RunUntil([&] { return counted() || !PG::EnableTaskHandle(item) || ProcessOf(item) == &FieldItemRestProc; }, 120) <
            0)
            continue;
        if (PG::EnableTaskHandle(item) && ProcessOf(item) == &FieldItemRestProc) {
            const Vector3 at = FieldWorkOf<FieldItemWork>(item)->position;
            PutHero({at.x, 0.0f, at.z}, kNorth, 5);
        }
    }
    EXPECT_EQ(goldBefore + 2, GetGameDataRecord().status.gold);
}

}  // namespace
