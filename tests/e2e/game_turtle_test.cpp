// The Turtles of the sample world (x 50 to 75, z 50 to 95), headless with replay input: the sword
// drives a walking Turtle into its shell with a clang, the hero pushes the shell over (16 frames
// rolling, 91 on its back), three sword cuts on its back kill it and leave two magic pick-ups (the
// hero beside it takes them: magic + 2), the hero lifts a shelled Turtle, carries it and throws it,
// and it lands in its shell, and a Turtle that spun up near the hero charges into him and hurts him.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>

#include "e2e_game.h"
#include "e2e_hero.h"
#include "e2e_registry.h"
#include "system/script/script_test_text.h"
#include "system/sound/played_sounds.h"
#include "task/game/objmons/mons_shelled.h"
#include "task/game/objmons/mons_turtle.h"
#include "task/game/objnpc/npc_common.h"
#include "task/game/objpchar/pchar_frame.h"

namespace {

constexpr float kNorth = 0.0f;

class E2eTurtleTest : public E2eHeroGameTest {
protected:
    static Handle TurtleTask(const char* name) { return gServiceP0.FindSubTask(name, true); }
    static turtle::TurtleWork& Turtle(const char* name) { return *MonsterWorkOf<turtle::TurtleWork>(TurtleTask(name)); }
    static TaskProc StateOf(const turtle::TurtleWork& w) { return ProcessOf(w.hAI); }
    // A camera line of the stage's own, then `settle` frames.
    void LookAt(const char* line, int settle = 2) {
        ASSERT_EQ(1, RunLinesAsLabel(GetSystemCore().scriptSystem, {line}));
        Hold(0, settle);
    }
    // The Turtle set down on the grass at (x, 0, z) facing (and walking) along the direction.
    static void PutTurtle(turtle::TurtleWork& w, float x, float z, Vector3 direction) {
        w.cSphere.SetPosition(x, 0.0f, z);
        w.direction = direction;
    }
    // Attack pressed once, then frames until the condition (at most `limit`).
    int Cut(const std::function<bool()>& condition, int limit) {
        Hold(CTLBIT_A, 1);
        return RunUntil(condition, limit);
    }
};

TEST_F(E2eTurtleTest, TheSwordShellsItThePushRollsItOverAndThreeCutsOnItsBackKillIt) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    turtle::TurtleWork& w = Turtle("TURTLE0");
    ASSERT_EQ(3, w.nHitPoints);
    // A fixed camera south of the Turtle, far enough that its near zone misses it: the Turtle
    // walks on, and is drawn.
    LookAt("@CAMERA LOOKAT 60 4 48 60 0.3 60.5");
    PutTurtle(w, 60.0f, 60.0f, {1.0f, 0.0f, 0.0f});
    PutHeroAt({60.0f, 0.0f, 58.9f}, kNorth);
    Hold(0, 2);
    ASSERT_EQ(&turtle::WalkProc, StateOf(w));

    // The sword: a clang (sound 26) and the Turtle withdraws into its shell.
    PlayedSounds sounds;
    ASSERT_GT(Cut([&] { return StateOf(w) == &turtle::ShellProc; }, 30), 0);
    EXPECT_EQ(1, sounds.Count(26));
    EXPECT_EQ(turtle::SHELL_CATEGORY, w.cSphere.nCategory);
    EXPECT_EQ(3, w.nHitPoints);
    Hold(0, 20);

    // Walking against the shell pushes it: it rolls over forwards in 16 frames.
    int pushed = HoldUntil(CTLBIT_UP, [&] { return StateOf(w) == &turtle::FlipProc; }, 60);
    ASSERT_GT(pushed, 0);
    EXPECT_GT(pushed, PUSH_LONG_FRAMES) << "a push needs more than 15 frames against it";
    int rolling = RunUntil([&] { return StateOf(w) != &turtle::FlipProc; }, 30);
    EXPECT_EQ(16, rolling);
    ASSERT_EQ(&turtle::UpsideDownProc, StateOf(w));
    // Left alone it lies 91 frames on its back, then hops back onto its feet into its shell (the
    // hero meanwhile holds his shield up, so that he does not sit down to rest).
    const int lying = HoldUntil(ControlBit(CTLID_RS2), [&] { return StateOf(w) != &turtle::UpsideDownProc; }, 120);
    EXPECT_EQ(91, lying);
    EXPECT_EQ(&turtle::ThrownProc, StateOf(w));
    ASSERT_GT(RunUntil([&] { return StateOf(w) == &turtle::ShellProc; }, 120), 0);

