// The JellySnail on flat ground with a stand-in hero: resting, crawling and its aimed shots, the
// shell the near camera drives it into, the lift, carry, put-down and throw sent as the hero sends
// them, its landings, a hit that leaves it alive in each state that can be hurt, and its death with
// the gold dropped before game data hears of it and the dust after.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "mons_fixture.h"
#include "shelled_answers.h"
#include "common/report.h"
#include "system/sound/played_sounds.h"
#include "system/spellcasting/spellcastingsystem.h"
#include "system/tools/geometry_vector.h"
#include "task/game/objmons/mons_jellysnail.h"
#include "task/game/task_fielditem.h"
#include "task/game/task_mt.h"
#include "typesafeprocess/p_system/gamedata_messages.h"

namespace {

using namespace jellysnail;
using JellyWork = jellysnail::Work;

constexpr std::uint32_t kNear = MONS_ATTR_NEAR_VIEW | MONS_ATTR_DRAWN;

std::vector<Handle> StraightShots() {
    std::vector<Handle> shots;
    SubTaskTable& table = GetGameObjectRegistryLink()->subTasks;
    SubTaskTable::Iterator it;
    for (Handle* h = it.FirstData(table); h != nullptr; h = it.NextData())
        if (ProcessOf(*h) == &MtShotLaunchA || ProcessOf(*h) == &MtShotFlyA) shots.push_back(*h);
    it.End();
    return shots;
}

class JellySnailTest : public MonsterKindTest<JellyWork> {
protected:
    void TearDown() override {
        Kind::ReleaseDoc();
        MonsterTest::TearDown();
    }
    // "@JELLYSNAIL DOC CREATE" and one JellySnail "JS0" at (x, 0, z); its record.
    JellyWork& PlaceJelly(float x = 30.0f, float z = 20.0f) {
        WriteModel("mons/JellySnail/JellySnail00");
        WriteMotion("mons/JellySnail/JellySnail00.kgy", NPC_TEST_BONES, 1.0f);
        WriteMotion("mons/JellySnail/JellySnail01.kgy", NPC_TEST_BONES, 2.0f);
        EXPECT_EQ(1, Run("@JELLYSNAIL DOC CREATE"));
        EXPECT_EQ(1, Run("@JELLYSNAIL VIEW JS0 " + std::to_string(x) + " 0 " + std::to_string(z)));
        hMain = Task("JS0");
        return Jelly();
    }
    JellyWork& Jelly() const { return Mons(); }
    // Carried in the hero's hands at the point.
    void Carry(const Vector3& hands) {
        Enter(&ShellProc);
        MsgLift.Send(hMain, Handle());
        MsgSetPosition.Send(hMain, &hands, Handle());
        MsgLiftDone.Send(hMain, Handle());
        ASSERT_EQ(&CarriedProc, State());
        MsgSetPosition.Send(hMain, &hands, Handle());
    }

