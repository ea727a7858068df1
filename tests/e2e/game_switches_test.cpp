// The sluice north of the pool and the flood, in the running game, headless, steered through the
// replay device: the sword strikes the timed switch, whose "_ON" opens the sliding door (its sphere
// passable once the leaves are past 1.0, the hero walks through where the shut door stopped him)
// and whose "_OFF" on its 151st frame shuts it; the latch switch stays on until 666 resets it; the
// hero on the type-1 floor switch holds it down and stepping off runs "_OFF" after 11 frames, and
// so does a pot put down on it and lifted away; in the flood scene a floor switch's label raises
// the water 0.99 in 99 frames and a pot thrown in splashes at the new level; golden pictures of
// the door, the switches and the water surface, and of the switches' glows and a floor plate off
// and on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "e2e_game.h"
#include "e2e_hero.h"
#include "e2e_registry.h"
#include "platform/sdl/gl_test_support.h"
#include "system/script/script_test_text.h"
#include "system/sound/played_sounds.h"
#include "task/game/camwork/camera_object.h"
#include "task/game/game_run.h"
#include "task/game/objfield/obj_attackswitch.h"
#include "task/game/objfield/obj_door.h"
#include "task/game/objfield/obj_mechanism.h"
#include "task/game/objfield/obj_pot.h"
#include "task/game/objfield/obj_watersurface.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/sub_pchar.h"
#include "task/game/task_effect.h"
#include "task/game/task_fielditem.h"
#include "typesafeprocess/p_system/object_protocol.h"

namespace {

constexpr int kWindow = 481;
constexpr int kTolerance = 48;
constexpr std::uint32_t kLatchFlag = 1u << 28;  // LFLG28
constexpr float kWest = 4.712389f;

class E2eSwitchTest : public E2eHeroGameTest {
protected:
    void SetUp() override { savedClock = WaterWaveClock(); }
    void TearDown() override {
        E2eGameTest::TearDown();
        WaterWaveClock() = savedClock;  // shared by the whole program
    }
    float savedClock = 0.0f;
    static Handle Named(const char* name) { return gServiceP0.FindSubTask(name, false); }
    template <class W>
    static W& Work(Handle h) {
        return *FieldWorkOf<W>(h);
    }
    // The hero set down facing the yaw, the eye put behind him and settled. (The camera's button
    // would lock on to a switch in front of him instead of swinging the camera round.)
    void PutHeroBehind(float x, float z, float yaw) {
        PutHeroAt({x, 0.0f, z}, yaw);
        MsgSetYaw.Send(Hero(), yaw, Handle());
        RestoreBehindPlayer(GetCurrentCamera(), GetGameRun(), 3.0f, 5.0f);
        Hold(0, 20);
    }
    // Up for one frame, then held: the hero walks the way he faces.
    void Walk(int frames, const std::function<void()>& each = [] {}) {
        Hold(CTLBIT_UP, 1);
        Hold(CTLBIT_UP, frames, each);
    }
    static std::uint32_t LocalFlags() { return GetGameRun().lflg; }
    // The scene of the flood, the hero standing in it.
    void EnterFlood() {
        GetGameRun().stage.RequestScene("*flood", "", 0);
        ASSERT_GT(RunUntil([] { return PG::EnableTaskHandle(gServiceP0.FindSubTask("FLOOD", false)); }, 30), 0);
        ASSERT_GT(RunUntil([] { return s_cStateSystem.GetCurrent() == &DescWait; }, 60), 0);
    }
    // Run pressed facing a liftable: lifted and carried.
    void Lift() {
        Hold(CTLBIT_B, 1);
        ASSERT_EQ(&DescLift, Row());
        ASSERT_GT(RunUntil([] { return Row() == &DescCarry; }, 30), 0);
    }
};

TEST_F(E2eSwitchTest, TheSwordStrikesTheTimedSwitchTheDoorOpensForTheHeroAndTheSwitchsOffShutsIt) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    const Handle door = Named("DOOR0");
    const Handle sw = Named("SWT0");
    ASSERT_TRUE(PG::EnableTaskHandle(door));
    ASSERT_TRUE(PG::EnableTaskHandle(sw));
    EXPECT_EQ(DOOR_SHUT_CATEGORY, Work<DoorWork>(door).sphere.nCategory);
    EXPECT_EQ(0, MsgQueryString.Send(door, "open", Handle()));

