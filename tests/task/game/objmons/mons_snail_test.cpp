// The Snail with a stand-in hero over ground with a low step (0.5), a 0.7 and a 1.0 block and a
// deep pit: its wait and walk, the walk's shots, the shell and its recount while the camera is
// close, the crawl over steps and drops, the flash that ends in its 16th frame, the carrier's
// messages (the wider probe of kind 1, put-down classes, the throw and its rebounds) and death.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "mons_fixture.h"
#include "shelled_answers.h"
#include "common/report.h"
#include "system/sound/played_sounds.h"
#include "system/tools/geometry_vector.h"
#include "task/game/effect_spark.h"
#include "task/game/objmons/mons_snail.h"
#include "task/game/task_effect.h"
#include "task/game/task_fielditem.h"
#include "task/game/task_mt.h"

namespace {

using namespace snail;
using SnailWork = snail::Work;

// These are the x spans of the 0.7 and 1.0 blocks. Ground() lays them over the same z band as the
// low step.
constexpr float kBlock7X0 = 60.0f, kBlock7X1 = 62.0f, kBlock10X0 = 70.0f, kBlock10X1 = 72.0f;
constexpr std::uint32_t kDrawn = MONS_ATTR_DRAWN;
// The close camera mark always comes together with the drawn mark in these tests.
constexpr std::uint32_t kClose = MONS_ATTR_NEAR_VIEW | MONS_ATTR_DRAWN;

// Collects every registered object running a straight shot, either launching or flying. Comparing
// the list before and after a frame exposes the shots that frame made.
std::vector<Handle> StraightShots() {
    std::vector<Handle> shots;
    SubTaskTable& table = GetGameObjectRegistryLink()->subTasks;
    SubTaskTable::Iterator it;
    for (Handle* h = it.FirstData(table); h != nullptr; h = it.NextData())
        if (ProcessOf(*h) == &MtShotLaunchA || ProcessOf(*h) == &MtShotFlyA) shots.push_back(*h);
    // The registry iteration is ended before the list is returned.
    it.End();
    return shots;
}

class SnailTest : public MonsterKindTest<SnailWork> {
protected:
    TestGround Ground() const override {
        TestGround ground = MonsterTest::Ground();
        // The base ground gains two floors, one at height 0.7 and one at 1.0, between kStepZ0 and
        // kStepZ1.
        ground.Floor(kBlock7X0, kStepZ0, kBlock7X1, kStepZ1, 0.7f).Floor(kBlock10X0, kStepZ0, kBlock10X1, kStepZ1, 1.0f);
        return ground;
    }
    void TearDown() override {
        Kind::ReleaseDoc();
        MonsterTest::TearDown();
    }
    // "@SNAIL DOC CREATE" (once) and a Snail of the name at (x, y, z); its record.
    SnailWork& PlaceSnail(const char* name = "SN0", float x = 30.0f, float z = 20.0f, float y = 0.0f) {
        // The model, its two motions and the set are written only for the first Snail. Later ones
        // reuse the loaded set.
        if (!IsModelDocLoaded(Kind::doc)) {
            WriteModel("mons/snail/snail00");
            WriteMotion("mons/snail/snail00.kgy", NPC_TEST_BONES, 1.0f);
            WriteMotion("mons/snail/snail01.kgy", NPC_TEST_BONES, 2.0f);
            EXPECT_EQ(1, Run("@SNAIL DOC CREATE"));
        }
        EXPECT_EQ(1, Run(std::string("@SNAIL VIEW ") + name + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                         std::to_string(z)));
        // Mons(), State(), Enter() and Hit() work on hMain, so the most recently placed Snail
        // becomes the subject.
        hMain = Task(name);
        return Snail();
    }
    SnailWork& Snail() const { return Mons(); }
    // Walking from (x, z) along the direction at the walking speed.
    void Walk(Vector3 direction) {
        // The state is entered first, then its chosen direction and speed are overwritten so the
        // walk is predictable.
        Enter(&WalkProc);
        Snail().vDir = direction;
        Snail().fSpeed = WALK_SPEED;
    }
    void Carry() {
        // Only ShellProc answers the lift message, so the Snail must be in its shell before lift
        // and lift-done can reach CarriedProc.
        Enter(&ShellProc);
        MsgLift.Send(hMain, Handle());
        MsgLiftDone.Send(hMain, Handle());
        ASSERT_EQ(&CarriedProc, State());
    }