    PlayedSounds sounds;
};

TEST_F(JellySnailTest, ItRestsInItsCategoryAndAnswersItsOwnPositionField) {
    JellyWork& w = PlaceJelly(30.0f, 20.0f);
    EXPECT_EQ(&RestProc, State());
    EXPECT_EQ(7, w.cSphere.nCategory);
    EXPECT_EQ(0.8f, w.cSphere.sphere.radius);
    EXPECT_EQ(3, w.nHitPoints);
    EXPECT_EQ(&w.vPos, MsgGetPosition.Send(hMain, Handle())) << "the position field, not the sphere";
    EXPECT_EQ(0, MsgGetFlags.Send(hMain, Handle()));
    // Facing its velocity (0, 0, 1): examinable from the south only.
    const Vector3 north{0.0f, 0.0f, 1.0f}, south{0.0f, 0.0f, -1.0f};
    EXPECT_EQ(1, MsgCanExamine.Send(hMain, &north, Handle()));
    EXPECT_EQ(0, MsgCanExamine.Send(hMain, &south, Handle()));
    // Rests 60 frames, then crawls 0.02 a frame in one of eight directions for 90.
    Quiet(60);
    EXPECT_EQ(&RestProc, State());
    Quiet(1);
    ASSERT_EQ(&CrawlProc, State());
    EXPECT_NEAR(0.02f, Length3(w.vVelocity), 1e-6f);
    const Vector3 start = w.vPos;
    EXPECT_EQ(91, FramesIn(&CrawlProc)) << "90 steps, at rest in the 91st frame";
    EXPECT_EQ(&RestProc, State());
    EXPECT_NEAR(90 * 0.02f, Length3(w.vPos - start), 1e-3f);
    EXPECT_EQ(w.vPos.x, w.cSphere.sphere.x);
    EXPECT_EQ(w.vPos.z, w.pSprite->rec.world.matrix.m[3][2]);
}

TEST_F(JellySnailTest, RestingWhenTheNearCameraTouchesItItShellsAtOnceFor151Frames) {
    struct Case {
        const char* what;
        std::uint32_t categories, attributes;
        bool shells;
    } cases[] = {{"the near sphere", MONS_HIT_VIEW, kNear, true},
                 {"only the middle sphere", MONS_HIT_VIEW, MONS_ATTR_DRAWN, false},
                 {"the near mark without a camera sphere", 0, kNear, false}};
    JellyWork& w = PlaceJelly();
    for (const Case& c : cases) {
        Enter(&RestProc);
        Quiet(1, c.attributes, c.categories);
        EXPECT_EQ(c.shells, State() == &ShellProc) << c.what;
    }
    Enter(&RestProc);
    Quiet(1, kNear, MONS_HIT_VIEW);
    ASSERT_EQ(&ShellProc, State());
    EXPECT_EQ(2, w.cSphere.nCategory);
    // The camera staying near does not hold it in: it comes out at its 151st frame.
    int frames = 0;
    for (frames = 1; frames <= 200; ++frames) {
        Quiet(1, kNear, MONS_HIT_VIEW);
        if (State() != &ShellProc) break;
    }
    EXPECT_EQ(151, frames);
    EXPECT_EQ(&RestProc, State());
    EXPECT_EQ(7, w.cSphere.nCategory);
}

TEST_F(JellySnailTest, ACrawlFiresAtMostFiveAimedShotsAtCounts10To50WhileTheCameraIsNear) {
    FakeHero hero({33.0f, 1.5f, 24.0f});
    struct Case {
        const char* what;
        std::uint32_t categories, attributes;
        std::vector<int> frames;
    } cases[] = {{"near", MONS_HIT_VIEW, kNear, {10, 20, 30, 40, 50}},
                 {"in drawing range only", MONS_HIT_VIEW, MONS_ATTR_DRAWN, {}},
                 {"far", 0, 0, {}}};
    JellyWork& w = PlaceJelly(30.0f, 20.0f);
    for (const Case& c : cases) {
        Enter(&CrawlProc);
        w.vVelocity = {0.02f, 0.0f, 0.0f};
        std::vector<int> fired;
        for (int frame = 1; frame <= 90; ++frame) {
            const std::vector<Handle> before = StraightShots();
            const Vector3 from = w.vPos;
            Quiet(1, c.attributes, c.categories);
            ASSERT_EQ(&CrawlProc, State()) << c.what << " frame " << frame;
            for (Handle h : StraightShots()) {
                if (std::find(before.begin(), before.end(), h) != before.end()) continue;
                fired.push_back(frame);
                const MtShotWorkA& shot = *EffectWorkOf<MtShotWorkA>(h);
                EXPECT_NEAR(from.x, shot.vPos.x, 1e-5f) << frame;
                EXPECT_NEAR(from.y + 0.5f, shot.vPos.y, 1e-5f) << frame;
                const Vector3 aim = Normalized(hero.position - from) * 0.2f;  // in three dimensions
                EXPECT_NEAR(aim.x, shot.vVel.x, 1e-5f) << frame;
                EXPECT_NEAR(aim.y, shot.vVel.y, 1e-5f) << frame;
                EXPECT_NEAR(aim.z, shot.vVel.z, 1e-5f) << frame;
            }
        }
        EXPECT_EQ(c.frames, fired) << c.what;
        for (Handle h : StraightShots()) MsgDelete.Send(h, Handle());
    }
}

TEST_F(JellySnailTest, OutOfItsShellBlowsHurtInItHitsOnlyClangAndTheThirdKills) {
    JellyWork& w = PlaceJelly();
    Enter(&ShellProc);
    Hit(0x200);
    EXPECT_EQ(3, w.nHitPoints);
    EXPECT_EQ(1, sounds.Count(26));
    EXPECT_EQ(&Kind::FlashIdleProc, AiState(w.hFlash));
    for (TaskProc state : {&RestProc, &CrawlProc}) {
        Enter(state);
        Hit(0x200);
        EXPECT_EQ(&Kind::FlashProc, AiState(w.hFlash));
        Quiet(3);
    }
    EXPECT_EQ(1, w.nHitPoints);
    Enter(&RestProc);
    Hit(0x800);  // a blast
    EXPECT_EQ(&Kind::DeathProc, State());
}

// A hit that leaves it alive starts the flash, which restarts the shared counter, and the frame
// goes on: resting with the near camera on it, it withdraws in that frame; crawling near, it fires
// at the restarted count and steps; soft, it takes a new course at the restarted count and steps.
// A hit that kills ends the frame.
TEST_F(JellySnailTest, AHitThatLeavesItAliveFlashesItAndTheStatesFrameGoesOn) {
    FakeHero hero({33.0f, 1.5f, 24.0f});
    struct Case {
        const char* what;
        TaskProc state;
        std::uint32_t heroFlags;
        int hitPoints;
        TaskProc after;
        int shots;
        float step;
    } cases[] = {
        {"resting", &RestProc, 0, 3, &ShellProc, 0, 0.0f},
        {"crawling", &CrawlProc, 0, 3, &CrawlProc, 1, 0.02f},
        {"soft", &SoftProc, HERO_SEE_THROUGH, 3, &SoftProc, 0, 0.02f},
        {"crawling, struck down", &CrawlProc, 0, 1, &Kind::DeathProc, 0, 0.0f},
    };
    JellyWork& w = PlaceJelly(30.0f, 20.0f);
    for (const Case& c : cases) {
        hero.flags = c.heroFlags;
        PG::ChangeTaskProcess(w.hFlash, &Kind::FlashIdleProc);
        Enter(c.state);
        w.vVelocity = {0.02f, 0.0f, 0.0f};
        w.nHitPoints = c.hitPoints;
        const Vector3 from = w.vPos;
        const std::size_t shots = StraightShots().size();
        Latch(w.cSphere, kNear, MONS_HIT_VIEW | 0x200, 0x200);
        Frames(1);
        EXPECT_EQ(c.after, State()) << c.what;
        EXPECT_EQ(c.hitPoints - 1, w.nHitPoints) << c.what;
        if (c.after != &Kind::DeathProc) {
            EXPECT_EQ(&Kind::FlashProc, AiState(w.hFlash)) << c.what;
        }
        EXPECT_EQ(shots + c.shots, StraightShots().size()) << c.what;
        EXPECT_NEAR(c.step, Length3(w.vPos - from), 1e-5f) << c.what;
        for (Handle h : StraightShots()) MsgDelete.Send(h, Handle());
    }
}

// Game data hears of the death through the owner of the spell field "GAMEDATA": the gold is
// dropped before, the dust cloud comes after.
TEST_F(JellySnailTest, DyingItDropsItsGoldBeforeGameDataHearsOfItAndDustsAfter) {
    JellyWork& w = PlaceJelly();
    DefeatWitness witness(sounds);
    w.nHitPoints = 1;
    Hit(0x200);
    ASSERT_EQ(&Kind::DeathProc, State());
    Quiet(1);
    EXPECT_FALSE(PG::EnableTaskHandle(hMain));
    EXPECT_EQ(1, DefeatWitness::goldAtNotice) << "the gold is there when game data hears of the death";
    EXPECT_EQ(0, DefeatWitness::dustAtNotice) << "the dust is not";
    EXPECT_EQ(1, CountProcess(&FieldItemGoldBounceProc));
    EXPECT_EQ(1, CountProcess(&DustProc));
    EXPECT_EQ(0, sounds.Count(4)) << "no death sound of its own";
}

// Which forwarded messages each state answers, which it reports as "Invalid State" with -1 and
// where a position order stops the game ("0").
TEST_F(JellySnailTest, EachStateAnswersItsOwnForwardedMessagesAndAFlyingOneStopsOnAPosition) {
    JellyWork& w = PlaceJelly();
    const auto reset = [&] {
        w.vPos = {30.0f, 0.0f, 20.0f};
        w.cSphere.SetPosition(30.0f, 0.0f, 20.0f);
    };
    ExpectShelledAnswers(hMain, w.hAI, {30.0f, 0.0f, 20.0f}, reset, {
        //                              probe lift set done drop throw put
        {"RestProc", &RestProc,         {0, 0, 0, 0, 0, 0, 0}},
        {"CrawlProc", &CrawlProc,       {0, 0, 0, 0, 0, 0, 0}},
        {"SoftProc", &SoftProc,         {0, 0, 0, 0, 0, 0, 0}},
        {"ShellProc", &ShellProc,       {1, 1, 0, 0, 0, 0, 0}},
        {"LiftedProc", &LiftedProc,     {0, 0, 1, 1, 1, 0, 0}},
        {"CarriedProc", &CarriedProc,   {0, 0, 1, 0, 0, 1, 1}},
        {"ThrownProc", &ThrownProc,     {0, 0, 2, 0, 0, 0, 0}},
        {"DeathProc", &Kind::DeathProc,       {0, 0, 0, 0, 0, 0, 0}},
    });
    // The lift probe tests the sphere of radius 0.8 itself.
    Enter(&ShellProc);
    const Vector3 edge{30.75f, 0.0f, 20.0f}, beyond{30.85f, 0.0f, 20.0f};
    EXPECT_EQ(1, MsgLiftProbe.Send(hMain, &edge, Handle()));
    EXPECT_EQ(0, MsgLiftProbe.Send(hMain, &beyond, Handle()));
}

TEST_F(JellySnailTest, LiftedOnlyTheSphereFollowsTheHandsCarriedThePositionToo) {
    JellyWork& w = PlaceJelly(30.0f, 20.0f);
    Enter(&ShellProc);
    MsgLift.Send(hMain, Handle());
    ASSERT_EQ(&LiftedProc, State());
    const Vector3 hands{30.3f, 1.0f, 20.4f};
    MsgSetPosition.Send(hMain, &hands, Handle());
    EXPECT_EQ(hands.y, w.cSphere.sphere.y);
    EXPECT_EQ(hands.x, w.pSprite->rec.world.matrix.m[3][0]);
    EXPECT_EQ(0.0f, w.vPos.y) << "the position stays where it was lifted from";
    EXPECT_EQ(2, w.cSphere.nCategory);
    // A blow in his hands only sounds.
    Hit(0x200);
    EXPECT_EQ(1, sounds.Count(26));
    EXPECT_EQ(3, w.nHitPoints);
    MsgLiftDone.Send(hMain, Handle());
    ASSERT_EQ(&CarriedProc, State());
    const Vector3 carried{31.0f, 1.1f, 21.0f};
    MsgSetPosition.Send(hMain, &carried, Handle());
    EXPECT_EQ(carried.x, w.vPos.x);
    EXPECT_EQ(carried.y, w.cSphere.sphere.y);
}

// Put down, it stays in its shell at the point itself, whatever the ground below (no step test),
// and later crawls on from there.
TEST_F(JellySnailTest, PutDownItStaysInItsShellAtThePointAndLaterCrawlsOnFromThere) {
    JellyWork& w = PlaceJelly();
    for (float height : {0.0f, 0.15f, 0.6f}) {
        Carry({30.0f, 1.0f, 20.5f});
        const Vector3 at{31.0f, height, 21.0f};
        MsgPutAt.Send(hMain, &at, Handle());
        EXPECT_EQ(&ShellProc, State()) << height;
        EXPECT_EQ(height, w.vPos.y) << height;
        EXPECT_EQ(height, w.cSphere.sphere.y) << height;
        EXPECT_EQ(at.x, w.pSprite->rec.world.matrix.m[3][0]) << height;
        EXPECT_EQ(2, w.cSphere.nCategory) << height;
    }
    EXPECT_EQ(151, FramesIn(&ShellProc, 200, 0));
    Quiet(61, 0);
    ASSERT_EQ(&CrawlProc, State());
    Quiet(1, 0);
    EXPECT_NEAR(0.02f, std::hypot(w.vPos.x - 31.0f, w.vPos.z - 21.0f), 1e-4f) << "from the put-down point";
}

TEST_F(JellySnailTest, ThrownItStartsUpwardsByItsStrengthHeldAtPointFourAndSettlesAtItsThirdLanding) {
    // The rebounds start at half the launch: from 0.1 that is below the gravity, so it only
    // settles; the rest hop up visibly twice.
    struct Case {
        float strength, launch;
        int hops;  // landings after a rise
    } cases[] = {{0.0f, 0.1f, 1}, {0.1f, 0.2f, 3}, {0.15f, 0.25f, 3}, {0.3f, 0.4f, 3}, {0.6f, 0.4f, 3}};
    JellyWork& w = PlaceJelly(30.0f, 20.0f);
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.launch, ThrowLaunch(c.strength));
        w.vPos = {30.0f, 0.0f, 20.0f};
        Carry({30.0f, 1.0f, 20.0f});
        const ThrowParam toss{0.0f, 0.0f, 1.0f, c.strength};
        MsgThrow.Send(hMain, &toss, Handle());
        ASSERT_EQ(&ThrownProc, State()) << c.strength;
        EXPECT_EQ(9, w.cSphere.nCategory);
        EXPECT_NEAR(c.strength, w.vVelocity.z, 1e-6f);
        EXPECT_FLOAT_EQ(c.launch, w.bounce.startSpeed()) << c.strength;
        // Counts its landings: a frame whose rise turned into a fall onto the ground.
        int landings = 0;
        float lastY = w.vPos.y;
        float step = w.vVelocity.z;
        int frames = 0;
        while (State() == &ThrownProc && frames < 200) {
            Quiet(1);
            ++frames;
            if (w.vPos.y == 0.0f && lastY > 0.0f) ++landings;
            if (State() == &ThrownProc && landings > 0 && landings < 3) {
                EXPECT_LE(w.vVelocity.z, step + 1e-6f);
                step = w.vVelocity.z;
            }
            lastY = w.vPos.y;
        }
        EXPECT_EQ(&ShellProc, State()) << c.strength;
        EXPECT_EQ(c.hops, landings) << "strength " << c.strength;
        EXPECT_EQ(0, w.bounce.bouncesLeft()) << "in at the third landing; strength " << c.strength;
        EXPECT_EQ(2, w.cSphere.nCategory);
    }
}

