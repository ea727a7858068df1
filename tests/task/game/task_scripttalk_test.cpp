// The script talk on a running game: a talk waits until it is told to run, starts its label after
// its delay with play locked and the game pools paused to priorities 2, 8, 10 and 12, and gives
// everything back when the label has ended. Its handle, not its record, says when it is done.
#include "task/game/task_scripttalk.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runflags.h"
#include "task/game/game_fixture.h"
#include "task/game/objpchar/pchar_frame.h"
#include "task/game/objpchar/pchar_table.h"
#include "task/game/sub_pchar.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

// Frames run by a probe task of PG at each priority.
int g_probeFrames[TaskList::RUN_PRIORITY_MAX + 1];

Param ProbeProc(Handle self) {
    if (PG::GetTaskMessage(self).GetType() == TASKMSG_FRAME)
        ++g_probeFrames[reinterpret_cast<std::intptr_t>(PG::GetTaskParam(self))];
    return 0;
}

class ScriptTalkTest : public GameRunTest {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        WriteStage({"*enter", "@END", "*start", "@END", "*exit", "@END",  //
                    "*TALK", "@LFLG01 ON", "@WAIT 5", "@END",              //
                    "*QUICK", "@END"});
        StartRun();
        TakeLabels();
    }
    void TearDown() override {
        SetGameTaskPause(0, 0);
        GameRunTest::TearDown();
    }
    static GameRun* Run() { return &RunObject(); }
    // A probe task of PG at every priority from 1 to 12, their counts cleared.
    static void StartProbes() {
        for (int priority = 1; priority <= TaskList::RUN_PRIORITY_MAX; ++priority)
            PG::CreateTask(&ProbeProc, priority, reinterpret_cast<void*>(static_cast<std::intptr_t>(priority)));
        ClearProbes();
    }
    static void ClearProbes() {
        for (int& frames : g_probeFrames) frames = 0;
    }
    static std::vector<int> ProbeFrames() {
        return std::vector<int>(g_probeFrames + 1, g_probeFrames + TaskList::RUN_PRIORITY_MAX + 1);
    }
    // Frames until the talk is done (at most `limit`); the frames run, -1 when it never was.
    int FramesUntilDone(Handle hTalk, int limit) {
        for (int n = 1; n <= limit; ++n) {
            Frames(1);
            if (ScriptTalk::IsScriptDone(hTalk)) return n;
        }
        return -1;
    }
};

TEST_F(ScriptTalkTest, TheLabelStartsAfterTheDelayCountedFromRunNowNotFromTheStart) {
    struct Case {
        int delay;
        int startFrame;  // frames after RunNow; 0: within RunNow itself
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{3, 3}}) {
        const Handle hTalk = StartScriptTalk("*TALK", Run(), c.delay);
        Frames(4);  // waiting at priority 14: no frame counts
        EXPECT_TRUE(TakeLabels().empty()) << c.delay;
        EXPECT_EQ(0, FindScriptTalk(hTalk)->count);
        EXPECT_FALSE(ScriptTalk::IsScriptDone(hTalk));
        ScriptTalk::RunNow(hTalk);
        int started = TakeLabels().empty() ? -1 : 0;
        for (int frame = 1; started < 0 && frame <= 5; ++frame) {
            Frames(1);
            if (!TakeLabels().empty()) started = frame;
        }
        EXPECT_EQ(c.startFrame, started) << c.delay;
        EXPECT_NE(0, RunObject().IsPlayStateLocked());
        EXPECT_GT(FramesUntilDone(hTalk, 20), 0) << c.delay;
    }
}

TEST_F(ScriptTalkTest, WhileTheLabelRunsPlayIsLockedAndTheGamePoolsRunOnlyPriorities2_8_10And12) {
    const int freeBlocks = P1::GetCcbFreeCount();
    const Handle hTalk = StartScriptTalk("*TALK", Run(), 3);
    StartProbes();
    ScriptTalk::RunNow(hTalk);
    Frames(3);
    EXPECT_EQ((std::vector<std::string>{"*TALK"}), TakeLabels());
    EXPECT_NE(0, RunObject().IsPlayStateLocked());
    EXPECT_EQ(1, IsGameTaskPaused());
    EXPECT_EQ(1u, GetGameTaskPauseMode());
    // The talk's task locks play in its turn at priority 2 of the third frame (after PG's turn at
    // that priority): from priority 3 on only 8, 10 and 12 of PG still run in that frame.
    EXPECT_EQ((std::vector<int>{3, 3, 2, 2, 2, 2, 2, 3, 2, 3, 2, 3}), ProbeFrames());

    ClearProbes();
    Frames(4);
    EXPECT_EQ((std::vector<int>{0, 4, 0, 0, 0, 0, 0, 4, 0, 4, 0, 4}), ProbeFrames());
    EXPECT_FALSE(ScriptTalk::IsScriptDone(hTalk));

    // The label's wait ends: the talk ends in the frame its script does, and play comes back.
    const int frames = FramesUntilDone(hTalk, 20);
    EXPECT_GT(frames, 0);
    EXPECT_EQ(2u, RunObject().lflg);  // the label ran to its end
    EXPECT_EQ(0, RunObject().IsPlayStateLocked());
    EXPECT_EQ(0, IsGameTaskPaused());
    EXPECT_EQ(freeBlocks, P1::GetCcbFreeCount());
    ClearProbes();
    Frames(1);
    EXPECT_EQ(std::vector<int>(12, 1), ProbeFrames());
}

