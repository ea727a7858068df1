// Creation, kill, process change, parameters and sends, traced message by message.
#include <gtest/gtest.h>

#include <set>

#include "support/stop_matchers.h"
#include "task_system_fixture.h"

namespace {

using Tasks = TaskSystemTest;

// Message 1 (TASKMSG_CREATE) runs inside CreateTask itself. Within that call, the probe checks
// that its handle is already enabled and that the user pointer is already stored. So both are set
// before the process is first called. Afterwards the returned handle must equal the one seen
// there, and the create message carries zero words. P1's free count drops from 60 to 59.
TEST_F(Tasks, CreateDeliversMessage1WithAValidHandleBeforeItReturns) {
    Probe& probe = MakeProbe("a");
    Handle seen;
    TaskMessage first;
    probe.act = [&](Handle self, const TaskMessage& m) {
        if (m.type == TASKMSG_CREATE) {
            seen = self;
            first = m;
            EXPECT_TRUE(P1::EnableTaskHandle(self));
            EXPECT_EQ(&probe, P1::GetTaskParam(self));
        }
        return Param{0};
    };
    const Handle h = P1::CreateTask(ProbeProc, 6, &probe);
    EXPECT_EQ("a:1", TakeTrace());
    EXPECT_EQ(h, seen);
    EXPECT_EQ(0, first.param1);
    EXPECT_TRUE(first.param2.IsNull());
    EXPECT_EQ(6, RESTCB::GetTask(h)->priority);
    EXPECT_EQ(59, P1::GetTaskFreeCount());
}

// KillTask delivers message 2 while it runs and then frees the block straight away. That is why
// P0's free count is back to its full 90 as soon as the call returns.
TEST_F(Tasks, KillDeliversMessage2AndTheHandleIsStaleAtOnce) {
    Probe& probe = MakeProbe("a");
    const Handle h = P0::CreateTask(ProbeProc, 3, &probe);
    TakeTrace();
    P0::KillTask(h);
    EXPECT_EQ("a:2", TakeTrace());
    EXPECT_FALSE(P0::EnableTaskHandle(h));
    EXPECT_EQ(90, P0::GetTaskFreeCount());
    // Reading the message of a stale handle gives an all-zero message, not the message last
    // delivered to the task.
    const TaskMessage m = P0::GetTaskMessage(h);
    EXPECT_EQ(0, m.type);
    EXPECT_EQ(0, m.param1);
    EXPECT_TRUE(m.param2.IsNull());
    // P0's first task takes block 0. After the kill that block still holds the user pointer.
    EXPECT_EQ(&probe, RESTCB::GetInstance()->GetTcb(0)->task.pUser) << "a kill leaves the user pointer";
    // ReportCapture counts the reports made while it exists. A second kill on the same handle must
    // leave that count at zero.
    ReportCapture capture;
    P0::KillTask(h);  // already killed: nothing, not even a report
    EXPECT_EQ(0u, capture.Count());
    EXPECT_EQ("", TakeTrace());
}

// The trace "a:1 a:3 a:2" reads as follows: create inside CreateTask, frame message 3 on the first
// Frame, then the kill's message 2 nested inside that frame call. The handle is already stale when
// KillTask returns to the frame code. The second Frame shows that the dead task is not run again.
TEST_F(Tasks, ASelfKillFromFrameCodeIsCompleteWhenTheCallReturns) {
    Probe& probe = MakeProbe("a");
    bool staleAfter = false;
    probe.act = [&](Handle self, const TaskMessage& m) {
        if (m.type == TASKMSG_FRAME) {
            PG::KillTask(self);
            staleAfter = !PG::EnableTaskHandle(self);
        }
        return Param{0};
    };
    PG::CreateTask(ProbeProc, 4, &probe);
    Frame();
    EXPECT_EQ("a:1 a:3 a:2", TakeTrace());
    EXPECT_TRUE(staleAfter);
    Frame();
    EXPECT_EQ("", TakeTrace());
}

// A kill issued from inside the task's own message 2 is refused with one report. So message 2
// arrives only once and P1's free count goes back to exactly 60.
TEST_F(Tasks, AKillInsideTheTasksOwnMessage2DoesNothing) {
    Probe& probe = MakeProbe("a");
    probe.act = [&](Handle self, const TaskMessage& m) {
        if (m.type == TASKMSG_DESTROY) P1::KillTask(self);
        return Param{0};
    };
    const Handle h = P1::CreateTask(ProbeProc, 14, &probe);
    {
        ReportCapture capture;
        P1::KillTask(h);
        EXPECT_EQ(1u, capture.Count());  // the nested kill is reported and refused
    }
    EXPECT_EQ("a:1 a:2", TakeTrace());
    EXPECT_EQ(60, P1::GetTaskFreeCount());
    // The block went back to the free list once: all 60 blocks are distinct and the 61st stops.
    Probe& quiet = MakeProbe("q");
    // If the block had gone back to the free list twice, one index would be handed out twice and
    // the set would hold fewer than 60. The 61st create must stop, and the stop text names the
    // pool and the in-use count.
    std::set<std::uint32_t> indices;
    for (int i = 0; i < 60; ++i) indices.insert(P1::CreateTask(ProbeProc, 14, &quiet).GetIndex());
    EXPECT_EQ(60u, indices.size());
    EXPECT_STOP(P1::CreateTask(ProbeProc, 14, &quiet), "P1: no free task (60 in use)");
}

// Changing the process first delivers message 2 to the old process, then message 1 to the new one
// (ProbeProc2 traces as a'). No report is made. The handle, the priority 7 and the user pointer
// all stay, and the next Frame reaches the new process.
TEST_F(Tasks, ChangeTaskProcessLeavesTheOldProcessAndEntersTheNewOne) {
    Probe& probe = MakeProbe("a");
    const Handle h = P0::CreateTask(ProbeProc, 7, &probe);
    TakeTrace();
    ReportCapture capture;
    P0::ChangeTaskProcess(h, ProbeProc2);
    EXPECT_EQ("a:2 a':1", TakeTrace());
    EXPECT_EQ(0u, capture.Count());
    EXPECT_TRUE(P0::EnableTaskHandle(h));
    EXPECT_EQ(7, RESTCB::GetTask(h)->priority);
    EXPECT_EQ(&probe, P0::GetTaskParam(h));
    Frame();
    EXPECT_EQ("a':3", TakeTrace());
    // Adding 1 << 16 to the handle value gives a handle that no longer matches the live task. The
    // change is then ignored and nothing is delivered.
    P0::ChangeTaskProcess(Handle::FromValue(h.GetValue() + (1u << 16)), ProbeProc);  // stale
    EXPECT_EQ("", TakeTrace());
}

// With the three-argument form, the new user pointer is stored before message 1. So the new
// process's message 1 goes to probe "b" (b':1), while the old process's message 2 still went to
// "a".
TEST_F(Tasks, TheThreeArgumentFormStoresTheUserPointerBeforeMessage1) {
    Probe& first = MakeProbe("a");
    Probe& second = MakeProbe("b");
    const Handle h = PG::CreateTask(ProbeProc, 14, &first);
    PG::ChangeTaskProcess(h, ProbeProc2, &second);
    EXPECT_EQ("a:1 a:2 b':1", TakeTrace());
    EXPECT_EQ(&second, PG::GetTaskParam(h));
}

// The task switches itself during its frame call. Message 2 and the new message 1 nest inside
// message 3, and the new process is framed only on the following Frame. The process check lets the
// switch happen just once, so the second frame under ProbeProc2 does not switch again.
TEST_F(Tasks, ASelfSwitchFromFrameCodeNestsBothMessagesAndRunsNextFrame) {
    Probe& probe = MakeProbe("a");
    probe.act = [&](Handle self, const TaskMessage& m) {
        if (m.type == TASKMSG_FRAME && RESTCB::GetTask(self)->process == ProbeProc) P1::ChangeTaskProcess(self, ProbeProc2);
        return Param{0};
    };
    P1::CreateTask(ProbeProc, 2, &probe);
    ReportCapture capture;
    Frame();
    EXPECT_EQ("a:1 a:3 a:2 a':1", TakeTrace());
    EXPECT_EQ(0u, capture.Count());
    Frame();
    EXPECT_EQ("a':3", TakeTrace());
}

// The message 2 sent by the process change kills the task, and the kill delivers its own, second
// message 2. The counter makes only the first one kill. The change then stops: the block's process
// is null, the handle is stale and P0 is back to 90 free.
TEST_F(Tasks, AKillFromTheLeaveCodeOfAProcessChangeEndsTheTask) {
    Probe& probe = MakeProbe("a");
    int leaves = 0;
    probe.act = [&](Handle self, const TaskMessage& m) {
        if (m.type == TASKMSG_DESTROY && ++leaves == 1) P0::KillTask(self);
        return Param{0};
    };
    const Handle h = P0::CreateTask(ProbeProc, 14, &probe);
    P0::ChangeTaskProcess(h, ProbeProc2);
    // The kill delivers its own message 2; the new process is never installed or entered.
    EXPECT_EQ("a:1 a:2 a:2", TakeTrace());
    EXPECT_FALSE(P0::EnableTaskHandle(h));
    EXPECT_EQ(90, P0::GetTaskFreeCount());
    EXPECT_EQ(nullptr, RESTCB::GetInstance()->GetTcb(0)->task.process);
}

// A task sending to itself from its frame gets the reply 5 from the nested call. Afterwards its
// message record holds the sent message, not the frame message. Code that reads its own message
// after a send therefore sees the nested one.
TEST_F(Tasks, ATaskSendingToItselfFindsThatMessageAfterwards) {
    Probe& probe = MakeProbe("a");
    TaskMessage after;
    probe.act = [&](Handle self, const TaskMessage& m) {
        if (m.type == TASKMSG_FRAME) {
            EXPECT_EQ(5, P0::SendTaskMessage(self, TASKMSG_NUMBER, 42, self));
            after = P0::GetTaskMessage(self);
        }
        // TASKMSG_NUMBER is answered with 5 and every other message with 0. The trace lists that
        // kind as 666.
        return m.type == TASKMSG_NUMBER ? Param{5} : Param{0};
    };
    const Handle h = P0::CreateTask(ProbeProc, 0, &probe);
    Frame();
    EXPECT_EQ("a:1 a:3 a:666", TakeTrace());
    EXPECT_EQ(TASKMSG_NUMBER, after.type);
    EXPECT_EQ(42, after.param1);
    EXPECT_EQ(h, after.param2);
}

// SetTaskParam returns the task record on success. On a stale handle it returns null and changes
// nothing. GetTaskParam on a stale handle gives null. Three sends follow: the pool send, the
// program-wide send on the stale handle, and the program-wide send on a null handle. Each returns
// 0 with one report each, and no process runs.
TEST_F(Tasks, ParametersAndSendsOnStaleHandles) {
    Probe& probe = MakeProbe("a");
    const Handle h = P2::CreateTask(ProbeProc, 14, &probe);
    int other = 0;
    EXPECT_EQ(RESTCB::GetTask(h), P2::SetTaskParam(h, &other));
    EXPECT_EQ(&other, P2::GetTaskParam(h));
    P2::SetTaskParam(h, &probe);
    P2::KillTask(h);
    TakeTrace();
    EXPECT_EQ(nullptr, P2::SetTaskParam(h, &other));
    // Block 150 is P2's first block, where this task lived.
    EXPECT_EQ(&probe, RESTCB::GetInstance()->GetTcb(150)->task.pUser) << "nothing changed";
    EXPECT_EQ(nullptr, P2::GetTaskParam(h));
    ReportCapture capture;
    EXPECT_EQ(0, P2::SendTaskMessage(h, TASKMSG_NUMBER, 1, Handle()));
    EXPECT_EQ(0, SendTaskMessage(h, TASKMSG_NUMBER, 1, Handle()));
    EXPECT_EQ(0, SendTaskMessage(Handle(), TASKMSG_NUMBER, 1, Handle()));
    EXPECT_EQ(3u, capture.Count());
    EXPECT_EQ("", TakeTrace()) << "no process is called for a task that does not exist";
}

// The program-wide SendTaskMessage works out the pool from the handle, so it reaches a PSys task
// and a PG task alike. The probe returns param1 doubled: 3 gives 6 and 4 gives 8. The trace shows
// TASKMSG_NUMBER as 666 and TASKMSG_NUMBER2 as 667.
TEST_F(Tasks, TheProgramWideSendReachesEveryPool) {
    Probe& probe = MakeProbe("a");
    probe.act = [](Handle, const TaskMessage& m) { return m.param1 * 2; };
    const Handle inSys = PSys::CreateTask(ProbeProc, 14, &probe);
    const Handle inG = PG::CreateTask(ProbeProc, 14, &probe);
    EXPECT_EQ(6, SendTaskMessage(inSys, TASKMSG_NUMBER, 3, inG));
    EXPECT_EQ(8, SendTaskMessage(inG, TASKMSG_NUMBER2, 4, inSys));
    EXPECT_EQ("a:1 a:1 a:666 a:667", TakeTrace());
}

// 300 creates fill PG, with priorities 0 to 12 from i % 13. The 301st stops, naming PG and the 300
// in use, and delivers no message.
TEST_F(Tasks, AFullPoolStopsCreationNamingThePoolAndSendsNothing) {
    Probe& probe = MakeProbe("a");
    for (int i = 0; i < 300; ++i) PG::CreateTask(ProbeProc, i % 13, &probe);
    EXPECT_EQ(0, PG::GetTaskFreeCount());
    TakeTrace();
    EXPECT_STOP(PG::CreateTask(ProbeProc, 1, &probe), "PG: no free task (300 in use)");
    EXPECT_EQ("", TakeTrace());
}

}  // namespace