TEST_F(JellySnailTest, DroppedDuringTheLiftItFallsOntoItsSpotWithTheBounceItHad) {
    JellyWork& w = PlaceJelly(30.0f, 20.0f);
    // A throw leaves its bounce spent; a drop later does not start it again.
    Carry({30.0f, 1.0f, 20.0f});
    const ThrowParam toss{0.0f, 0.0f, 1.0f, 0.1f};
    MsgThrow.Send(hMain, &toss, Handle());
    ASSERT_GT(FramesIn(&ThrownProc), 0);
    const Vector3 spot = w.vPos;
    const float start = w.bounce.startSpeed();
    const int left = w.bounce.bouncesLeft();
    Enter(&ShellProc);
    MsgLift.Send(hMain, Handle());
    const Vector3 hands{spot.x + 0.4f, 1.0f, spot.z + 0.4f};
    MsgSetPosition.Send(hMain, &hands, Handle());
    MsgDrop.Send(hMain, Handle());
    ASSERT_EQ(&ThrownProc, State());
    EXPECT_EQ(0.0f, Length3(w.vVelocity));
    EXPECT_EQ(start, w.bounce.startSpeed()) << "the bounce is not restarted";
    EXPECT_EQ(left, w.bounce.bouncesLeft());
    EXPECT_GT(FramesIn(&ThrownProc), 0);
    EXPECT_EQ(&ShellProc, State());
    EXPECT_EQ(spot.x, w.vPos.x) << "back onto the spot it was lifted from";
    EXPECT_EQ(spot.z, w.vPos.z);
    EXPECT_EQ(spot.x, w.cSphere.sphere.x);
}

TEST_F(JellySnailTest, WhileTheHeroIsSeeThroughItCrawlsSoftAndTurnsEvery30Frames) {
    FakeHero hero({5.0f, 0.0f, 5.0f});
    JellyWork& w = PlaceJelly();
    hero.flags = HERO_SEE_THROUGH;
    Quiet(1, kNear, MONS_HIT_VIEW);
    ASSERT_EQ(&SoftProc, State()) << "see-through wins over the near camera";
    int turns = 0;
    Vector3 v = w.vVelocity;
    for (int n = 0; n < 90; ++n) {
        Quiet(1, kNear, MONS_HIT_VIEW);
        ASSERT_EQ(&SoftProc, State());
        if (w.vVelocity.x != v.x || w.vVelocity.z != v.z) ++turns;
        v = w.vVelocity;
    }
    EXPECT_LE(turns, 3) << "a new course at most every 30 frames";
    EXPECT_TRUE(StraightShots().empty()) << "no shots while soft";
    Hit(0x200);
    EXPECT_EQ(2, w.nHitPoints);
    hero.flags = 0;
    Quiet(1);
    EXPECT_EQ(&RestProc, State());
}

}  // namespace
