// The Cannon on flat ground with a stand-in hero: hidden out of the camera's 7.0 sphere, aiming
// and firing a bomb every 91 frames in it, blows only clanging; the carrier's orders each state
// takes; the lift that lets the pilot out at its end; the throw's flight, bump and break.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "mons_fixture.h"
#include "shelled_answers.h"
#include "common/report.h"
#include "system/sound/played_sounds.h"
#include "system/tools/geometry_vector.h"
#include "system/resource/model_slots.h"
#include "task/game/objfield/obj_bomb.h"
#include "task/game/objmons/mons_cannon.h"
#include "task/game/task_effect.h"

namespace {

using namespace cannon;

// Every blow case below carries this attribute, so whether the Cannon clangs depends only on the
// struck categories and on the flip bit.
constexpr std::uint32_t kDrawn = MONS_ATTR_DRAWN;
// The placement. MsgGetPosition answers these values wherever the sphere is, and the first bomb
// starts about a unit east of kX.
constexpr float kX = 30.0f, kZ = 20.0f;

// MonsterKindTest supplies Mons, State, Enter, Quiet and hMain. This fixture adds the mesh slots
// that the bombs and the debris draw from, the placing helper and the counters of marks and
// pilots.
class CannonTest : public MonsterKindTest<cannon::Work> {
protected:
    void SetUp() override {
        MonsterTest::SetUp();
        WriteMesh("common/bomb.mgy", 2);  // the bombs it fires
        // Asserting the count of 1 stops the test here, before any bomb is fired without its mesh
        // in slot 15.
        ASSERT_EQ(1, LoadMeshFileSlot(15, "common/bomb.mgy"));
        WriteMesh("common/object.mgy", 28);  // the debris of a bump and of the break
        ASSERT_EQ(1, LoadMeshFileSlot(11, "common/object.mgy"));
    }
    void TearDown() override {
        // Releases the doc made by "@CANNON DOC CREATE" before the base fixture's own teardown
        // runs.
        Kind::ReleaseDoc();
        MonsterTest::TearDown();
    }
    // Both sets loaded (the pilot is a ZelHead) and the Cannon "C0" placed at (kX, 0, kZ).
    cannon::Work& PlaceCannon() {
        // LoadSets loads both sets, because the lift end makes a ZelHead pilot that needs its own
        // set.
        LoadSets();
        WriteModel("mons/Cannon/Cannon000");
        WriteMotion("mons/Cannon/Cannon000.kgy");
        // Run answers 1 when the command is taken. The doc must exist before VIEW can place "C0".
        EXPECT_EQ(1, Run("@CANNON DOC CREATE"));
        EXPECT_EQ(1, Run("@CANNON VIEW C0 " + std::to_string(kX) + " 0 " + std::to_string(kZ)));
        // Mons, State and Enter all reach the Cannon through hMain, so it is bound before any of
        // them is used.
        hMain = Task("C0");
        return Work_();
    }
    cannon::Work& Work_() const { return Mons(); }
    // Hidden is read from the ATR_HIDE bit of the sprite's attribute, not from the state, because
    // a dropped Cannon is hidden only until its next frame.
    bool Hidden() const { return (Work_().pSprite->rec.attribute & ATR_HIDE) != 0; }
    // The marks of the type and the ZelHeads of the name now registered.
    static int Marks(int type, Vector3* at = nullptr) {
        // Each of the three mark processes needs its own walk of the sub-task table, closed with
        // End before the next walk starts. A mark is counted only if its work is found and its
        // type matches.
        int n = 0;
        for (TaskProc p : {&MarkTaskProc, &MarkRiseProc, &MarkStillProc}) {
            SubTaskTable& table = GetGameObjectRegistryLink()->subTasks;
            SubTaskTable::Iterator it;
            for (Handle* h = it.FirstData(table); h != nullptr; h = it.NextData()) {
                if (ProcessOf(*h) != p) continue;
                const MarkWork* m = EffectWorkOf<MarkWork>(*h);
                if (m == nullptr || m->nType != type) continue;
                ++n;
                // With several matches, at keeps the last one found. The tests ask for a position
                // only when they expect exactly one mark.
                if (at != nullptr) *at = m->vPos;
            }
            it.End();
        }
        return n;
    }
    static int Pilots() {
        int n = 0;
        SubTaskTable& table = GetGameObjectRegistryLink()->subTasks;
        SubTaskTable::Iterator it;
        // A pilot is a ZelHead main task that answers 1 to MsgIsName with PILOT_NAME, so other
        // ZelHeads are not counted.
        for (Handle* h = it.FirstData(table); h != nullptr; h = it.NextData())
            if (ProcessOf(*h) == &zelhead::Kind::MainProc && MsgIsName.Send(*h, PILOT_NAME, Handle()) == 1) ++n;
        it.End();
        return n;
    }
    static TaskProc ProcessOf(Handle h) {
        const TaskRecord* task = RESTCB::GetTask(h);
        // A handle whose task is gone yields nullptr, so comparing it with a state simply fails.
        return task != nullptr ? task->process : nullptr;
    }

