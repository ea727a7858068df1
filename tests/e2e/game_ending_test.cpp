// The sample adventure's ends in the real game, headless: the Giant's death sets game flag 22 and,
// a second after it blinks out, ends the game screen with 5, whose staff roll runs and gives the
// title back; the field scene's sphere leads to stage 1 ("@STAGE") and its own sphere back to
// stage 0's walk-in; the town's save signboard keeps the game in the slot's file when read.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "e2e_game.h"
#include "e2e_hero.h"
#include "e2e_registry.h"
#include "system/control/control_ids.h"
#include "task/game/game_run.h"
#include "task/game/objmons/mons_giant.h"
#include "task/game/objpchar/pchar_states.h"
#include "task/game/sub_pchar.h"
#include "task/gamedata_service.h"
#include "task/task_msg.h"
#include "typesafeprocess/p_system/gamedata_messages.h"

namespace {

constexpr float kSouth = 3.1415927f;
constexpr int kGiantFellFlag = 22;

class E2eEndingTest : public E2eHeroGameTest {
protected:
    static std::string Scene() { return GetGameRun().stage.GetSceneLabel(); }
    static std::string StagePath() { return GetGameRun().stage.stagePath; }
    int StandAgain() { return RunUntil([] { return IsPlayerAlive() && Row() == &DescWait; }, 180); }
    // Walked south into the sphere at `at` from a few steps north of it: the frames until the
    // condition holds, -1 when it never does.
    int WalkInto(Vector3 at, const std::function<bool()>& arrived) {
        PutHero({at.x, 0.0f, at.z + 4.0f}, kSouth);
        return HoldUntil(CTLBIT_UP, arrived, 240);
    }
    static giant::Work* Giant() {
        const Handle h = gServiceP0.FindSubTask("GIANT", false);
        return h.IsNull() ? nullptr : MonsterWorkOf<giant::Work, giant::Kind::Holder>(h);
    }
    static TaskProc GiantState() { return Giant() != nullptr ? ProcessOf(Giant()->hAI) : nullptr; }
};

TEST_F(E2eEndingTest, TheGiantsDeathSetsItsFlagEndsTheGameWithFiveAndTheStaffRollLeadsToTheTitle) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    GetGameRun().stage.RequestScene("*boss", "stage0b.txt", 0);
    ASSERT_GT(RunUntil([] { return Scene() == "*boss" && Giant() != nullptr; }, 30), 0);
    ASSERT_GT(StandAgain(), 0);
    giant::Work* w = Giant();
    ASSERT_NE(nullptr, w);
    EXPECT_FALSE(GetGameDataRecord().gflg.Test(kGiantFellFlag));

    // One point left: the hero faces it and cuts whenever he stands, his life given back.
    w->nHitPoints = 1;
    for (int round = 0; round < 200 && GiantState() != &giant::DeathProc; ++round) {
        GetGameDataRecord().status.life = GetGameDataRecord().status.lifeMax;
        if (IsPlayerAlive() && Row() == &DescWait) {
            const Vector3 d = w->vPos - Position();
            MsgSetYaw.Send(Hero(), std::atan2(d.x, d.z), Handle());
            PlayControls({CTLBIT_A});
        }
        for (int i = 0; i < 10 && GiantState() != &giant::DeathProc; ++i) ASSERT_EQ(1, App().RunFrames(1));
        gReplayDevice.Stop();
    }
    ASSERT_EQ(&giant::DeathProc, GiantState());
    ASSERT_GT(RunUntil([] { return Giant() == nullptr; }, 90), 0) << "it blinks out";

