// The meadow's scenery in the running game, headless, steered through the replay device: the hero
// walks into a tuft (it shakes with sound 4), cuts another with his sword (its registry entry
// gone, four leaves), collects thrown gold and magic (the game data's bytes), the event "*slide"
// shoves a gravestone 0.9 along and its label "*GRAVE0" runs, "*shatter" breaks another; and a
// golden picture of grass, firs and gravestones.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "e2e_game.h"
#include "e2e_registry.h"
#include "platform/sdl/gl_test_support.h"
#include "system/sound/played_sounds.h"
#include "task/game/game_run.h"
#include "task/game/objfield/obj_grass.h"
#include "task/game/objfield/obj_obj_gravestone.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/sub_game.h"
#include "task/game/sub_pchar.h"
#include "task/game/task_effect.h"
#include "task/game/task_fielditem.h"
#include "task/gamedata_service.h"
#include "typesafeprocess/p_system/object_protocol.h"

namespace {

constexpr int kWindow = 481;
constexpr int kTolerance = 48;

class E2eFieldTest : public E2eGameTest {
protected:
    static Handle Hero() { return gServiceP0.FindSubTask(PLAYER_TASK_NAME, true); }
    static Vector3 HeroPosition() { return *MsgGetPosition.Send(Hero(), Handle()); }
    static Handle Named(const char* name) { return gServiceP0.FindSubTask(name, false); }
    static std::vector<Handle> Registered() { return RegisteredGameObjects(); }
    static int Count(TaskProc process) { return CountGameObjects(process); }
    void ReachStandingHero() {
        ReachGame();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_GT(RunUntil([] { return IsPlayerAlive(); }, 60), 0);
        ASSERT_GT(RunUntil([] { return s_cStateSystem.GetCurrent() == &DescWait; }, 60), 0);
    }
    // The hero put at (x, 0, z) facing the yaw, the camera swung behind him and settled.
    void PutHero(float x, float z, float yaw) {
        s_pPlayerWork->vPos = {x, 0.0f, z};
        MsgSetYaw.Send(Hero(), yaw, Handle());
        Hold(ControlBit(CTLID_LS), 1);
        Hold(0, 20);
    }
};

TEST_F(E2eFieldTest, TheHeroShakesOneTuftAndCutsAnother) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    PlayedSounds sounds;
    // G0 stands at (80, 0, 108): walking north into it shakes it.
    PutHero(80.0f, 106.8f, 0.0f);
    const Handle g0 = Named("G0");
    ASSERT_TRUE(PG::EnableTaskHandle(g0));
    bool shook = false;
    Hold(CTLBIT_UP, 40, [&] { shook = shook || RESTCB::GetTask(g0)->process == &GrassShakingState; });
    EXPECT_TRUE(shook);
    EXPECT_GE(sounds.Count(GRASS_SOUND), 1);
    EXPECT_TRUE(PG::EnableTaskHandle(g0));

    // G6 stands at (84, 0, 110): a cut from 1.0 south of it.
    const Handle g6 = Named("G6");
    ASSERT_TRUE(PG::EnableTaskHandle(g6));
    PutHero(84.0f, 109.0f, 0.0f);
    const int leaves = Count(&LeafFallProc);
    Play({CTLBIT_A}, 30);
    EXPECT_FALSE(PG::EnableTaskHandle(g6));
    for (Handle h : Registered()) EXPECT_NE(h, g6);
    EXPECT_GE(Count(&LeafFallProc) + Count(&LeafLandedProc), leaves + 4);
}

TEST_F(E2eFieldTest, ThrownGoldAndMagicAreCollected) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    PutHero(92.0f, 104.0f, 0.0f);
    const GameData before = GetGameDataRecord();
    GetGameRun().stage.RequestEvent("*treasure");
    ASSERT_EQ(90, App().RunFrames(90));
    const GameData& after = GetGameDataRecord();
    EXPECT_EQ(before.status.gold + 1, after.status.gold);
    EXPECT_EQ(std::min<int>(before.status.magic + 1, after.status.magicMax), after.status.magic);
    EXPECT_EQ(0, Count(&FieldItemGoldBounceProc) + Count(&FieldItemMagicBounceProc));
}

TEST_F(E2eFieldTest, AnEventSlidesAGravestoneAndItsLabelRunsAnotherShatters) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    const Handle g0 = Named("GRAVE0");
    ASSERT_TRUE(PG::EnableTaskHandle(g0));
    const Vector3 start = *MsgGetPosition.Send(g0, Handle());
    GetGameRun().stage.RequestEvent("*slide");
    ASSERT_GT(RunUntil([&] { return RESTCB::GetTask(g0)->process == &GravestoneRestingState; }, 60), 0);
    const Vector3 end = *MsgGetPosition.Send(g0, Handle());
    EXPECT_NEAR(0.9f, end.z - start.z, 1e-3f);  // yaw π with bit 0: along +z
    EXPECT_NEAR(start.x, end.x, 1e-3f);
    ASSERT_GT(RunUntil([] { return (GetGameRun().lflg & (1u << 21)) != 0; }, 30), 0);

    const Handle g1 = Named("GRAVE1");
    ASSERT_TRUE(PG::EnableTaskHandle(g1));
    const int magic = Count(&FieldItemMagicBounceProc);
    GetGameRun().stage.RequestEvent("*shatter");
    ASSERT_GT(RunUntil([&] { return !PG::EnableTaskHandle(g1); }, 10), 0);
    EXPECT_EQ(magic + 5, Count(&FieldItemMagicBounceProc));
}

TEST_F(E2eFieldTest, TheScenery) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    // Among the tufts, looking north to the gravestones and the firs.
    PutHero(79.0f, 120.5f, 0.0f);
    ASSERT_EQ(30, App().RunFrames(30));
    EXPECT_TRUE(MatchesGolden("e2e_field_scenery", kWindow, kWindow, Frame(), kTolerance));
}

}  // namespace