    // Take discards what has been heard so far, so that each case counts only its own sounds.
    PlayedSounds sounds;
};

TEST_F(CannonTest, ItIsMadeHiddenInTheLiftablesCategoryAndAnswersThePlacement) {
    cannon::Work& w = PlaceCannon();
    EXPECT_EQ(2, w.cSphere.nCategory);
    EXPECT_EQ(0.8f, w.cSphere.sphere.radius);
    EXPECT_EQ(&HiddenProc, State());
    EXPECT_EQ(0.4f, w.bounce.startSpeed());
    // Out of the camera's 7.0 sphere it stays hidden and will not be lifted.
    Quiet(30, 0);
    EXPECT_EQ(&HiddenProc, State());
    EXPECT_TRUE(Hidden());
    const Vector3 inside = w.cSphere.GetPosition();
    EXPECT_EQ(0, MsgLiftProbe.Send(hMain, &inside, Handle()));
    // One frame with the default attributes is enough to bring it into the sphere and make it
    // active.
    Quiet(1);
    EXPECT_EQ(&ActiveProc, State());
    EXPECT_EQ(1, MsgLiftProbe.Send(hMain, &inside, Handle()));
    // A point RADIUS plus 0.1 along z lies beyond the probe's reach, so even the active state
    // refuses it.
    const Vector3 outside = inside + Vector3{0.0f, 0.0f, RADIUS + 0.1f};
    EXPECT_EQ(0, MsgLiftProbe.Send(hMain, &outside, Handle()));
    EXPECT_EQ(1, MsgGetFlags.Send(hMain, Handle())) << "the heavy lift";
    // MsgGetPosition answers the placement even with the sphere elsewhere.
    w.cSphere.SetPosition(kX + 3.0f, 1.0f, kZ);
    const Vector3* p = MsgGetPosition.Send(hMain, Handle());
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(kX, p->x);
    EXPECT_EQ(0.0f, p->y);
    EXPECT_EQ(kZ, p->z);
}

TEST_F(CannonTest, ActiveItAimsAtTheHeroAndFiresItsFirstBomb91FramesLaterFromTheMuzzle) {
    FakeHero hero({kX + 6.0f, 0.0f, kZ});
    cannon::Work& w = PlaceCannon();
    Quiet(1);
    ASSERT_EQ(&ActiveProc, State());
    // Bombs already flying are counted first, so the loop ends only on a new bomb.
    const int flying = CountProcess(&BombFlyingState);
    int frames = 0;
    while (CountProcess(&BombFlyingState) == flying && frames < 200) {
        Quiet(1);
        ++frames;
    }
    EXPECT_EQ(91, frames) << "the counter passes 90 in the 91st active frame";
    EXPECT_EQ(1, sounds.Count(27));
    EXPECT_EQ(0, w.nCount) << "back to 0 with the shot";
    EXPECT_NEAR(1.0f, w.vDir.x, 1e-5f) << "aimed at the hero, east";
    const Handle bomb = NewestGameObject();
    ASSERT_EQ(&BombFlyingState, ProcessOf(bomb));
    BombWork* b = LiftWorkOf<BombWork>(bomb);
    ASSERT_NE(nullptr, b);
    const Vector3 at = b->Body().GetPosition();
    // The x tolerance of 0.5 leaves room for the bomb's own first frame of flight after it leaves
    // the muzzle.
    EXPECT_NEAR(kX + 1.0f, at.x, 0.5f) << "from the muzzle, a unit along the aim";
    EXPECT_NEAR(kZ, at.z, 0.05f);
    EXPECT_FALSE(Hidden());
    // Out of the camera's sphere it hides at once and fires no more; back in, the count restarts.
    Quiet(1, 0);
    EXPECT_EQ(&HiddenProc, State());
    EXPECT_TRUE(Hidden());
    Quiet(100, 0);
    EXPECT_NE(&BombFlyingState, ProcessOf(NewestGameObject())) << "no bomb while hidden";
    Quiet(1);
    ASSERT_EQ(&ActiveProc, State());
    // After hiding, the counter starts again from 0. Ninety frames raise it to 90 without a shot;
    // the 91st frame passes 90, fires and resets it to 0.
    Quiet(90);
    EXPECT_EQ(90, w.nCount);
    Quiet(1);
    EXPECT_EQ(0, w.nCount);
    EXPECT_EQ(&BombFlyingState, ProcessOf(NewestGameObject())) << "the 91st frame fires";
}

TEST_F(CannonTest, BlowsAndBlastsOnlyClangOffIt) {
    cannon::Work& w = PlaceCannon();
    struct Case {
        const char* what;
        std::uint32_t categories, attributes;
        bool clangs;
    } cases[] = {{"the sword", 0x200, kDrawn, true},
                 {"a blast", 0x800, kDrawn, true},
                 {"the flipping hero", 0x1, kDrawn | MONS_ATTR_FLIP, true},
                 {"the hero walking into it", 0x1, kDrawn, false},
                 {"an enemy shot", 0x400, kDrawn, false}};
    // Both the hidden and the active state are checked against the same five blows.
    for (TaskProc state : {&HiddenProc, &ActiveProc}) {
        for (const Case& c : cases) {
            // Each case re-enters the state, so no earlier blow leaves it in another one.
            Enter(state);
            sounds.Take();
            Strike(w.cSphere, c.categories, c.attributes);
            Frames(1);
            EXPECT_EQ(c.clangs ? 1 : 0, sounds.Count(26)) << c.what;
            // No blow of any kind removes the Cannon or takes it out of category 2.
            EXPECT_TRUE(PG::EnableTaskHandle(hMain)) << c.what;
            EXPECT_EQ(2, w.cSphere.nCategory) << c.what;
        }
    }
}

TEST_F(CannonTest, EachStateTakesOnlyItsOrders) {
    cannon::Work& w = PlaceCannon();
    const Vector3 at{kX, 0.0f, kZ};
    // The lambda puts the sphere back on the placement. The rows give each state's answers to the
    // seven orders in the order of the heading, and the flying state answers MsgSetPosition with
    // 2.
    ExpectShelledAnswers(hMain, w.hAI, at, [&] { w.cSphere.SetPosition(kX, 0.0f, kZ); },
                         {
                             //                                probe lift set done drop throw put
                             {"ActiveProc", &ActiveProc,       {1, 1, 0, 0, 0, 0, 0}},
                             {"LiftedProc", &LiftedProc,       {0, 0, 1, 1, 1, 0, 0}},
                             {"CarriedProc", &CarriedProc,     {0, 0, 1, 0, 0, 1, 0}},
                             {"FlyingProc", &FlyingProc,       {0, 0, 2, 0, 0, 0, 0}},
                             {"BreakProc", &BreakProc,         {0, 0, 0, 0, 0, 0, 0}},
                         });
    // The hidden state answers the probe, with 0, and nothing else.
    Enter(&HiddenProc);
    EXPECT_EQ(0, MsgLiftProbe.Send(hMain, &at, Handle()));
    // The hidden state has no answer for MsgGetFlags, so the message answers -1 and reports an
    // invalid state.
    ReportCapture reports;
    EXPECT_EQ(-1, MsgGetFlags.Send(hMain, Handle()));
    EXPECT_TRUE(reports.Has("!\"Invalid State\""));
}

TEST_F(CannonTest, LiftedItRumblesAndLetsOnePilotOutUnderAMarkOnlyAsTheLiftEnds) {
    FakeHero hero({kX, 0.0f, kZ - 2.0f});
    cannon::Work& w = PlaceCannon();
    // It hides during the 40 frames away from the camera, and the next frame in the sphere makes
    // it active, so the lift starts from the active state.
    Quiet(40, 0);
    ASSERT_TRUE(Hidden());
    Quiet(1);
    MsgLift.Send(hMain, Handle());
    ASSERT_EQ(&LiftedProc, State());
    // Sound 7 is the rumble played as the lift begins. Lifting also clears the hide bit, even
    // after frames out of view.
    EXPECT_EQ(1, sounds.Count(7));
    EXPECT_FALSE(Hidden());
    EXPECT_STREQ("*C0", MsgGetLabel.Send(hMain, Handle()));
    const Vector3 hands{kX, 1.5f, kZ - 1.0f};
    MsgSetPosition.Send(hMain, &hands, Handle());
    EXPECT_EQ(hands.y, w.cSphere.sphere.y);
    // The model's translation row follows the sphere, while the placement stays at kZ.
    EXPECT_EQ(hands.z, w.pSprite->rec.world.matrix.m[3][2]) << "the model follows the sphere";
    EXPECT_EQ(kZ, MsgGetPosition.Send(hMain, Handle())->z) << "the placement is kept";
    // While held, 45 frames out of the camera's sphere neither hide it nor change its state.
    Quiet(45, 0);
    EXPECT_EQ(&LiftedProc, State()) << "held, the camera does not matter";
    EXPECT_EQ(0, Pilots()) << "nobody jumps out during the lift";
    EXPECT_EQ(0, Marks(PILOT_MARK));
    MsgLiftDone.Send(hMain, Handle());
    ASSERT_EQ(&CarriedProc, State());
    EXPECT_EQ(1, Pilots());
    Vector3 mark;
    // The mark stands 1.2 high over the placement (kX, kZ), not over the hands at kZ minus 1.
    ASSERT_EQ(1, Marks(PILOT_MARK, &mark));
    EXPECT_NEAR(kX, mark.x, 1e-4f);
    EXPECT_NEAR(1.2f, mark.y, 1e-4f);
    EXPECT_NEAR(kZ, mark.z, 1e-4f);
    // Further carried frames make no second pilot.
    Quiet(5);
    EXPECT_EQ(1, Pilots()) << "one pilot for one lift";
}

TEST_F(CannonTest, DroppedDuringTheLiftItHidesAndLaterDrawsAtItsPlacementWithItsSphereWhereItFell) {
    cannon::Work& w = PlaceCannon();
    Quiet(1);
    MsgLift.Send(hMain, Handle());
    const Vector3 hands{kX + 1.0f, 1.2f, kZ};
    MsgSetPosition.Send(hMain, &hands, Handle());
    // A drop during the lift goes straight to hidden and clears vDir to length 0.
    MsgDrop.Send(hMain, Handle());
    ASSERT_EQ(&HiddenProc, State());
    EXPECT_EQ(0.0f, Length3(w.vDir));
    Quiet(1);
    ASSERT_EQ(&ActiveProc, State());
    Quiet(1);
    // The sphere stays where it fell, at the hands' x, but the model is drawn back at kX.
    EXPECT_EQ(hands.x, w.cSphere.sphere.x);
    EXPECT_EQ(kX, w.pSprite->rec.world.matrix.m[3][0]) << "drawn at the placement";
}

TEST_F(CannonTest, ThrownItFliesAsABlastSlowingAtEachLandingAndBreaksOnTheThird) {
    cannon::Work& w = PlaceCannon();
    Enter(&CarriedProc);
    const Vector3 hands{kX, 1.0f, kZ};
    MsgSetPosition.Send(hMain, &hands, Handle());
    const ThrowParam toss{0.0f, 0.0f, 1.0f, 0.1f};
    MsgThrow.Send(hMain, &toss, Handle());
    ASSERT_EQ(&FlyingProc, State());
    // Category 11 makes the flying Cannon act as a blast.
    EXPECT_EQ(11, w.cSphere.nCategory);
    sounds.Take();
    // Frame by frame: the step along z is the strength, 0.8 times smaller after each landing.
    int landings = 0, frames = 0;
    // The expected z advance starts at the throw strength, 0.1. Each landing multiplies it by
    // LANDING_SPEED, giving 0.1, then 0.08, then 0.064. The spin grows by SPIN_STEP every frame.
    float z = hands.z, step = toss.strength, spin = 0.0f;
    while (PG::EnableTaskHandle(hMain) && State() == &FlyingProc && frames < 400) {
        Quiet(1);
        ++frames;
        spin += SPIN_STEP;
        EXPECT_NEAR(z + step, w.cSphere.sphere.z, 1e-4f) << "frame " << frames;
        EXPECT_NEAR(spin, w.fPhase, 1e-4f) << "frame " << frames;
        z = w.cSphere.sphere.z;
        // A landing is recognised by the sphere's y being exactly 0 after the frame.
        if (w.cSphere.sphere.y == 0.0f) {
            ++landings;
            step *= LANDING_SPEED;
        }
    }
    // The third landing ends the flight in BreakProc. Sound 25 and the task's removal come one
    // frame later.
    ASSERT_EQ(&BreakProc, State());
    EXPECT_EQ(3, landings);
    EXPECT_EQ(3, sounds.Count(6)) << "a thud at each landing";
    EXPECT_EQ(0, sounds.Count(25));
    Quiet(1);
    EXPECT_FALSE(PG::EnableTaskHandle(hMain)) << "broken apart";
    EXPECT_EQ(1, sounds.Count(25));
}

TEST_F(CannonTest, AThrowIntoARiseTurnsItRoundWithABump) {
    cannon::Work& w = PlaceCannon();
    Enter(&CarriedProc);
    // Low over the ground west of the step (x 20 to 22, 0.5 high), thrown west into it.
    const Vector3 hands{kStepX1 + 0.15f, 0.3f, kZ};
    MsgSetPosition.Send(hMain, &hands, Handle());
    const ThrowParam toss{-1.0f, 0.0f, 0.0f, 0.2f};
    MsgThrow.Send(hMain, &toss, Handle());
    sounds.Take();
    Quiet(1);
    // The bump reverses the direction, puts the sphere back at the kept centre and plays the
    // landing thud, sound 6.
    EXPECT_EQ(1.0f, w.vDir.x) << "turned round";
    EXPECT_EQ(hands.x, w.cSphere.sphere.x) << "back at the kept centre";
    EXPECT_EQ(1, sounds.Count(6));
    Quiet(1);
    EXPECT_GT(w.cSphere.sphere.x, hands.x) << "flying east now";
}

}  // namespace