    // A cut from just south of the switch (201, 0, 236).
    PutHeroBehind(201.0f, 235.0f, 0.0f);
    PlayControls({CTLBIT_A});
    ASSERT_GT(RunUntil([&] { return ProcessOf(sw) == &SwitchTimedOnState; }, 40), 0);
    gReplayDevice.Stop();
    int on = 0;  // frames the switch has been on
    // "*SWT0_ON" opens the door fast: passable once past 1.0, fully open in 20 frames.
    ASSERT_GT(RunUntil([&] {
                  ++on;
                  const DoorWork& d = Work<DoorWork>(door);
                  EXPECT_EQ(d.offset > 1.0f ? DOOR_OPEN_CATEGORY : DOOR_SHUT_CATEGORY, d.sphere.nCategory) << d.offset;
                  return d.offset == DOOR_OPEN_OFFSET;
              }, 40), 0);
    EXPECT_EQ(1, MsgQueryString.Send(door, "open", Handle()));
    EXPECT_EQ(DOOR_OPEN_CATEGORY, Work<DoorWork>(door).sphere.nCategory);

    // Through the open door.
    PutHeroBehind(205.0f, 237.0f, 0.0f);
    on += 20;
    Walk(75, [&] { ++on; });
    on += 1;
    EXPECT_GT(Position().z, 244.0f);

    // The switch falls back on its 151st frame on and "*SWT0_OFF" shuts the door fast.
    const int rest = RunUntil([&] { return ProcessOf(sw) == &SwitchWaitState; }, 160);
    ASSERT_GT(rest, 0);
    EXPECT_EQ(151, on + rest);
    EXPECT_EQ(0, Work<AttackSwitchWork>(sw).timed);
    ASSERT_GT(RunUntil([&] { return Work<DoorWork>(door).offset == 0.0f; }, 40), 0);
    EXPECT_EQ(DOOR_SHUT_CATEGORY, Work<DoorWork>(door).sphere.nCategory);
    EXPECT_EQ(0, MsgQueryString.Send(door, "open", Handle()));
    ASSERT_GT(RunUntil([&] { return ProcessOf(sw) == &SwitchOffState; }, 40), 0);

    // Shut, the door (at z 242) stops the hero walking north.
    PutHeroBehind(205.0f, 237.0f, 0.0f);
    Walk(60);
    EXPECT_LT(Position().z, 240.5f);
}

TEST_F(E2eSwitchTest, TheLatchSwitchStaysOnUntilAScriptResetsIt) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    const Handle sw = Named("SWL0");
    ASSERT_TRUE(PG::EnableTaskHandle(sw));
    PutHeroBehind(196.0f, 235.0f, 0.0f);
    PlayControls({CTLBIT_A});
    ASSERT_GT(RunUntil([&] { return ProcessOf(sw) == &SwitchLatchedOnState; }, 40), 0);
    gReplayDevice.Stop();
    ASSERT_GT(RunUntil([] { return (LocalFlags() & kLatchFlag) != 0; }, 10), 0);
    ASSERT_EQ(300, App().RunFrames(300));
    EXPECT_EQ(&SwitchLatchedOnState, ProcessOf(sw));
    GetGameRun().lflg &= ~kLatchFlag;
    SendTaskMessage(sw, TASKMSG_NUMBER, 0, Handle());  // "@SENDMSG SWL0 666"
    EXPECT_EQ(&SwitchOffState, ProcessOf(sw));
    ASSERT_EQ(10, App().RunFrames(10));
    EXPECT_EQ(0u, LocalFlags() & kLatchFlag);  // no label
}

