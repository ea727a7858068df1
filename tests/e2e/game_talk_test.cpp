// A talk on the sample world, headless: the standing hero presses run before an examinable test
// sign named "SIGN0" (nothing on the meadow can be examined yet); the stage's label "*SIGN0" runs
// with play locked, the hero cannot be steered, and play comes back when the label ends.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "e2e_examinable.h"
#include "e2e_game.h"
#include "spacesystem/spaceentry.h"
#include "task/game/game_run.h"
#include "task/game/objpchar/pchar_frame.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/sub_pchar.h"
#include "task/game/task_scripttalk.h"
#include "typesafeprocess/p_system/object_protocol.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

class E2eTalkTest : public E2eGameTest {
protected:
    void TearDown() override {
        RemoveTestExaminable();
        E2eGameTest::TearDown();
    }
    static Vector3 Position() {
        return *MsgGetPosition.Send(gServiceP0.FindSubTask(PLAYER_TASK_NAME, true), Handle());
    }
    // Plays the word for `frames` frames, running `each` after every frame.
    void Hold(std::uint32_t word, int frames, const std::function<void(int)>& each) {
        std::int32_t* entries = GetSystemCore().replayRecord.entries;
        for (int i = 0; i < REPLAY_FRAME_NUM; ++i) entries[i] = i < frames ? static_cast<std::int32_t>(word) : 0;
        gReplayDevice.StartPlayback();
        for (int i = 0; i < frames; ++i) {
            ASSERT_EQ(1, App().RunFrames(1));
            each(i + 1);
        }
        gReplayDevice.Stop();
    }
};

TEST_F(E2eTalkTest, RunBeforeASignRunsItsLabelWithPlayLockedAndGivesPlayBackAtItsEnd) {
    ReachGame();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(RunUntil([] { return IsPlayerAlive(); }, 60), 0);
    ASSERT_GT(RunUntil([] { return s_cStateSystem.GetCurrent() == &DescWait; }, 60), 0);
    const Vector3 hero = Position();
    // Just ahead: he faces north after the walk-in.
    PlaceTestExaminable("SIGN0", {hero.x, hero.y, hero.z + 0.3f});
    ASSERT_EQ(0u, GetGameRun().lflg & 1u);

    // Run pressed: the talk state, its label started and play locked.
    Hold(CTLBIT_B, 1, [](int) {});
    Hold(0, 1, [](int) {});
    ASSERT_EQ(&DescTalk, s_cStateSystem.GetCurrent());
    const Handle hTalk = s_hTalkScript;
    EXPECT_FALSE(ScriptTalk::IsScriptDone(hTalk));
    EXPECT_NE(0, GetGameRun().IsPlayStateLocked());

    // Up held through the talk: he stays where he stands until the label has ended.
    int talkFrames = 0;
    Hold(CTLBIT_UP, 90, [&](int frame) {
        if (!ScriptTalk::IsScriptDone(hTalk)) {
            talkFrames = frame;
            EXPECT_NE(0, GetGameRun().IsPlayStateLocked()) << frame;
            EXPECT_EQ(hero.z, Position().z) << frame;
        }
    });
    EXPECT_TRUE(ScriptTalk::IsScriptDone(hTalk));
    EXPECT_GT(talkFrames, 55);
    EXPECT_LT(talkFrames, 75);
    EXPECT_EQ(1u, GetGameRun().lflg & 1u) << "the label ran to its end";
    EXPECT_EQ(0, GetGameRun().IsPlayStateLocked());
    const Vector3 after = Position();
    EXPECT_GT(std::hypot(after.x - hero.x, after.z - hero.z), 0.3f) << "steered again after the talk";
    std::printf("talk: %d frames with play locked\n", talkFrames);
}

}  // namespace