    // Rolled over again, it takes three cuts on its back and dies: two magic pick-ups.
    PutHeroAt({w.cSphere.sphere.x, 0.0f, w.cSphere.sphere.z - 1.1f}, kNorth);
    Hold(CTLBIT_UP, 1);
    ASSERT_GT(HoldUntil(CTLBIT_UP, [&] { return StateOf(w) == &turtle::UpsideDownProc; }, 90), 0);
    // He stops pushing and stands.
    ASSERT_GT(RunUntil([] { return Row() == &DescWait; }, 40), 0);
    const Handle hTurtle = TurtleTask("TURTLE0");
    for (int cut = 1; cut <= 2; ++cut) {
        const int hp = w.nHitPoints;
        ASSERT_GT(Cut([&] { return w.nHitPoints < hp; }, 40), 0) << cut;
        EXPECT_EQ(3 - cut, w.nHitPoints);
        Hold(0, 25);
        ASSERT_EQ(&turtle::UpsideDownProc, StateOf(w)) << cut;
    }
    const int magic = GetGameDataRecord().status.magic;
    ASSERT_GT(Cut([&] { return !PG::EnableTaskHandle(hTurtle); }, 40), 0);
    // Two magic pick-ups drop by the hero, who takes them at once.
    ASSERT_GT(RunUntil([&] { return GetGameDataRecord().status.magic >= magic + 2; }, 60), 0);
    Hold(0, 30);
    EXPECT_EQ(magic + 2, GetGameDataRecord().status.magic);
    LookAt("@CAMERA LOOKAT END");
}

TEST_F(E2eTurtleTest, TheHeroFlipsATurtleLiftsItsShellAndThrowsItAndItLandsInItsShell) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    turtle::TurtleWork& w = Turtle("TURTLE0");
    LookAt("@CAMERA LOOKAT 60 4 48 60 0.3 60.5");
    PutTurtle(w, 60.0f, 60.0f, {1.0f, 0.0f, 0.0f});
    PutHeroAt({60.0f, 0.0f, 58.9f}, kNorth);
    Hold(0, 2);
    // Cut into its shell, pushed over, and back on its feet in its shell after its time on its back
    // (the hero holds his shield up meanwhile, so that he does not sit down to rest).
    ASSERT_GT(Cut([&] { return StateOf(w) == &turtle::ShellProc; }, 30), 0);
    Hold(0, 20);
    ASSERT_GT(HoldUntil(CTLBIT_UP, [&] { return StateOf(w) == &turtle::FlipProc; }, 60), 0);
    ASSERT_GT(HoldUntil(ControlBit(CTLID_RS2), [&] { return StateOf(w) == &turtle::ShellProc; }, 300), 0);
    ASSERT_GT(RunUntil([] { return Row() == &DescWait; }, 40), 0);

    // Facing the shell, run/hold lifts it: the Turtle follows his hands, carried.
    const Vector3 shell = w.cSphere.GetPosition();
    PutHeroAt({shell.x, 0.0f, shell.z - 0.75f}, kNorth);
    Hold(0, 1);
    ASSERT_EQ(&turtle::ShellProc, StateOf(w));
    Hold(CTLBIT_B, 1);
    ASSERT_EQ(&DescLift, Row()) << "the lift search finds the shell";
    ASSERT_GT(RunUntil([] { return Row() == &DescCarry; }, 40), 0);
    EXPECT_EQ(&turtle::CarriedProc, StateOf(w));
    EXPECT_GT(w.cSphere.GetPosition().y, 0.5f) << "held up in his hands";

    // Attack throws it north: it flies, striking like his blows, and lands in its shell.
    Hold(CTLBIT_A, 1);
    ASSERT_GT(RunUntil([&] { return StateOf(w) == &turtle::ThrownProc; }, 30), 0);
    EXPECT_EQ(turtle::THROWN_CATEGORY, w.cSphere.nCategory);
    ASSERT_GT(RunUntil([&] { return StateOf(w) == &turtle::ShellProc; }, 120), 0);
    const Vector3 landed = w.cSphere.GetPosition();
    EXPECT_GT(landed.z - shell.z, 1.0f) << "thrown ahead of him";
    EXPECT_FLOAT_EQ(GroundHeightAt(landed), landed.y) << "on the ground";
    EXPECT_EQ(turtle::SHELL_CATEGORY, w.cSphere.nCategory);
    EXPECT_EQ(3, w.nHitPoints) << "the shell held";
    LookAt("@CAMERA LOOKAT END");
}

TEST_F(E2eTurtleTest, ATurtleNearTheHeroSpinsUpAndItsChargeHurtsHim) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    turtle::TurtleWork& w = Turtle("TURTLE1");
    PutHero({68.0f, 0.0f, 70.0f}, kNorth);
    PutTurtle(w, 68.0f, 74.0f, {0.0f, 0.0f, 1.0f});
    ASSERT_GT(RunUntil([&] { return StateOf(w) == &turtle::SpinUpProc; }, 30), 0);
    const int life = Life();
    ASSERT_GT(RunUntil([&] { return StateOf(w) == &turtle::ChargeProc; }, 100), 0);
    const int frames = RunUntil([&] { return Life() < life; }, 120);
    ASSERT_GT(frames, 0) << "the charge reached him";
    EXPECT_EQ(&turtle::ThrownProc, StateOf(w)) << "and rebounded from him";
    ASSERT_GT(RunUntil([&] { return StateOf(w) == &turtle::ShellProc; }, 120), 0);
    std::printf("the charge hurt the hero after %d frames: life %d -> %d\n", frames, life, Life());
}

}  // namespace