TEST_F(ScriptTalkTest, EndingTheTalkWhileItsLabelRunsResumesAndUnlocks) {
    const int freeBlocks = P1::GetCcbFreeCount();
    const Handle hTalk = StartScriptTalk("*TALK", Run(), 0);
    ScriptTalk::RunNow(hTalk);
    Frames(2);
    ASSERT_NE(0, RunObject().IsPlayStateLocked());
    P1::KillTask(hTalk);
    EXPECT_EQ(0, RunObject().IsPlayStateLocked());
    EXPECT_EQ(0, IsGameTaskPaused());
    EXPECT_TRUE(ScriptTalk::IsScriptDone(hTalk));
    EXPECT_EQ(freeBlocks, P1::GetCcbFreeCount());

    // Ended while it still waits: the block comes back all the same, and nothing was locked.
    const Handle hWaiting = StartScriptTalk("*TALK", Run(), 5);
    ScriptTalk::RunNow(hWaiting);
    Frames(2);
    P1::KillTask(hWaiting);
    EXPECT_EQ(freeBlocks, P1::GetCcbFreeCount());
    EXPECT_EQ(0, RunObject().IsPlayStateLocked());
}

// A talk that has ended gave its control block back; the next talk gets the same block. The old
// handle must stay done and must not start the new talk.
TEST_F(ScriptTalkTest, AnEndedTalksHandleStaysDoneWhenItsBlockHoldsANewTalk) {
    const Handle hOld = StartScriptTalk("*QUICK", Run(), 0);
    const ScriptTalk* oldRecord = FindScriptTalk(hOld);
    ScriptTalk::RunNow(hOld);
    ASSERT_GT(FramesUntilDone(hOld, 10), 0);
    TakeLabels();

    const Handle hNew = StartScriptTalk("*TALK", Run(), 0);
    ASSERT_EQ(oldRecord, FindScriptTalk(hNew)) << "the block is reused";
    EXPECT_EQ(nullptr, FindScriptTalk(hOld));
    EXPECT_TRUE(ScriptTalk::IsScriptDone(hOld));
    EXPECT_FALSE(ScriptTalk::IsScriptDone(hNew));
    s_hTalkScript = hOld;  // the hero still holds the ended talk
    EXPECT_EQ(1, IsEvent_TalkDone());
    s_hTalkScript = Handle();

    ScriptTalk::RunNow(hOld);  // nothing: the new talk keeps waiting
    Frames(3);
    EXPECT_TRUE(TakeLabels().empty());
    EXPECT_EQ(0, RunObject().IsPlayStateLocked());
    EXPECT_EQ(0, FindScriptTalk(hNew)->count);

    ScriptTalk::RunNow(hNew);
    EXPECT_EQ((std::vector<std::string>{"*TALK"}), TakeLabels());
    EXPECT_GT(FramesUntilDone(hNew, 20), 0);
    EXPECT_TRUE(ScriptTalk::IsScriptDone(Handle()));
}

// The hero starts a talk and raises his talk bit; when another event wins that frame his talk
// state never comes. The next talk he starts ends the one left waiting.
TEST_F(ScriptTalkTest, AHeroTalkLeftWaitingIsEndedByHisNextOne) {
    const int freeBlocks = P1::GetCcbFreeCount();
    s_pGameRun = Run();
    StartTalkEvent("*QUICK");
    const Handle hFirst = s_hTalkScript;
    StartTalkEvent("*TALK");
    EXPECT_TRUE(ScriptTalk::IsScriptDone(hFirst));
    EXPECT_EQ(freeBlocks - 1, P1::GetCcbFreeCount());
    ScriptTalk::Cancel(s_hTalkScript);
    EXPECT_EQ(freeBlocks, P1::GetCcbFreeCount());
    ResetPlayerModuleVariables();
    s_cStateSystem.ClearEventFlags(EVENT_TALK);
    s_pGameRun = nullptr;

    // A talk whose label runs is not cancelled.
    const Handle hTalk = StartScriptTalk("*TALK", Run(), 0);
    ScriptTalk::RunNow(hTalk);
    ScriptTalk::Cancel(hTalk);
    EXPECT_FALSE(ScriptTalk::IsScriptDone(hTalk));
    EXPECT_GT(FramesUntilDone(hTalk, 20), 0);
}

TEST_F(ScriptTalkTest, ASecondRunNowOfARunningTalkChangesNothing) {
    const Handle hTalk = StartScriptTalk("*TALK", Run(), 0);
    ScriptTalk::RunNow(hTalk);
    Frames(1);
    ScriptTalk::RunNow(hTalk);  // its label runs: not started again, not ended
    EXPECT_EQ((std::vector<std::string>{"*TALK"}), TakeLabels());
    EXPECT_NE(0, RunObject().IsPlayStateLocked());
    EXPECT_GT(FramesUntilDone(hTalk, 20), 0);
    EXPECT_EQ(0, RunObject().IsPlayStateLocked());
}

}  // namespace