TEST_F(E2eSwitchTest, TheHeroHoldsTheFloorSwitchDownAndSteppingOffRunsItsOffAfterElevenFrames) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    const Handle fs = Named("FS0");
    ASSERT_TRUE(PG::EnableTaskHandle(fs));
    constexpr std::uint32_t kHeld = 1u << 29;  // LFLG29
    PutHeroBehind(214.0f, 233.0f, 0.0f);
    Walk(8);  // onto the switch at (214, 0, 234)
    ASSERT_GT(RunUntil([&] { return ProcessOf(fs) == &MechanismHeldState; }, 20), 0);
    ASSERT_GT(RunUntil([] { return (LocalFlags() & kHeld) != 0; }, 10), 0);
    ASSERT_EQ(60, App().RunFrames(60));
    EXPECT_EQ(&MechanismHeldState, ProcessOf(fs));
    PutHeroAt({214.0f, 0.0f, 230.0f}, 3.14159f);  // off it
    int rising = 0;
    ASSERT_GT(RunUntil([&] {
                  if (ProcessOf(fs) == &MechanismRisingState) ++rising;
                  return ProcessOf(fs) == &MechanismUpState;
              }, 60), 0);
    EXPECT_EQ(11, rising);
    ASSERT_GT(RunUntil([] { return (LocalFlags() & kHeld) == 0; }, 10), 0);
}

TEST_F(E2eSwitchTest, APotPutOnTheFloorSwitchHoldsItDownAndLiftingItAwayRunsItsOffAfterElevenFrames) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    const Handle fs = Named("FS0");  // (214, 0, 234), type 1
    const Handle pot = Named("POTS");  // 1.4 east of it
    ASSERT_TRUE(PG::EnableTaskHandle(fs));
    ASSERT_TRUE(PG::EnableTaskHandle(pot));
    constexpr std::uint32_t kHeld = 1u << 29;  // LFLG29
    const Vector3 button{214.0f, 0.0f, 234.0f};

    // East of the pot facing it: run lifts it.
    PutHeroBehind(215.9f, 234.0f, kWest);
    Lift();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(&PotCarriedState, ProcessOf(pot));
    // Carried west until the point where it is put down lies over the switch.
    ASSERT_GT(HoldUntil(CTLBIT_UP, [] { return Position().x < 214.75f; }, 60), 0);
    ASSERT_GT(RunUntil([] { return Row() == &DescCarry; }, 5), 0);
    EXPECT_EQ(&MechanismUpState, ProcessOf(fs)) << "carried over it, the pot does not press it";
    EXPECT_GT(Length3(Position() - button), MECHANISM_RADIUS + PLAYER_ENTRY_RADIUS) << "the hero stands off it";

    // Put down: the pot stands on the switch and holds it down; "*FS0_ON" sets LFLG29.
    Hold(ControlBit(CTLID_C), 1);
    ASSERT_EQ(&DescPutDown, Row());
    ASSERT_GT(RunUntil([] { return Row() == &DescWait; }, 30), 0);
    ASSERT_EQ(&PotGroundState, ProcessOf(pot));
    const Vector3 at = *MsgGetPosition.Send(pot, Handle());
    EXPECT_LT(Length3(at - button), MECHANISM_RADIUS + LIFT_RADIUS);
    ASSERT_GT(RunUntil([&] { return ProcessOf(fs) == &MechanismHeldState; }, 20), 0);
    ASSERT_GT(RunUntil([] { return (LocalFlags() & kHeld) != 0; }, 10), 0);
    ASSERT_EQ(60, App().RunFrames(60));
    EXPECT_EQ(&MechanismHeldState, ProcessOf(fs)) << "held while the pot stands there";
    EXPECT_GT(Length3(Position() - button), MECHANISM_RADIUS + PLAYER_ENTRY_RADIUS);

    // Lifted away and carried back east: the button rises for 11 frames, then "*FS0_OFF".
    Hold(CTLBIT_B, 1);
    ASSERT_EQ(&DescLift, Row());
    int rising = 0;
    ASSERT_GT(HoldUntil(CTLBIT_DOWN, [&] {
                  if (ProcessOf(fs) == &MechanismRisingState) ++rising;
                  return ProcessOf(fs) == &MechanismUpState;
              }, 120), 0);
    EXPECT_EQ(11, rising);
    ASSERT_GT(RunUntil([] { return (LocalFlags() & kHeld) == 0; }, 10), 0);
    EXPECT_EQ(&PotCarriedState, ProcessOf(pot));
}