    // Its watcher's label: the flag at once, the screen's end a second later.
    ASSERT_GT(RunUntil([] { return GetGameDataRecord().gflg.Test(kGiantFellFlag); }, 5), 0);
    EXPECT_TRUE(ScreenRunning("GAME"));
    const int ended = RunUntil([] { return !ScreenRunning("GAME"); }, 120);
    EXPECT_GE(ended, 55) << "the player sees the empty field for about a second";
    EXPECT_EQ(5, GetGamenManager().Result());
    ASSERT_GT(RunUntil([] { return ScreenRunning("STAFFROLL"); }, 40), 0);
    EXPECT_TRUE(GetGameDataRecord().gflg.Test(kGiantFellFlag));
    ASSERT_GT(RunUntil([] { return ScreenRunning("TITLE"); }, 3400), 0) << "the roll ran to its end";
}

TEST_F(E2eEndingTest, TheFieldsSphereLeadsToStageOneAndItsSphereBackToTheWalkIn) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    GetGameRun().stage.RequestScene("*field", "stage0f.txt", 0);
    ASSERT_GT(RunUntil([] { return Scene() == "*field"; }, 30), 0);
    ASSERT_GT(StandAgain(), 0);

    ASSERT_GT(WalkInto({105.0f, 0.0f, 30.0f}, [] { return StagePath() == "script/stage1/stage1x.txt"; }), 0);
    ASSERT_GT(RunUntil([] { return Scene() == "*dusk"; }, 10), 0) << "stage 1's *start went on to its scene";
    ASSERT_GT(StandAgain(), 0);
    EXPECT_NEAR(125.0f, Position().x, 0.5f);
    EXPECT_NEAR(42.3f, Position().z, 1.0f) << "walked in from (125, 0, 40)";
    EXPECT_STREQ("script/stage1/stage1x.txt", GetGameDataRecord().szStagePath) << "a save here starts in stage 1";
    EXPECT_FALSE(gServiceP0.FindSubTask("MESHSPR_GROUND", false).IsNull()) << "its ground is drawn";
    EXPECT_TRUE(gServiceP0.FindSubTask("ZEL0", false).IsNull());

    ASSERT_GT(WalkInto({115.0f, 0.0f, 30.0f}, [] { return StagePath() == "script/stage0/stage0x.txt"; }), 0);
    ASSERT_GT(RunUntil([] { return Scene() == "*main"; }, 10), 0);
    ASSERT_GT(StandAgain(), 0);
    EXPECT_NEAR(125.0f, Position().x, 0.5f);
    EXPECT_STREQ("script/stage0/stage0x.txt", GetGameDataRecord().szStagePath);
    EXPECT_FALSE(gServiceP0.FindSubTask("ZEL0", false).IsNull()) << "stage 0's meadow again";
}

TEST_F(E2eEndingTest, TheTownsSaveSignboardKeepsTheGameInTheSlotsFile) {
    ReachStandingHero();
    ASSERT_FALSE(HasFatalFailure());
    GetGameDataRecord().gflg.Set(kGiantFellFlag);  // a mark the file must carry
    const std::filesystem::path file = std::filesystem::path(world.path()) / kGameDataFileNames[0];
    std::filesystem::remove(file);

    // In front of the signboard (118, 0, 14), facing it: run reads it.
    PutHeroAt({118.0f, 0.0f, 14.8f}, kSouth);
    ASSERT_EQ(30, App().RunFrames(30));
    Hold(CTLBIT_B, 1);
    ASSERT_GT(RunUntil([] { return IsMessageWindowOpen() != 0; }, 60), 0) << "the signboard's label runs";
    ASSERT_TRUE(std::filesystem::exists(file)) << "saved before the message shows";
    ASSERT_GT(RunUntil([] { return GetMessageWindow().lines[0] != nullptr &&
                                   std::wstring(GetMessageWindow().lines[0]->rec.text) == L"旅の記録を残した。"; },
                       120),
              0);

    ReadSlotParam slot;
    slot.nFileNo = 0;
    ASSERT_EQ(1, MsgReadSlot.Send(gServiceP0.FindTask("GAMEDATA", true), &slot, Handle()));
    EXPECT_TRUE(slot.data.gflg.Test(kGiantFellFlag));
    EXPECT_STREQ("script/stage0/stage0x.txt", slot.data.szStagePath);
}

}  // namespace