    PlayedSounds sounds;
};

TEST_F(SnailTest, ItsHitTestWidensToHalfAUnitForTheCarriersProbeOnly) {
    SnailWork& w = PlaceSnail();
    EXPECT_EQ(7, w.cSphere.nCategory);
    EXPECT_EQ(0.25f, w.cSphere.sphere.radius);
    EXPECT_EQ(3, w.nHitPoints);
    EXPECT_EQ(&WaitProc, State());
    // The position answer points at the sphere's own x, y and z, not at a copy.
    EXPECT_EQ(reinterpret_cast<const Vector3*>(&w.cSphere.sphere.x), MsgGetPosition.Send(hMain, Handle()));
    struct Case {
        int kind;
        float offset;
        Param inside;
    } cases[] = {{1, 0.2f, 1}, {1, 0.45f, 1}, {1, 0.55f, 0}, {0, 0.2f, 1}, {0, 0.45f, 0}, {2, 0.45f, 0}};
    for (const Case& c : cases) {
        HitTestParam q;
        q.code = c.kind;
        q.x = 30.0f + c.offset;
        q.y = 0.0f;
        q.z = 20.0f;
        EXPECT_EQ(c.inside, MsgHitTest.Send(hMain, &q, Handle())) << "kind " << c.kind << " at " << c.offset;
        // After every probe the radius is back at 0.25, so the wider test never leaks into later
        // hits.
        EXPECT_EQ(0.25f, w.cSphere.sphere.radius) << "the radius is put back";
    }
    // The shell's lift probe is the test of kind 1.
    Enter(&ShellProc);
    const Vector3 near{30.45f, 0.0f, 20.0f}, far{30.55f, 0.0f, 20.0f};
    // The lift probe gives the same 0.45 inside and 0.55 outside split as kind 1.
    EXPECT_EQ(1, MsgLiftProbe.Send(hMain, &near, Handle()));
    EXPECT_EQ(0, MsgLiftProbe.Send(hMain, &far, Handle()));
}

TEST_F(SnailTest, ItIsDrawnWithTheGameTexture3AndTheAttributeWord0) {
    // Slot 3 and slot 1 hold different values, showing the sprite takes its texture from slot 3.
    GetGameRun().gameTextures[3] = 11;
    GetGameRun().gameTextures[1] = 5;
    SnailWork& w = PlaceSnail();
    EXPECT_EQ(11, w.pSprite->rec.textureSlot) << "the monsters' sheet";
    EXPECT_EQ(0u, w.pSprite->rec.attribute) << "textured, no vertex colours";
    EXPECT_EQ(0xFFFFFF00u, w.pSprite->rec.colour);
    EXPECT_EQ(1, w.pSprite->GetSubLayer());
    // The visibility gate only hides and shows it.
    FramesLatched(w.cSphere, 1, 0);
    // With nothing latched the attribute becomes exactly ATR_HIDE, and drawn clears it back to 0.
    // No other bit is touched.
    EXPECT_EQ(ATR_HIDE, w.pSprite->rec.attribute);
    FramesLatched(w.cSphere, 1, kDrawn);
    EXPECT_EQ(0u, w.pSprite->rec.attribute);
}

TEST_F(SnailTest, AwayFromTheCameraItWaits61FramesAndWalks91InTurnEachWalkANewDirection) {
    SnailWork& w = PlaceSnail();
    for (int round = 0; round < 3; ++round) {
        // Each wait lasts 61 frames with nothing latched, including the frame on which the walk
        // begins.
        EXPECT_EQ(61, FramesIn(&WaitProc, 100, 0)) << round;
        ASSERT_EQ(&WalkProc, State());
        EXPECT_EQ(0.02f, w.fSpeed);
        EXPECT_NEAR(1.0f, std::hypot(w.vDir.x, w.vDir.z), 1e-5f);
        // Dividing the heading by pi/4 must give a whole number, one of the eight directions.
        const float angle = std::atan2(w.vDir.z, w.vDir.x) / (std::numbers::pi_v<float> / 4.0f);
        EXPECT_NEAR(std::round(angle), angle, 1e-4f) << "one of the eight directions";
        const Vector3 start = w.cSphere.GetPosition();
        EXPECT_EQ(91, FramesIn(&WalkProc, 100, 0)) << round;
        // Ninety steps of 0.02 make 1.8 in 91 frames, so one walk frame takes no step.
        EXPECT_NEAR(90 * 0.02f, Length3(w.cSphere.GetPosition() - start), 1e-3f);
        EXPECT_EQ(&WaitProc, State());
        EXPECT_NE(0u, w.pSprite->rec.attribute & ATR_HIDE) << "hidden out of the camera's middle sphere";
    }
}

TEST_F(SnailTest, AWalkShootsWhileACameraSphereAndTheMiddleMarkTouchItAtMost5Shots) {
    FakeHero hero({34.0f, 1.2f, 23.0f});
    struct Case {
        const char* what;
        std::uint32_t categories, attributes;
        std::vector<int> frames;
    } cases[] = {{"the middle sphere", MONS_HIT_VIEW, kDrawn, {10, 20, 30, 40, 50}},
                 {"the middle mark without a camera sphere", 0, kDrawn, {}},
                 {"a camera sphere without the middle mark", MONS_HIT_VIEW, 0x800000, {}},
                 {"nothing", 0, 0, {}}};
    SnailWork& w = PlaceSnail();
    for (const Case& c : cases) {
        // Every case restarts from the same point heading +x, so the frame numbers compare case by
        // case.
        w.cSphere.SetPosition(30.0f, 0.0f, 20.0f);
        Walk({1.0f, 0.0f, 0.0f});
        std::vector<int> fired;
        for (int frame = 1; frame <= 90; ++frame) {
            const std::vector<Handle> before = StraightShots();
            const Vector3 from = w.cSphere.GetPosition();
            Quiet(1, c.attributes, c.categories);
            ASSERT_EQ(&WalkProc, State()) << c.what << " frame " << frame;
            for (Handle h : StraightShots()) {
                if (std::find(before.begin(), before.end(), h) != before.end()) continue;
                fired.push_back(frame);
                const MtShotWorkA& shot = *EffectWorkOf<MtShotWorkA>(h);
                // Each shot starts 0.5 above where the Snail stood before that frame. It flies at
                // 0.2 along the line to the hero from that same point.
                EXPECT_NEAR(from.y + 0.5f, shot.vPos.y, 1e-5f);
                const Vector3 aim = Normalized(hero.position - from) * 0.2f;
                EXPECT_NEAR(aim.x, shot.vVel.x, 1e-5f) << frame;
                EXPECT_NEAR(aim.y, shot.vVel.y, 1e-5f) << frame;
                EXPECT_NEAR(aim.z, shot.vVel.z, 1e-5f) << frame;
            }
        }
        EXPECT_EQ(c.frames, fired) << c.what;
        // Leftover shots are deleted so they do not carry into the next case.
        for (Handle h : StraightShots()) MsgDelete.Send(h, Handle());
    }
}

TEST_F(SnailTest, TheCloseCameraShellsItRecountsItsTimeAndItComesOut150FramesAfterItLeaves) {
    SnailWork& w = PlaceSnail();
    for (TaskProc from : {&WaitProc, &WalkProc}) {
        Enter(from);
        // From either waiting or walking, one close frame sends it into its shell and its sphere
        // into category 2.
        Quiet(1, kClose);
        EXPECT_EQ(&ShellProc, State());
        EXPECT_EQ(2, w.cSphere.nCategory);
    }
    Quiet(300, kClose);
    EXPECT_EQ(&ShellProc, State()) << "held in while the camera stays close";
    // A blow on the shell only clangs.
    Hit(0x200, kClose);
    EXPECT_EQ(3, w.nHitPoints);
    EXPECT_EQ(1, sounds.Count(26));
    EXPECT_EQ(&Kind::FlashIdleProc, AiState(w.hFlash));
    // With the camera gone it spends 151 frames in ShellProc before returning to WaitProc with
    // category 7.
    EXPECT_EQ(151, FramesIn(&ShellProc, 300));
    EXPECT_EQ(&WaitProc, State());
    EXPECT_EQ(7, w.cSphere.nCategory);
}

TEST_F(SnailTest, ItCrawlsUpToPointSevenTurnsBackAtHigherGroundAndFollowsAnyDrop) {
    struct Case {
        const char* what;
        const char* name;
        float x, z;
        Vector3 dir;
        float height;  // where it ends: on the ground there, or turned back at 0
        bool turns;
    } cases[] = {{"a 0.5 step", "A", kStepX0 - 0.5f, 20.0f, {1, 0, 0}, kStepHeight, false},
                 {"a 0.7 block", "B", kBlock7X0 - 0.5f, 20.0f, {1, 0, 0}, 0.0f, true},
                 {"a 1.0 block", "C", kBlock10X0 - 0.5f, 20.0f, {1, 0, 0}, 0.0f, true},
                 {"a pit 20 deep", "D", kPitX0 - 0.5f, 45.0f, {1, 0, 0}, kPitDepth, false}};
    for (const Case& c : cases) {
        SnailWork& w = PlaceSnail(c.name, c.x, c.z);
        Walk(c.dir);
        Quiet(40, 0);
        // Being turned back shows as a negative x in its direction.
        EXPECT_EQ(c.turns, w.vDir.x < 0.0f) << c.what;
        EXPECT_NEAR(c.height, w.cSphere.sphere.y, 1e-4f) << c.what;
        if (c.turns) {
            // A turned Snail ends short of the edge it met.
            EXPECT_LT(w.cSphere.sphere.x, c.x + 0.5f) << c.what;
        }
    }
}

TEST_F(SnailTest, HitWhileWalkingItFlashesWithoutEffectsEndingInItsSixteenthFrameAndWalks91More) {
    SnailWork& w = PlaceSnail();
    Walk({0.0f, 0.0f, 1.0f});
    Quiet(30);
    const int flashes = CountProcess(&HitFlashProc), sparks = CountProcess(&SparkBurstTaskProc);
    Hit(0x200);
    EXPECT_EQ(2, w.nHitPoints);
    // Only the hit's own flash and spark tasks are added, one of each. Walking adds no effects of
    // its own.
    EXPECT_EQ(flashes + 1, CountProcess(&HitFlashProc)) << "the hit's own flash only";
    EXPECT_EQ(sparks + 1, CountProcess(&SparkBurstTaskProc)) << "the hit's own sparks only";
    int frame = 1;  // the hit's frame was the flash's first
    // The 40-frame limit stops the loop if the flash never ends.
    while (AiState(w.hFlash) == &Kind::FlashProc && frame < 40) {
        Quiet(1);
        ++frame;
    }
    EXPECT_EQ(16, frame) << "the flash ends in its 16th frame";
    EXPECT_EQ(0u, w.pSprite->rec.attribute & ATR_ENABLE_COLOR);
    // The hit restarts the walk's count at 0, so a full 91-frame walk follows.
    EXPECT_EQ(0, w.nCount) << "the walk's count starts again";
    EXPECT_EQ(91, FramesIn(&WalkProc));
}

TEST_F(SnailTest, PutDownItStandsAndComesOutOrAboveADropItFallsIntoItsShell) {
    struct Case {
        float x, y;
        TaskProc state;
        float lands;
    } cases[] = {{30.0f, 0.0f, &WaitProc, 0.0f},
                 {30.0f, 0.2f, &WaitProc, 0.0f},
                 {30.0f, 0.25f, &ThrownProc, 0.0f},
                 {30.0f, 1.0f, &ThrownProc, 0.0f},
                 {21.0f, 0.2f, &WaitProc, kStepHeight}};  // onto the higher step
    SnailWork& w = PlaceSnail();
    for (const Case& c : cases) {
        Carry();
        const Vector3 at{c.x, c.y, 20.0f};
        MsgPutAt.Send(hMain, &at, Handle());
        EXPECT_EQ(c.state, State()) << c.y;
        // The previous position and the model's y are set in the same message as the sphere, so
        // nothing lags by a frame.
        EXPECT_EQ(w.cSphere.sphere.y, w.vPrevPos.y);
        EXPECT_EQ(w.cSphere.sphere.y, w.pSprite->rec.world.matrix.m[3][1]);
        if (c.state == &WaitProc) {
            EXPECT_EQ(c.lands, w.cSphere.sphere.y) << c.y;
            EXPECT_EQ(7, w.cSphere.nCategory) << "out at once";
            continue;
        }
        // A falling Snail starts at the height it was put, with no forward speed.
        EXPECT_EQ(c.y, w.cSphere.sphere.y);
        EXPECT_EQ(0.0f, w.fSpeed);
        EXPECT_GT(FramesIn(&ThrownProc), 0);
        EXPECT_EQ(&ShellProc, State());
        EXPECT_EQ(c.lands, w.cSphere.sphere.y);
        EXPECT_EQ(c.lands, w.pSprite->rec.world.matrix.m[3][1]) << "the model where it landed";
    }
}

TEST_F(SnailTest, ThrownItStrikesAsTheHerosBlowsAndReboundsWithHalfItsSpeedFromAMonster) {
    SnailWork& w = PlaceSnail();
    Carry();
    const Vector3 hands{30.0f, 1.0f, 20.0f};
    MsgSetPosition.Send(hMain, &hands, Handle());
    // The throw sends it along +z at 0.15. The bounce starts at 0.45, three times that speed.
    const ThrowParam toss{0.0f, 0.0f, 1.0f, 0.15f};
    MsgThrow.Send(hMain, &toss, Handle());
    ASSERT_EQ(&ThrownProc, State());
    EXPECT_EQ(9, w.cSphere.nCategory);
    EXPECT_EQ(0.15f, w.fSpeed);
    EXPECT_EQ(0.45f, w.bounce.startSpeed());
    Quiet(2);
    const float before = w.cSphere.sphere.z;
    Hit(0x80);  // a monster
    // A monster's hit reverses the speed and halves it, giving -0.075 from 0.15, so z drops back
    // below its value before the hit.
    EXPECT_NEAR(-0.075f, w.fSpeed, 1e-6f);
    EXPECT_LT(w.cSphere.sphere.z, before) << "back to where it was, then moving away";
    EXPECT_GT(FramesIn(&ThrownProc), 0);
    EXPECT_EQ(&ShellProc, State());
}

TEST_F(SnailTest, EachStateAnswersItsOwnForwardedMessagesAndAFlyingOneStopsOnAPosition) {
    SnailWork& w = PlaceSnail();
    const auto reset = [&] { w.cSphere.SetPosition(30.0f, 0.0f, 20.0f); };
    // Columns give each state's answer to the probe, lift, set-position, lift-done, drop, throw
    // and put messages. Only ThrownProc answers 2 to a set position, which stops its flight. The
    // reset puts the sphere back between cases.
    ExpectShelledAnswers(hMain, w.hAI, {30.0f, 0.0f, 20.0f}, reset, {
        //                              probe lift set done drop throw put
        {"WaitProc", &WaitProc,         {0, 0, 0, 0, 0, 0, 0}},
        {"WalkProc", &WalkProc,         {0, 0, 0, 0, 0, 0, 0}},
        {"WanderProc", &WanderProc,     {0, 0, 0, 0, 0, 0, 0}},
        {"ShellProc", &ShellProc,       {1, 1, 0, 0, 0, 0, 0}},
        {"LiftedProc", &LiftedProc,     {0, 0, 1, 1, 1, 0, 0}},
        {"CarriedProc", &CarriedProc,   {0, 0, 1, 0, 0, 1, 1}},
        {"ThrownProc", &ThrownProc,     {0, 0, 2, 0, 0, 0, 0}},
        {"DeathProc", &Kind::DeathProc,       {0, 0, 0, 0, 0, 0, 0}},
    });
}

TEST_F(SnailTest, WhileTheHeroIsSeeThroughItWandersNeverShootingOrWithdrawing) {
    FakeHero hero({32.0f, 0.0f, 22.0f});
    SnailWork& w = PlaceSnail();
    Enter(&ShellProc);
    hero.flags = HERO_SEE_THROUGH;
    // With the hero see-through, a close camera frame sends it from its shell to WanderProc in
    // category 7, not back into hiding.
    Quiet(1, kClose, MONS_HIT_VIEW);
    ASSERT_EQ(&WanderProc, State());
    EXPECT_EQ(7, w.cSphere.nCategory);
    std::vector<int> turns;
    for (int n = 1; n <= 120; ++n) {
        const Vector3 before = w.vDir;
        Quiet(1, kClose, MONS_HIT_VIEW);
        ASSERT_EQ(&WanderProc, State()) << n;
        if (w.vDir.x != before.x || w.vDir.z != before.z) turns.push_back(n);
    }
    // The wander turns only on multiples of 30 frames, and 120 frames fire no straight shot.
    for (int n : turns) EXPECT_EQ(0, n % 30) << n;
    EXPECT_TRUE(StraightShots().empty());
    hero.flags = 0;
    // Once the flag is cleared, one ordinary frame returns it to WaitProc.
    Quiet(1);
    EXPECT_EQ(&WaitProc, State());
}

TEST_F(SnailTest, ThreeBlowsKillItAndItDropsNothing) {
    SnailWork& w = PlaceSnail();
    for (int blow = 1; blow <= 3; ++blow) {
        Enter(&WaitProc);
        Hit(0x200);
        // Each sword blow from WaitProc costs one point, taking it from 3 to 2, 1 and 0. Two quiet
        // frames separate the blows.
        EXPECT_EQ(3 - blow, w.nHitPoints);
        if (blow < 3) Quiet(2);
    }
    EXPECT_EQ(&Kind::DeathProc, State());
    Frames(1);
    // One frame after death the task is gone, leaving no gold, magic or heart behind.
    EXPECT_FALSE(PG::EnableTaskHandle(hMain));
    EXPECT_EQ(0, CountProcess(&FieldItemGoldBounceProc));
    EXPECT_EQ(0, CountProcess(&FieldItemMagicBounceProc));
    EXPECT_EQ(0, CountProcess(&FieldItemHeartFallProc));
}

}  // namespace