TEST_F(E2eSwitchTest, AFloorSwitchsLabelRaisesTheFloodByNinetyNineHundredthsIn99Frames) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    EnterFlood();
    ASSERT_FALSE(HasFatalFailure());
    const Handle water = Named(WATER_NAME);
    ASSERT_TRUE(PG::EnableTaskHandle(water));
    EXPECT_NEAR(-0.1f, GetGameRun().GetWaterLevel(), 1e-6f);
    const Handle fs = Named("FLOOD");
    PutHeroAt({124.0f, 0.0f, 60.0f}, 4.712389f);
    ASSERT_GT(RunUntil([&] { return ProcessOf(water) == &WaterLevelState; }, 20), 0);
    int frames = 1;
    ASSERT_GT(RunUntil([&] {
                  ++frames;
                  return ProcessOf(water) == &WaterIdleState;
              }, 120), 0);
    EXPECT_EQ(100, frames);  // the level changes on 99 frames; the 100th ends the change
    EXPECT_NEAR(-0.1f + 0.99f, GetGameRun().GetWaterLevel(), 1e-4f);
    EXPECT_EQ(GetGameRun().GetWaterLevel(), Work<WaterSurfaceWork>(water).pSprite->rec.baseHeight);
    EXPECT_EQ(&MechanismDownState, ProcessOf(fs));
}

TEST_F(E2eSwitchTest, APotThrownIntoTheRisenFloodSplashesAtTheNewLevel) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    EnterFlood();
    ASSERT_FALSE(HasFatalFailure());
    const Handle water = Named(WATER_NAME);
    const Handle pot = Named("POTF");
    ASSERT_TRUE(PG::EnableTaskHandle(water));
    ASSERT_TRUE(PG::EnableTaskHandle(pot));

    // The pot lifted, the flood switch pressed, and the hero on the terrace of height 1.0 before
    // the water is deep where he stood (he would swim and let the pot go).
    PutHeroBehind(129.0f, 61.5f, kWest);
    Lift();
    ASSERT_FALSE(HasFatalFailure());
    PutHeroAt({124.0f, 0.0f, 60.0f}, kWest);
    ASSERT_GT(RunUntil([&] { return ProcessOf(water) == &WaterLevelState; }, 20), 0);
    PutHeroAt({160.6f, 1.0f, 100.0f}, kWest);
    ASSERT_GT(RunUntil([&] { return ProcessOf(water) == &WaterIdleState; }, 120), 0);
    const float level = GetGameRun().GetWaterLevel();
    EXPECT_NEAR(-0.1f + 0.99f, level, 1e-4f);
    ASSERT_EQ(&DescCarry, Row()) << "he still carries it";
    ASSERT_EQ(&PotCarriedState, ProcessOf(pot));

    // Thrown west over the terrace's edge: it breaks as it drops below the level, with a splash
    // (a ring at the level, sound 3) and no pick-ups.
    std::vector<Handle> ringsBefore;
    for (Handle h : RegisteredGameObjects())
        if (ProcessOf(h) == &FlatRingProc) ringsBefore.push_back(h);
    const int magic = CountGameObjects(&FieldItemMagicBounceProc);
    PlayedSounds sounds;
    Hold(CTLBIT_A, 1);
    ASSERT_GT(RunUntil([&] { return ProcessOf(pot) == &PotFlyingState; }, 30), 0);
    ASSERT_GT(RunUntil([&] { return !PG::EnableTaskHandle(pot); }, 60), 0);
    EXPECT_EQ(1, sounds.Count(LIFT_SPLASH_SOUND));
    EXPECT_EQ(0, sounds.Count(POT_BREAK_SOUND));
    EXPECT_EQ(magic, CountGameObjects(&FieldItemMagicBounceProc));
    std::vector<float> ringHeights;
    for (Handle h : RegisteredGameObjects())
        if (ProcessOf(h) == &FlatRingProc && std::find(ringsBefore.begin(), ringsBefore.end(), h) == ringsBefore.end())
            ringHeights.push_back(EffectWorkOf<FlatRingWork>(h)->y);
    ASSERT_EQ(1u, ringHeights.size());
    EXPECT_FLOAT_EQ(level, ringHeights[0]);
}

