// BlackTonton: the watch with its snaps and its turn to the hero while the camera is near, the
// choice at its end, the walk, the wind-up and the dash with the ends of each, a hit in every
// state, rising ground on a step, and the tumbling death for two gold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "mons_fixture.h"
#include "orvcore_direction.h"
#include "system/sound/played_sounds.h"
#include "task/game/objmons/mons_blacktonton.h"
#include "task/game/task_fielditem.h"
#include "task/game/task_mt.h"
#include "xgy/motion_matrix.h"

namespace {

using namespace blacktonton;

constexpr std::uint32_t kBlow = 0x200;   // a sword's blow (category 9), one point
constexpr std::uint32_t kBlast = 0x800;  // a blast (category 11)

class BlackTontonTest : public MonsterTest {
protected:
    void TearDown() override {
        blacktonton::Kind::ReleaseDoc();
        MonsterTest::TearDown();
    }
    void LoadSet() {
        WriteModel("mons/BlackTonton/BlackTonton000");
        WriteMotion("mons/BlackTonton/BlackTonton000.kgy");
        ASSERT_EQ(1, Run("@BLACKTONTON DOC CREATE"));
    }
    blacktonton::Work& PlaceTonton(const char* name, float x, float z) {
        return Place<blacktonton::Work>("@BLACKTONTON", name, x, 0.0f, z);
    }
    // The damage zones that start in this frame.
    struct Zone {
        Vector3 at;
        float radius;
    };
    static std::vector<Zone> NewZones() {
        std::vector<Zone> zones;
        SubTaskTable& table = GetGameObjectRegistryLink()->subTasks;
        SubTaskTable::Iterator it;
        for (Handle* h = it.FirstData(table); h != nullptr; h = it.NextData())
            if (ProcessOf(*h) == &MtShotZone)
                if (const MtShotWorkC* z = EffectWorkOf<MtShotWorkC>(*h); z != nullptr && z->nCount == 0)
                    zones.push_back({z->cEntry.GetPosition(), z->fRadius});
        it.End();
        return zones;
    }
    // The camera's 4.0 view sphere touching it (with the 7.0 one), or only the 7.0 one.
    static constexpr std::uint32_t kNear = MONS_ATTR_NEAR_VIEW | MONS_ATTR_DRAWN;
    void NearFrames(blacktonton::Work& w, int n) { FramesLatched(w.cSphere, n, kNear, MONS_HIT_VIEW); }
    void FarFrames(blacktonton::Work& w, int n) { FramesLatched(w.cSphere, n, MONS_ATTR_DRAWN, MONS_HIT_VIEW); }
};

TEST_F(BlackTontonTest, ViewPlacesOneOfSixPointsWatchingAtYawZero) {
    {
        ReportCapture reports;
        EXPECT_EQ(0, Run("@BLACKTONTON VIEW BT 10 0 12")) << "no set loaded: nothing made";
        EXPECT_TRUE(Task("BT").IsNull());
    }
    LoadSet();
    blacktonton::Work& w = PlaceTonton("BT", 10.0f, 12.0f);
    EXPECT_EQ(6, w.nHitPoints);
    EXPECT_EQ(&WatchProc, AiState(w.hAI));
    EXPECT_EQ(&Kind::FlashIdleProc, AiState(w.hFlash));
    EXPECT_EQ(7, w.cSphere.nCategory);
    EXPECT_FLOAT_EQ(0.5f, w.cSphere.sphere.radius);
    EXPECT_EQ(0.0f, w.fYaw);
    EXPECT_EQ(12.0f, w.vPrevPos.z);
    EXPECT_EQ(12.0f, MsgGetPosition.Send(Task("BT"), Handle())->z);
}

// Near: it turns to the hero every frame and snaps on counts 30 and 60; with only the far sphere
// (or none) it neither turns nor snaps.
TEST_F(BlackTontonTest, WatchingItSnapsOnCounts30And60AndFacesTheHeroOnlyWhileNear) {
    LoadSet();
    FakeHero hero({14.0f, 0.0f, 15.0f});  // 4 east, 3 north: the unit vector (0.8, 0, 0.6)
    struct Case {
        bool near;
        std::vector<int> snaps;
    } cases[] = {{true, {30, 60}}, {false, {}}};
    for (const Case& c : cases) {
        blacktonton::Work& w = PlaceTonton("BT", 10.0f, 12.0f);
        PlayedSounds sounds;
        std::vector<int> snaps;
        for (int n = 1; n <= 60; ++n) {
            c.near ? NearFrames(w, 1) : FarFrames(w, 1);
            const std::vector<Zone> zones = NewZones();
            if (zones.empty()) continue;
            snaps.push_back(n);
            ASSERT_EQ(1u, zones.size());
            EXPECT_NEAR(10.0f + 0.8f * 0.8f, zones[0].at.x, 1e-4f);
            EXPECT_NEAR(0.5f, zones[0].at.y, 1e-4f);
            EXPECT_NEAR(12.0f + 0.8f * 0.6f, zones[0].at.z, 1e-4f);
            EXPECT_FLOAT_EQ(0.96f, zones[0].radius);
        }
        EXPECT_EQ(c.snaps, snaps) << c.near;
        EXPECT_EQ(static_cast<int>(c.snaps.size()), sounds.Count(9));
        if (c.near) {
            EXPECT_NEAR(0.8f, w.vDir.x, 1e-5f);
            EXPECT_NEAR(YawOfDirection({0.8f, 0.6f}), w.fYaw, 1e-5f);
        } else {
            EXPECT_EQ(0.0f, w.fYaw);
            EXPECT_EQ(1.0f, w.vDir.z);
        }
        EXPECT_EQ(&WatchProc, AiState(w.hAI));
        EXPECT_EQ(12.0f, w.vPos.z) << "a watch stands";
        DeleteGameObject(w.entry);
        Frames(1);
    }
}

TEST_F(BlackTontonTest, AWatchEndsAtCount61InAWindUpOrAWalkOneTimeInTwo) {
    LoadSet();
    bool seen[2] = {};
    for (int round = 0; round < 20; ++round) {
        blacktonton::Work& w = PlaceTonton("BT", 10.0f, 12.0f);
        FarFrames(w, 60);
        ASSERT_EQ(&WatchProc, AiState(w.hAI));
        FarFrames(w, 1);
        const TaskProc state = AiState(w.hAI);
        ASSERT_TRUE(state == &WindUpProc || state == &WalkProc);
        seen[state == &WindUpProc ? 0 : 1] = true;
        DeleteGameObject(w.entry);
        Frames(1 + round % 3);
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

// A walk: 30 steps of 0.04 along the facing, the watch at count 31; bumped into the hero or a
// blocking object, it first goes back to where it stood before the last step.
TEST_F(BlackTontonTest, AWalkTakes30StepsOf004AlongItsFacingAndStepsBackWhenBumped) {
    LoadSet();
    blacktonton::Work& w = PlaceTonton("BT", 10.0f, 12.0f);
    PG::ChangeTaskProcess(w.hAI, &WalkProc);
    FarFrames(w, 30);
    EXPECT_NEAR(12.0f + 30 * 0.04f, w.vPos.z, 1e-4f);
    EXPECT_EQ(10.0f, w.vPos.x);
    EXPECT_NEAR(w.vPos.z, w.cSphere.sphere.z, 1e-6f) << "the sphere follows";
    EXPECT_EQ(&WalkProc, AiState(w.hAI));
    FarFrames(w, 1);
    EXPECT_EQ(&WatchProc, AiState(w.hAI));
    EXPECT_NEAR(12.0f + 30 * 0.04f, w.vPos.z, 1e-4f) << "count 31 takes no step";

    PG::ChangeTaskProcess(w.hAI, &WalkProc);
    FarFrames(w, 2);
    const float before = w.vPrevPos.z;
    FramesLatched(w.cSphere, 1, 0, MONS_HIT_HERO);
    EXPECT_NEAR(before + 0.04f, w.vPos.z, 1e-5f) << "back one step, then on by one";
}

// A rise of 0.3 or more keeps the step where it was and turns it a random one of eight ways; a
// lower one it walks up.
TEST_F(BlackTontonTest, RisingGroundOfPoint3OrMoreStopsAStepAndTurnsIt) {
    LoadSet();
    blacktonton::Work& w = PlaceTonton("BT", 19.98f, 20.0f);  // the step 0.5 high begins at x 20
    PG::ChangeTaskProcess(w.hAI, &DashProc);
    w.vDir = {1.0f, 0.0f, 0.0f};
    FarFrames(w, 1);
    EXPECT_FLOAT_EQ(19.98f, w.vPos.x);
    EXPECT_EQ(0.0f, w.vPos.y);
    EXPECT_NEAR(1.0f, std::hypot(w.vDir.x, w.vDir.z), 1e-5f);
    EXPECT_NEAR(YawOfDirection({w.vDir.x, w.vDir.z}), w.fYaw, 1e-5f);
}

// The wind-up faces the hero each frame for 60 frames; the dash then runs 30 steps of 0.15 along
// the wind-up's last facing wherever the hero goes, and ends in a wind-up again while the camera
// is near, else in a watch.
TEST_F(BlackTontonTest, AWindUpAimsAtTheHeroAndTheDashRuns30StepsOf015ThatWay) {
    LoadSet();
    FakeHero hero({10.0f, 0.0f, 30.0f});
    struct Case {
        bool nearAtTheEnd;
        TaskProc after;
    } cases[] = {{true, &WindUpProc}, {false, &WatchProc}};
    for (const Case& c : cases) {
        hero.position = {16.0f, 0.0f, 20.0f};
        blacktonton::Work& w = PlaceTonton("BT", 10.0f, 12.0f);
        PG::ChangeTaskProcess(w.hAI, &WindUpProc);
        FarFrames(w, 59);
        hero.position = {13.0f, 0.0f, 16.0f};  // the last facing: (0.6, 0, 0.8)
        FarFrames(w, 1);
        EXPECT_NEAR(0.6f, w.vDir.x, 1e-5f);
        EXPECT_EQ(10.0f, w.vPos.x) << "winding up on the spot";
        FarFrames(w, 1);
        ASSERT_EQ(&DashProc, AiState(w.hAI));
        hero.position = {0.0f, 0.0f, 0.0f};  // the dash keeps its way
        FarFrames(w, 30);
        EXPECT_NEAR(10.0f + 30 * 0.15f * 0.6f, w.vPos.x, 1e-3f);
        EXPECT_NEAR(12.0f + 30 * 0.15f * 0.8f, w.vPos.z, 1e-3f);
        c.nearAtTheEnd ? NearFrames(w, 1) : FarFrames(w, 1);
        EXPECT_EQ(c.after, AiState(w.hAI)) << c.nearAtTheEnd;
        DeleteGameObject(w.entry);
        Frames(1);
    }
}

// Only the position steps back: the sphere and the model stay where the dash took them.
TEST_F(BlackTontonTest, TouchingTheHeroEndsADashAtOnceItsPositionOneStepBack) {
    LoadSet();
    blacktonton::Work& w = PlaceTonton("BT", 10.0f, 12.0f);
    PG::ChangeTaskProcess(w.hAI, &DashProc);
    FarFrames(w, 5);
    const float before = w.vPrevPos.z;
    FramesLatched(w.cSphere, 1, MONS_ATTR_DRAWN, MONS_HIT_HERO);
    EXPECT_EQ(&WatchProc, AiState(w.hAI));
    EXPECT_FLOAT_EQ(before, w.vPos.z);
    EXPECT_FLOAT_EQ(before + 0.15f, w.cSphere.sphere.z);
    EXPECT_FLOAT_EQ(before + 0.15f, w.pSprite->rec.world.matrix.m[3][2]);
}

// A hit that leaves it alive flashes it; watching or winding up it goes on, walking or dashing it
// turns to the hero and watches. A killing one sends every state to the dying spin.
TEST_F(BlackTontonTest, AHitFlashesAndInterruptsOnlyAWalkOrADashAndAKillingOneSpinsIt) {
    LoadSet();
    FakeHero hero({10.0f, 0.0f, 6.0f});  // south of it
    struct Case {
        TaskProc state;
        std::uint32_t strike;
        TaskProc after;
        int hitPoints;
    } cases[] = {
        {&WatchProc, kBlow, &WatchProc, 5},  {&WindUpProc, kBlow, &WindUpProc, 5},
        {&WalkProc, kBlow, &WatchProc, 5},   {&DashProc, kBlow, &WatchProc, 5},
        {&WatchProc, kBlast, &DyingProc, 1}, {&WalkProc, kBlast, &DyingProc, 1},
    };
    for (const Case& c : cases) {
        blacktonton::Work& w = PlaceTonton("BT", 10.0f, 12.0f);
        PG::ChangeTaskProcess(w.hAI, c.state);
        FarFrames(w, 3);
        if (c.strike == kBlast) w.nHitPoints = 5;  // a blast costs 5
        const int count = w.nCount;
        Strike(w.cSphere, c.strike, c.strike == kBlast ? 0x200u : 0u);
        Frames(1);
        EXPECT_EQ(c.after, AiState(w.hAI));
        EXPECT_EQ(c.after == &DyingProc ? 0 : c.hitPoints, std::max(w.nHitPoints, 0));
        if (c.after != &DyingProc) {
            EXPECT_EQ(&Kind::FlashProc, AiState(w.hFlash));
            if (c.after != c.state) {
                EXPECT_NEAR(-1.0f, w.vDir.z, 1e-5f) << "faced the hero";
            } else {
                EXPECT_LE(w.nCount, 1) << "the flash restarted the shared counter from " << count;
            }
        }
        DeleteGameObject(w.entry);
        Frames(1);
    }
}

// Dying: sound 24, 60 frames of a spin faster and faster about pitch and roll (no hits taken),
// then dust, sound 27 and exactly two gold pieces, and it is gone.
TEST_F(BlackTontonTest, KilledItSpinsSixtyFramesTakingNoHitsThenLeavesTwoGold) {
    LoadSet();
    blacktonton::Work& w = PlaceTonton("BT", 10.0f, 12.0f);
    const Handle h = Task("BT");
    w.nHitPoints = 1;
    PlayedSounds sounds;
    Strike(w.cSphere, kBlow);
    Frames(1);
    ASSERT_EQ(&DyingProc, AiState(w.hAI));
    EXPECT_EQ(1, sounds.Count(24));
    const int hitPoints = w.nHitPoints;
    for (int n = 1; n <= 60; ++n) {
        Strike(w.cSphere, kBlast, 0x200);
        Frames(1);
        ASSERT_EQ(&DyingProc, AiState(w.hAI)) << n;
        EXPECT_NEAR(0.02f * n, w.fSpin, 1e-4f);
        EXPECT_NEAR(0.01f * n, w.fYaw, 1e-4f);
    }
    EXPECT_EQ(hitPoints, w.nHitPoints) << "no hits while dying";
    // The model turned by the spin about pitch and roll, the yaw with the half turn.
    TransformMatrix expected;
    expected.RotateZXY(1.2f, 0.6f + 3.14159265f, 1.2f);
    expected.Translate(10.0f, 0.0f, 12.0f);
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(expected.m.m[i / 4][i % 4], w.pSprite->rec.world.matrix.m[i / 4][i % 4], 1e-4f);
    EXPECT_EQ(0, sounds.Count(27));
    Latch(w.cSphere, 0);
    Frames(1);
    EXPECT_EQ(&Kind::DeathProc, AiState(w.hAI)) << "count 61";
    const int gold = CountProcess(&FieldItemGoldBounceProc);
    Frames(1);
    EXPECT_FALSE(PG::EnableTaskHandle(h));
    EXPECT_EQ(1, sounds.Count(27));
    EXPECT_EQ(gold + 2, CountProcess(&FieldItemGoldBounceProc));
}

// The death: sound 27, the dust where it stands and the two gold pieces at its sphere, and only
// then game data hears of it.
TEST_F(BlackTontonTest, DyingItSoundsDustsAndDropsItsGoldBeforeGameDataHearsOfIt) {
    LoadSet();
    blacktonton::Work& w = PlaceTonton("BT", 10.0f, 12.0f);
    const Handle h = Task("BT");
    w.vPos = {10.0f, 0.0f, 11.5f};  // stepped back off the hero, the sphere left at z 12
    PlayedSounds sounds;
    DefeatWitness witness(sounds);
    PG::ChangeTaskProcess(w.hAI, &Kind::DeathProc);
    Frames(1);
    ASSERT_FALSE(PG::EnableTaskHandle(h));
    EXPECT_EQ(1, std::count(DefeatWitness::soundsAtNotice.begin(), DefeatWitness::soundsAtNotice.end(), 27))
        << "the death sound has played when game data hears of the death";
    EXPECT_EQ(1, DefeatWitness::dustAtNotice) << "the dust is there";
    EXPECT_EQ(2, DefeatWitness::goldAtNotice) << "and the gold";
    EXPECT_EQ(1, sounds.Count(27));
    std::vector<Handle> dusts;
    SubTaskTable& table = GetGameObjectRegistryLink()->subTasks;
    SubTaskTable::Iterator it;
    for (Handle* t = it.FirstData(table); t != nullptr; t = it.NextData())
        if (ProcessOf(*t) == &DustProc) dusts.push_back(*t);
    it.End();
    ASSERT_EQ(1u, dusts.size());
    const DustWork& dust = *EffectWorkOf<DustWork>(dusts[0]);
    EXPECT_FLOAT_EQ(11.5f, dust.z) << "a quarter unit above the position, not the sphere";
    EXPECT_FLOAT_EQ(0.25f, dust.y);
}

}  // namespace
