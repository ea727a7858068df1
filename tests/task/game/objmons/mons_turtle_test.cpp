// The Turtle on flat ground with a stand-in hero: its states' steps and transitions, the messages
// each state answers, the lift, carry, throw and put-down sequence sent directly (the hero's lift
// probe searches category 2 only), the charge's rebound and the landings of a thrown shell.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

#include "mons_fixture.h"
#include "common/report.h"
#include "system/sound/played_sounds.h"
#include "system/tools/geometry_vector.h"
#include "task/game/objmons/mons_shelled.h"
#include "task/game/objmons/mons_turtle.h"
#include "task/game/task_fielditem.h"

namespace {

using namespace turtle;

constexpr float PI = std::numbers::pi_v<float>;
constexpr const char* kInvalidState = "!\"Invalid State\"";

// Fixture for the Turtle kind; TearDown releases the kind's document before the base teardown, so
// each test's PlaceTurtle runs "@TURTLE DOC CREATE" anew.
class TurtleTest : public MonsterKindTest<TurtleWork> {
protected:
    void TearDown() override {
        Kind::ReleaseDoc();
        MonsterTest::TearDown();
    }
    // "@TURTLE DOC CREATE" and one Turtle "T0" at (x, 0, z); its record.
    TurtleWork& PlaceTurtle(float x = 30.0f, float z = 20.0f) {
        // The Turtle set has to be written before DOC CREATE reads it.
        WriteTurtleSet();
        EXPECT_EQ(1, Run("@TURTLE DOC CREATE"));
        // The coordinates go in as command text, so 30.0f becomes "30.000000"; y is always 0, on
        // the flat ground.
        EXPECT_EQ(1, Run("@TURTLE VIEW T0 " + std::to_string(x) + " 0 " + std::to_string(z)));
        // hMain is set here, and the State, Enter, Hit and Quiet calls of every test after this
        // act on it.
        hMain = Task("T0");
        return *MonsterWorkOf<TurtleWork>(hMain);
    }
    TurtleWork& Work() const { return Mons(); }
    // Tests call Take() just before a hit, so that Count(26) counts only that hit's sounds.
    PlayedSounds sounds;
};

TEST_F(TurtleTest, ItIsCreatedWalkingInItsCategoryWithThreeHitPoints) {
    TurtleWork& w = PlaceTurtle(30.0f, 30.0f);
    EXPECT_EQ(7, w.cSphere.nCategory);
    EXPECT_EQ(0.5f, w.cSphere.sphere.radius);
    EXPECT_EQ(3, w.nHitPoints);
    EXPECT_EQ(0, MsgGetFlags.Send(hMain, Handle()));
    const Vector3* p = MsgGetPosition.Send(hMain, Handle());
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(30.0f, p->x);
    EXPECT_EQ(30.0f, p->z);
    // One frame is enough: with no hero and no see-through flag, DecideProc picks WalkProc in the
    // same frame.
    Quiet(1);
    EXPECT_EQ(&WalkProc, State()) << "decided at once: no hero, no see-through";
    // Speed and direction are kept apart: the speed is 0.02 per frame and the direction is a unit
    // vector in the x-z plane.
    EXPECT_NEAR(0.02f, w.speed, 1e-6f);
    EXPECT_NEAR(1.0f, std::hypot(w.direction.x, w.direction.z), 1e-5f);
    // MsgGetPosition follows the sphere's centre as it walks.
    Quiet(10);
    // After 10 frames at 0.02 the reported position is 0.2 from the start and matches the sphere's
    // centre.
    EXPECT_EQ(w.cSphere.sphere.x, MsgGetPosition.Send(hMain, Handle())->x);
    EXPECT_NEAR(10 * 0.02f, Length3(*MsgGetPosition.Send(hMain, Handle()) - Vector3{30.0f, 0.0f, 30.0f}), 1e-4f);
}

TEST_F(TurtleTest, ASoftHitOnAWalkingTurtleClangsAndShellsItOthersDoNot) {
    PlaceTurtle();
    // Only the sword, the blast and the somersaulting hero shell it. The hero walking into it has
    // the same category 0x1 and differs only by HIT_SOMERSAULT.
    struct Case {
        const char* what;
        std::uint32_t categories, attributes;
        bool shells;
    } cases[] = {{"the sword", 0x200, HIT_DRAWN, true},
                 {"a blast", 0x800, HIT_DRAWN, true},
                 {"the somersaulting hero", 0x1, HIT_DRAWN | HIT_SOMERSAULT, true},
                 {"the hero walking into it", 0x1, HIT_DRAWN, false},
                 {"the raised shield", 0x1000, HIT_DRAWN, false},
                 {"an enemy shot", 0x400, HIT_DRAWN, false}};
    for (const Case& c : cases) {
        // Each case enters WalkProc again so that a shell from the previous case does not carry
        // over.
        Enter(&WalkProc);
        sounds.Take();
        Hit(c.categories, c.attributes);
        EXPECT_EQ(c.shells, State() == &ShellProc) << c.what;
        EXPECT_EQ(c.shells ? 1 : 0, sounds.Count(26)) << c.what;
        // A shelled turtle moves to category 3; any other case leaves it in 7. No case costs a hit
        // point, because soft hits do not hurt a walking turtle.
        EXPECT_EQ(c.shells ? 3 : 7, Work().cSphere.nCategory) << c.what;
        EXPECT_EQ(3, Work().nHitPoints) << c.what;
    }
}

TEST_F(TurtleTest, InItsShellASecondHitOnlyClangsAndAfter61FramesItWalksAgain) {
    TurtleWork& w = PlaceTurtle();
    Enter(&WalkProc);
    Hit(0x200);
    ASSERT_EQ(&ShellProc, State());
    // The position is taken here to show that the shell never moves.
    const Vector3 at = w.cSphere.GetPosition();
    // This clears the first hit's clang, so the count of 1 below belongs to the second hit.
    sounds.Take();
    Hit(0x200);
    EXPECT_EQ(&ShellProc, State());
    EXPECT_EQ(1, sounds.Count(26));
    EXPECT_EQ(3, w.nHitPoints) << "the shell holds";
    // The shell counts on through the clang: the hit's frame was its first.
    Quiet(59);
    EXPECT_EQ(&ShellProc, State());
    EXPECT_EQ(at.x, w.cSphere.sphere.x) << "it does not move in its shell";
    EXPECT_EQ(at.z, w.cSphere.sphere.z);
    EXPECT_EQ(1.0f, w.phase) << "the withdraw held at its end";
    Quiet(1);
    // After DecideProc the category is back to 7, and WalkProc follows one frame later.
    EXPECT_EQ(&DecideProc, State()) << "the 61st frame";
    EXPECT_EQ(7, w.cSphere.nCategory);
    Quiet(1);
    EXPECT_EQ(&WalkProc, State());
}

TEST_F(TurtleTest, PushedItRollsOverIn16FramesSlidingAndLies91OnItsBack) {
    TurtleWork& w = PlaceTurtle();
    Enter(&ShellProc);
    PushParam push;
    push.vDirection = {1.0f, 0.0f, 0.0f};
    // A push in the shell returns 0, sets moved to 1, and flips it along the push direction (x =
    // 1).
    EXPECT_EQ(0, MsgPush.Send(hMain, &push, Handle()));
    EXPECT_EQ(1, push.moved);
    ASSERT_EQ(&FlipProc, State());
    EXPECT_EQ(1.0f, w.direction.x);
    EXPECT_EQ(7, w.cSphere.nCategory);
    const float x0 = w.cSphere.sphere.x;
    // FlipProc lasts 16 frames but slides in only 15 of them, hence 15 * FLIP_SLIDE below.
    EXPECT_EQ(16, FramesIn(&FlipProc));
    EXPECT_EQ(&UpsideDownProc, State());
    EXPECT_NEAR(x0 + 15 * FLIP_SLIDE, w.cSphere.sphere.x, 1e-4f) << "slid 0.04 in each of 15 frames";
    Quiet(1);
    const Matrix4& m = w.pSprite->rec.world.matrix;
    // On its back the sprite's y axis is inverted (m[1][1] = -1). Its drawn height is the sphere's
    // y plus PI/4.
    EXPECT_NEAR(-1.0f, m.m[1][1], 1e-5f) << "on its back";
    EXPECT_NEAR(w.cSphere.sphere.y + PI / 4.0f, m.m[3][1], 1e-5f);
    // The Quiet(1) above already spent one frame on its back, so 1 + FramesIn gives the full 91.
    EXPECT_EQ(91, 1 + FramesIn(&UpsideDownProc)) << "91 frames on its back";
    EXPECT_EQ(&ThrownProc, State()) << "it hops back onto its feet";
}

TEST_F(TurtleTest, ThreeSoftHitsOnItsBackKillItAndItDropsTwoMagicItems) {
    TurtleWork& w = PlaceTurtle();
    Enter(&UpsideDownProc);
    // Each of the first two soft hits takes one point (3 to 2 to 1) and starts the flash, and it
    // stays on its back. Five quiet frames separate the hits.
    for (int hit = 1; hit <= 2; ++hit) {
        Hit(0x200);
        EXPECT_EQ(3 - hit, w.nHitPoints);
        EXPECT_EQ(&Kind::FlashProc, AiState(w.hFlash)) << hit;
        EXPECT_EQ(&UpsideDownProc, State()) << hit;
        Quiet(5);
    }
    Hit(0x200);
    // The third hit brings it to exactly 0, which is enough to kill it.
    EXPECT_EQ(0, w.nHitPoints) << "exactly 0 kills";
    EXPECT_EQ(&Kind::DeathProc, State());
    // The two magic items appear only on the frame after death, and the turtle's task handle is
    // gone by then.
    EXPECT_EQ(0, CountProcess(&FieldItemMagicBounceProc));
    Quiet(1);
    EXPECT_EQ(2, CountProcess(&FieldItemMagicBounceProc));
    EXPECT_FALSE(PG::EnableTaskHandle(hMain));
}

TEST_F(TurtleTest, OnItsBackABlastTakesFiveAndKillsAtOnce) {
    TurtleWork& w = PlaceTurtle();
    Enter(&UpsideDownProc);
    // A blast takes 5 points, so the count goes from 3 to -2 and it dies at once.
    Hit(0x800, HIT_DRAWN | 0x200);
    EXPECT_EQ(-2, w.nHitPoints);
    EXPECT_EQ(&Kind::DeathProc, State());
}

TEST_F(TurtleTest, WhileTheHeroIsSeeThroughItRoamsAndIsHurtByAnyBlow) {
    // The hero is placed at (5, 5), far from the turtle's (30, 20).
    FakeHero hero({5.0f, 0.0f, 5.0f});
    TurtleWork& w = PlaceTurtle();
    // From DecideProc, WalkProc and ShellProc alike, the see-through flag sends it to RoamProc
    // within one frame. It is back in category 7 even when it started shelled.
    for (TaskProc from : {&DecideProc, &WalkProc, &ShellProc}) {
        Enter(from);
        hero.flags = HERO_SEE_THROUGH;
        Quiet(1);
        EXPECT_EQ(&RoamProc, State()) << "within a frame";
        EXPECT_EQ(7, w.cSphere.nCategory);
        hero.flags = 0;
        Quiet(1);
        EXPECT_EQ(&DecideProc, State()) << "no longer see-through";
    }
    hero.flags = HERO_SEE_THROUGH;
    Enter(&RoamProc);
    // While it roams, a soft hit costs a point (3 to 2) and does not shell it.
    Hit(0x200);
    EXPECT_EQ(2, w.nHitPoints);
    EXPECT_EQ(&RoamProc, State());
    // Its direction changes only on multiples of 30 frames.
    Enter(&RoamProc);
    const Vector3 d = w.direction;
    const Vector3 p = w.cSphere.GetPosition();
    // In 29 frames its direction stays fixed and it covers 29 * 0.02 = 0.58.
    Quiet(29);
    EXPECT_EQ(d.x, w.direction.x);
    EXPECT_NEAR(29 * 0.02f, Length3(w.cSphere.GetPosition() - p), 1e-4f);
}

TEST_F(TurtleTest, NearTheHeroItSpinsUpFor90FramesAndChargesAtHimWithTheHurtingAttribute) {
    // The hero is 6 ahead in +z of the turtle at (30, 20), so the charge direction should come out
    // as z = 1.
    FakeHero hero({30.0f, 0.0f, 26.0f});
    TurtleWork& w = PlaceTurtle(30.0f, 20.0f);
    Enter(&WalkProc);
    // This frame latches the near attribute, which starts the spin-up.
    Quiet(1, HIT_DRAWN | HIT_NEAR);
    ASSERT_EQ(&SpinUpProc, State());
    // FramesIn counts one frame more than the 90 frames of spin-up.
    EXPECT_EQ(90, FramesIn(&SpinUpProc) - 1);
    ASSERT_EQ(&ChargeProc, State());
    EXPECT_NEAR(0.5f, w.spinSpeed, 1e-6f);
    // In the charge, both bits of 0x401 (the hurting attribute of the test's name) are set. The
    // speed is ten times the walking speed.
    EXPECT_EQ(0x401u, w.cSphere.dwAttribute & 0x401u);
    EXPECT_NEAR(0.2f, w.speed, 1e-6f);
    EXPECT_NEAR(1.0f, w.direction.z, 1e-5f) << "straight at the hero";
    const float z0 = w.cSphere.sphere.z;
    Quiet(10);
    // Ten frames at 0.2 move it 2.0 in z, and it is still charging.
    EXPECT_NEAR(z0 + 10 * 0.2f, w.cSphere.sphere.z, 1e-4f) << "no time limit: it charges on";
    EXPECT_EQ(&ChargeProc, State());
}

TEST_F(TurtleTest, AChargeReboundsFromTheShieldTheHeroOrALiftableAndLandsInItsShellAtTheThirdLanding) {
    TurtleWork& w = PlaceTurtle(30.0f, 20.0f);
    struct Case {
        const char* what;
        std::uint32_t categories;
    } cases[] = {{"the raised shield", 0x1000}, {"the hero", 0x1}, {"a liftable", 0x4}};
    for (const Case& c : cases) {
        // Position, direction and spin speed are reset here, because the previous case's flight
        // moved the turtle.
        w.cSphere.SetPosition(30.0f, 0.0f, 20.0f);
        w.direction = {0.0f, 0.0f, 1.0f};
        w.spinSpeed = SPIN_MAX;
        Enter(&ChargeProc);
        Quiet(2);
        const Vector3 before = w.cSphere.GetPosition();
        Hit(c.categories);
        ASSERT_EQ(&ThrownProc, State()) << c.what;
        // A rebound throws it in category 9, with 0x401 cleared. The speed is the walking 0.02
        // made negative, so it moves away.
        EXPECT_EQ(9, w.cSphere.nCategory) << c.what;
        EXPECT_EQ(0u, w.cSphere.dwAttribute & 0x401u) << c.what;
        EXPECT_NEAR(-0.02f, w.speed, 1e-6f) << "back to the walking speed, away from what it met";
        // Its z is put back 0.2, where it stood before the step that met the obstacle. It is
        // raised 0.5, the SPIN_MAX spin speed.
        EXPECT_NEAR(before.z - 0.2f, w.cSphere.sphere.z, 1e-5f) << "where it was before its last step";
        EXPECT_NEAR(0.5f, w.cSphere.sphere.y, 1e-5f) << "raised by the spin speed";
        // Down again it lands three times: in its shell at the third.
        int landings = 0;
        bool air = false;
        // The loop is capped at 200 frames and stops once it leaves ThrownProc. A landing is a
        // frame on the ground that follows a frame in the air.
        for (int n = 0; n < 200 && State() == &ThrownProc; ++n) {
            Quiet(1);
            const bool onGround = w.cSphere.sphere.y <= 0.0f;
            if (onGround && air) ++landings;
            air = !onGround;
        }
        EXPECT_EQ(&ShellProc, State()) << c.what;
        EXPECT_EQ(3, landings) << c.what;
        EXPECT_EQ(3, w.cSphere.nCategory) << c.what;
    }
}

TEST_F(TurtleTest, AChargeMeetingRisingGroundReboundsToo) {
    TurtleWork& w = PlaceTurtle(30.0f, 20.0f);
    // Ground 1 high from z 21 on.
    folder.Write("ground.tcs", TestGround{}.Floor(0, 21, 250, 40, 1.0f).Image());
    ASSERT_EQ(1, RunLines({"@GAME HEIGHTFIELD0 LOAD ground.tcs", "@GAME SPACE Root HEIGHTFIELD 0"}));
    // From z 20.85, one charge step of 0.2 would reach 21.05, on the raised ground. It rebounds in
    // its first frame.
    w.cSphere.SetPosition(30.0f, 0.0f, 20.85f);
    w.direction = {0.0f, 0.0f, 1.0f};
    w.spinSpeed = SPIN_MAX;
    Enter(&ChargeProc);
    Quiet(1);
    ASSERT_EQ(&ThrownProc, State());
    // It is put back at the 20.85 it saved before the step, and the negative speed then carries it
    // below that.
    EXPECT_NEAR(20.85f, w.cSphere.sphere.z, 1e-5f) << "back at the saved position";
    EXPECT_LT(w.speed, 0.0f) << "turned away from the wall";
    Quiet(1);
    EXPECT_LT(w.cSphere.sphere.z, 20.85f);
}

// Which forwarded messages each state answers (0, or the probe's 1) and which it reports as
// "Invalid State" with -1.
TEST_F(TurtleTest, EachStateAnswersItsOwnForwardedMessagesAndNoOthers) {
    TurtleWork& w = PlaceTurtle();
    // inside is 0.3 above the centre, within the 0.5 radius. outside is 0.6 away in z, beyond the
    // radius.
    const Vector3 inside = w.cSphere.GetPosition() + Vector3{0.0f, 0.3f, 0.0f};
    const Vector3 outside = w.cSphere.GetPosition() + Vector3{0.0f, 0.0f, 0.6f};
    enum Msg { PUSH, PROBE, LIFT, SET_POSITION, LIFT_DONE, DROP, THROW, PUT_AT, MSG_NUM };
    // Each call builds its parameters afresh. The toss is direction +z at speed 0.1, and the
    // positions are the turtle's current centre.
    const auto send = [&](Msg m) -> Param {
        PushParam push;
        push.vDirection = {0.0f, 0.0f, 1.0f};
        const ThrowParam toss{0.0f, 0.0f, 1.0f, 0.1f};
        const Vector3 at = w.cSphere.GetPosition();
        // Sent as words, so that the replies of the messages that have none can be read.
        const auto raw = [&](Param id, Param argument) { return SendTaskMessage(hMain, id, argument, Handle()); };
        switch (m) {
            case PUSH: return raw(MsgPush.GetId(), ParamFrom(&push));
            case PROBE: return raw(MsgLiftProbe.GetId(), ParamFrom(&inside));
            case LIFT: return raw(MsgLift.GetId(), 0);
            case SET_POSITION: return raw(MsgSetPosition.GetId(), ParamFrom(&at));
            case LIFT_DONE: return raw(MsgLiftDone.GetId(), 0);
            case DROP: return raw(MsgDrop.GetId(), 0);
            case THROW: return raw(MsgThrow.GetId(), ParamFrom(&toss));
            // The default case sends PUT_AT.
            default: return raw(MsgPutAt.GetId(), ParamFrom(&at));
        }
    };
    struct Case {
        const char* name;
        TaskProc state;
        // The column order of answers has to match the Msg enum, because answers[m] is indexed by
        // it.
        int answers[MSG_NUM];  // 1 answered, 0 "Invalid State", 2 the stop "0"
    } cases[] = {
        //                                        push probe lift set done drop throw put
        {"DecideProc", &DecideProc,              {0, 0, 0, 0, 0, 0, 0, 0}},
        {"WalkProc", &WalkProc,                  {0, 0, 0, 0, 0, 0, 0, 0}},
        {"ShellProc", &ShellProc,                {1, 1, 1, 0, 0, 0, 0, 0}},
        {"FlipProc", &FlipProc,                  {0, 0, 0, 0, 0, 0, 0, 0}},
        {"UpsideDownProc", &UpsideDownProc,      {0, 0, 0, 0, 0, 0, 0, 0}},
        {"RoamProc", &RoamProc,                  {0, 0, 0, 0, 0, 0, 0, 0}},
        {"SpinUpProc", &SpinUpProc,              {0, 0, 0, 0, 0, 0, 0, 0}},
        {"ChargeProc", &ChargeProc,              {0, 0, 0, 0, 0, 0, 0, 0}},
        {"LiftedProc", &LiftedProc,              {0, 0, 0, 1, 1, 1, 0, 0}},
        {"CarriedProc", &CarriedProc,            {0, 0, 0, 1, 0, 0, 1, 1}},
        {"ThrownProc", &ThrownProc,              {0, 0, 0, 2, 0, 0, 0, 0}},
        {"DeathProc", &Kind::DeathProc,                {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    // Every message is sent to a freshly entered state at the same position. Each one gets its own
    // ReportCapture, so reports from earlier sends do not leak in.
    for (const Case& c : cases) {
        for (int m = 0; m < MSG_NUM; ++m) {
            w.cSphere.SetPosition(30.0f, 0.0f, 20.0f);
            Enter(c.state);
            ReportCapture reports;
            // ThrownProc's SetPosition throws StopError and reports "0". The continue skips the
            // reply checks, since there is no reply.
            if (c.answers[m] == 2) {
                EXPECT_THROW(send(static_cast<Msg>(m)), StopError) << c.name << " message " << m;
                EXPECT_TRUE(reports.Has("0")) << c.name << " message " << m;
                continue;
            }
            const Param reply = send(static_cast<Msg>(m));
            if (c.answers[m] != 0) {
                // An answered message replies 0, except the probe, which replies 1 for the point
                // inside the sphere.
                EXPECT_EQ(m == PROBE ? 1 : 0, reply) << c.name << " message " << m;
                EXPECT_FALSE(reports.Has(kInvalidState)) << c.name << " message " << m;
            } else {
                EXPECT_EQ(-1, reply) << c.name << " message " << m;
                EXPECT_TRUE(reports.Has(kInvalidState)) << c.name << " message " << m;
            }
        }
    }
    Enter(&ShellProc);
    // A point outside the sphere makes the shell's probe reply 0.
    EXPECT_EQ(0, MsgLiftProbe.Send(hMain, &outside, Handle())) << "a point outside the sphere";
}

TEST_F(TurtleTest, LiftedCarriedAndThrownItFliesAsAStrikeAndLandsInItsShell) {
    TurtleWork& w = PlaceTurtle();
    Enter(&ShellProc);
    MsgLift.Send(hMain, Handle());
    ASSERT_EQ(&LiftedProc, State());
    // The lift takes it out of category 3 into category 7.
    EXPECT_EQ(7, w.cSphere.nCategory) << "out of its shell's category while held";
    const Vector3 hands{31.0f, 1.2f, 20.5f};
    MsgSetPosition.Send(hMain, &hands, Handle());
    EXPECT_EQ(hands.y, w.cSphere.sphere.y);
    const Matrix4& m = w.pSprite->rec.world.matrix;
    // The held sprite's matrix keeps an identity x row and the hands' x and z as its translation.
    EXPECT_EQ(1.0f, m.m[0][0]);
    EXPECT_EQ(0.0f, m.m[0][2]) << "a plain translation, no turn";
    EXPECT_EQ(hands.x, m.m[3][0]);
    EXPECT_EQ(hands.z, m.m[3][2]);
    // A strike on it while held only sounds.
    sounds.Take();
    // Only the clang is checked: a strike while held plays sound 26 and takes no point.
    Hit(0x200);
    EXPECT_EQ(1, sounds.Count(26));
    EXPECT_EQ(3, w.nHitPoints);
    MsgLiftDone.Send(hMain, Handle());
    ASSERT_EQ(&CarriedProc, State());
    const ThrowParam toss{0.0f, 0.0f, 1.0f, 0.1f};
    MsgThrow.Send(hMain, &toss, Handle());
    ASSERT_EQ(&ThrownProc, State());
    // A throw uses category 9, the same as a rebound, and takes its speed of 0.1 from the toss.
    EXPECT_EQ(9, w.cSphere.nCategory);
    EXPECT_NEAR(0.1f, w.speed, 1e-6f);
    Quiet(1);
    EXPECT_GT(w.cSphere.sphere.z, hands.z) << "thrown along the direction";
    EXPECT_GT(w.cSphere.sphere.y, hands.y) << "launched upwards";
    // FramesIn runs until it leaves ThrownProc, which here means landing in its shell at y 0.
    EXPECT_GT(FramesIn(&ThrownProc), 0);
    EXPECT_EQ(&ShellProc, State());
    EXPECT_EQ(0.0f, w.cSphere.sphere.y) << "on the ground";
}

TEST_F(TurtleTest, DroppedDuringTheLiftItFallsStraightDown) {
    TurtleWork& w = PlaceTurtle();
    Enter(&ShellProc);
    MsgLift.Send(hMain, Handle());
    const Vector3 hands{30.0f, 1.0f, 20.0f};
    MsgSetPosition.Send(hMain, &hands, Handle());
    MsgDrop.Send(hMain, Handle());
    ASSERT_EQ(&ThrownProc, State());
    // A drop gives it a zero direction, so only y changes. It lands at the hands' x and z, which
    // are (30, 20).
    EXPECT_EQ(0.0f, Length3(w.direction));
    EXPECT_GT(FramesIn(&ThrownProc), 0);
    EXPECT_EQ(&ShellProc, State());
    EXPECT_EQ(30.0f, w.cSphere.sphere.x);
    EXPECT_EQ(20.0f, w.cSphere.sphere.z);
}

TEST_F(TurtleTest, PutDownAtMostPointTwoAboveTheGroundItSnapsAndDecidesHigherItDrops) {
    TurtleWork& w = PlaceTurtle();
    struct Case {
        float height;
        bool snaps;
    } cases[] = {{0.0f, true}, {0.15f, true}, {0.2f, true}, {0.25f, false}, {1.0f, false}};
    for (const Case& c : cases) {
        Enter(&CarriedProc);
        const Vector3 at{32.0f, c.height, 21.0f};
        MsgPutAt.Send(hMain, &at, Handle());
        EXPECT_EQ(c.snaps ? &DecideProc : &ThrownProc, State()) << c.height;
        // Both branches keep the sprite's y and saved.y equal to the sphere's y. For example, 0.25
        // stays 0.25 in all three.
        EXPECT_EQ(c.snaps ? 0.0f : c.height, w.cSphere.sphere.y) << c.height;
        EXPECT_EQ(w.cSphere.sphere.y, w.pSprite->rec.world.matrix.m[3][1]) << c.height;
        EXPECT_EQ(w.cSphere.sphere.y, w.saved.y) << c.height;
    }
}

TEST_F(TurtleTest, OutOfDrawingRangeItIsHiddenButWalksAndCanBeHit) {
    TurtleWork& w = PlaceTurtle();
    Enter(&WalkProc);
    const Vector3 p = w.cSphere.GetPosition();
    // With no attributes latched, that is not drawn, it is hidden but still walks 5 * 0.02 = 0.1.
    Quiet(5, 0);
    EXPECT_NE(0u, w.pSprite->rec.attribute & ATR_HIDE);
    EXPECT_NEAR(5 * 0.02f, Length3(w.cSphere.GetPosition() - p), 1e-4f);
    Quiet(1);
    // One ordinary quiet frame clears ATR_HIDE again.
    EXPECT_EQ(0u, w.pSprite->rec.attribute & ATR_HIDE);
    // A soft hit with no attributes at all still shells it.
    Hit(0x200, 0);
    EXPECT_EQ(&ShellProc, State());
}

}  // namespace