TEST_F(E2eSwitchTest, TheDoorTheSwitchesAndTheWaterSurface) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    EnterFlood();
    ASSERT_FALSE(HasFatalFailure());
    PutHeroBehind(127.0f, 64.0f, 4.712389f);
    ASSERT_EQ(30, App().RunFrames(30));
    // The waves' shared clock set for the picture (other tests in this process may have moved it).
    WaterWaveClock() = 1.0f;
    ASSERT_EQ(1, App().RunFrames(1));
    EXPECT_TRUE(MatchesGolden("e2e_switches_water", kWindow, kWindow, Frame(), kTolerance));
}

// The attack switches' glows and a type-2 floor plate drawn off and on: each glow shows its cell
// of the sheet (grey while off, yellow for the timed switch on, dark for the latch), and the plate
// its own cell, sunk when pressed.
TEST_F(E2eSwitchTest, TheSwitchGlowsAndTheFloorPlateOffAndOn) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    EnterFlood();
    ASSERT_FALSE(HasFatalFailure());
    // The plate beside the attack switches, named after the sluice's floor switch, whose "_ON"
    // label the stage file holds.
    const Handle plate = CreateMechanism("FS0", 125.2f, 0.0f, 66.8f, 0.0f, MECHANISM_TYPE_PLATE, "Root");
    PutHeroAt({134.0f, 0.0f, 64.0f}, kWest);
    ASSERT_EQ(1, RunLinesAsLabel(GetSystemCore().scriptSystem, {"@CAMERA LOOKAT 127.2 1.4 66.8 124 0.1 66.8 HOKANOFF"}));
    ASSERT_EQ(20, App().RunFrames(20));
    WaterWaveClock() = 1.0f;
    ASSERT_EQ(1, App().RunFrames(1));
    EXPECT_TRUE(MatchesGolden("e2e_switches_off", kWindow, kWindow, Frame(), kTolerance));

    PG::ChangeTaskProcess(Named("SWT0"), &SwitchTimedOnState);
    PG::ChangeTaskProcess(Named("SWL0"), &SwitchLatchedOnState);
    PG::ChangeTaskProcess(plate, &MechanismPressingState);
    ASSERT_GT(RunUntil([&] { return ProcessOf(plate) == &MechanismDownState; }, 10), 0);
    ASSERT_EQ(20, App().RunFrames(20));
    WaterWaveClock() = 1.0f;
    ASSERT_EQ(1, App().RunFrames(1));
    EXPECT_TRUE(MatchesGolden("e2e_switches_on", kWindow, kWindow, Frame(), kTolerance));
    ASSERT_EQ(1, RunLinesAsLabel(GetSystemCore().scriptSystem, {"@CAMERA LOOKAT END"}));
}

}  // namespace
