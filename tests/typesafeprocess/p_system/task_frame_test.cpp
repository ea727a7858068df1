// Queued link, unlink and move requests, the walk of one priority and the frame step.
#include "typesafeprocess/p_system/task_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/stop_matchers.h"
#include "task_system_fixture.h"

namespace {

using Frames = TaskSystemTest;

// The trace holds name:message type. Here 1 is the creation message, 2 the kill message and 3 the
// frame run.
TEST_F(Frames, TasksOfOnePriorityRunInLinkOrderAndAMoveGoesToTheEnd) {
    Handle a = P0::CreateTask(ProbeProc, 8, &MakeProbe("A"));
    P0::CreateTask(ProbeProc, 8, &MakeProbe("B"));
    P0::CreateTask(ProbeProc, 8, &MakeProbe("C"));
    // Drops the creation messages, so only frame runs are compared.
    TakeTrace();
    Frame();
    Frame();
    EXPECT_EQ("A:3 B:3 C:3 A:3 B:3 C:3", TakeTrace());
    // A move to the task's own priority is still a queued move; it is carried out by appending, so
    // A runs last.
    P0::ChangeTaskPriority(a, 8);
    Frame();
    EXPECT_EQ("B:3 C:3 A:3", TakeTrace()) << "a task with a pending move is skipped";
    Frame();
    // The new order stays in later frames.
    EXPECT_EQ("B:3 C:3 A:3", TakeTrace());
}

TEST_F(Frames, PrioritiesRunAscendingAndPoolsInTheirOrder) {
    P0::CreateTask(ProbeProc, 0, &MakeProbe("p0"));
    P1::CreateTask(ProbeProc, 0, &MakeProbe("p1"));
    P2::CreateTask(ProbeProc, 0, &MakeProbe("p2"));
    PG::CreateTask(ProbeProc, 0, &MakeProbe("pg"));
    PSys::CreateTask(ProbeProc, 0, &MakeProbe("sys"));
    PSys::CreateTask(ProbeProc, 12, &MakeProbe("sys12"));
    PG::CreateTask(ProbeProc, 5, &MakeProbe("pg5"));
    P0::CreateTask(ProbeProc, 13, &MakeProbe("p13"));
    P0::CreateTask(ProbeProc, 14, &MakeProbe("p14"));
    TakeTrace();
    Frame();
    // Priorities run in ascending order. Within one priority the pools run as PSys, PG, P2, P1,
    // P0.
    EXPECT_EQ("sys:3 pg:3 p2:3 p1:3 p0:3 pg5:3 sys12:3", TakeTrace()) << "13 and 14 never run";
}

// A priority that names no list (negative, or 15 and above) links the task nowhere: it never
// runs, the lists around it keep their tasks, and it can still be moved back, killed and sent to.
TEST_F(Frames, APriorityOutsideTheListsLinksNothing) {
    P0::CreateTask(ProbeProc, 0, &MakeProbe("first"));
    std::vector<Handle> outside;
    for (int priority : {-1, -15, -2147483647, 15, 40})
        outside.push_back(P0::CreateTask(ProbeProc, priority, &MakeProbe("out" + std::to_string(priority))));
    const Handle moved = P0::CreateTask(ProbeProc, 14, &MakeProbe("moved"));
    P0::CreateTask(ProbeProc, 12, &MakeProbe("last"));
    TakeTrace();
    Frame();
    // Only the tasks at 0 and 12 run; those outside the lists and the one at 14 do not.
    EXPECT_EQ("first:3 last:3", TakeTrace());

    // moved goes from 14 to outside the lists, and outside[0] goes from -1 into list 3.
    P0::ChangeTaskPriority(moved, -1);
    P0::ChangeTaskPriority(outside[0], 3);
    Frame();
    Frame();
    // out-1 now runs between first and last, since its priority 3 lies between 0 and 12.
    EXPECT_EQ("first:3 out-1:3 last:3 first:3 out-1:3 last:3", TakeTrace())
        << "a move out of the lists and one back into a list";
    // ExecuteTasks walks a single priority. Calling it for -1 through 15 runs each linked task
    // once and nothing else.
    for (int p = -1; p <= 15; ++p) P0::ExecuteTasks(p);
    EXPECT_EQ("first:3 out-1:3 last:3", TakeTrace());

    // KillTask works on tasks that are linked nowhere.
    for (const Handle& h : outside) P0::KillTask(h);
    P0::KillTask(moved);
    Frame();
    // Each killed task gets its kill message, in kill order, before the frame's runs.
    EXPECT_EQ("out-1:2 out-15:2 out-2147483647:2 out15:2 out40:2 moved:2 first:3 last:3", TakeTrace());
}

TEST_F(Frames, ATaskCreatedDuringAWalkWaitsForTheNextFrame) {
    Probe& late = MakeProbe("late");
    Probe& maker = MakeProbe("maker");
    // Acts only once: renaming late records that the task has been made.
    maker.act = [&](Handle self, const TaskMessage& m) {
        if (m.type == TASKMSG_FRAME && late.name == "late") {
            late.name = "new";
            // Created during the walk of priority 3, into priority 5, which this same frame walks
            // later.
            P1::CreateTask(ProbeProc, 5, &late);
        }
        return Param{0};
    };
    P1::CreateTask(ProbeProc, 3, &maker);
    TakeTrace();
    Frame();
    // The new task gets only its creation message in this frame, although its priority is walked
    // later in the same frame.
    EXPECT_EQ("maker:3 new:1", TakeTrace());
    Frame();
    EXPECT_EQ("maker:3 new:3", TakeTrace());
}

TEST_F(Frames, ATaskKilledEarlierInTheWalkIsSkipped) {
    Handle victim;
    Probe& killer = MakeProbe("killer");
    killer.act = [&](Handle, const TaskMessage& m) {
        // Kills the next task of the same priority during the walk.
        if (m.type == TASKMSG_FRAME) PG::KillTask(victim);
        return Param{0};
    };
    PG::CreateTask(ProbeProc, 6, &killer);
    victim = PG::CreateTask(ProbeProc, 6, &MakeProbe("victim"));
    TakeTrace();
    ReportCapture capture;
    Frame();
    // The victim gets its kill message but no frame run.
    EXPECT_EQ("killer:3 victim:2", TakeTrace());
    Frame();
    EXPECT_EQ("killer:3", TakeTrace());
    // The skip raises no report.
    EXPECT_EQ(0u, capture.Count());
}

TEST_F(Frames, AMessageOnlyTaskWakesByMovingAndParksAgain) {
    Probe& menu = MakeProbe("menu");
    // Parked at 14, a list that frames never walk.
    const Handle h = P0::CreateTask(ProbeProc, 14, &menu);
    menu.act = [&](Handle self, const TaskMessage& m) {
        // The number message moves the task to the priority given in param1.
        if (m.type == TASKMSG_NUMBER) P0::ChangeTaskPriority(self, static_cast<int>(m.param1));
        return Param{0};
    };
    Frame();
    TakeTrace();
    SendTaskMessage(h, TASKMSG_NUMBER, 1, Handle());
    Frame();
    Frame();
    // The message is traced first, then there is one frame run in each of the two frames at
    // priority 1.
    EXPECT_EQ("menu:666 menu:3 menu:3", TakeTrace());
    EXPECT_EQ(1, RESTCB::GetTask(h)->priority);
    SendTaskMessage(h, TASKMSG_NUMBER, 14, Handle());
    Frame();
    EXPECT_EQ("menu:666", TakeTrace());
    // Back at 14, the task no longer runs.
    EXPECT_EQ(14, RESTCB::GetTask(h)->priority);
}

TEST_F(Frames, CreatedAndKilledInOneFrameNeverRuns) {
    const Handle h = P0::CreateTask(ProbeProc, 2, &MakeProbe("t"));
    // Killed before any frame has linked it.
    P0::KillTask(h);
    ReportCapture capture;
    Frame();
    // It gets its creation and kill messages but no frame run.
    EXPECT_EQ("t:1 t:2", TakeTrace());
    EXPECT_EQ(0u, capture.Count());
}

TEST_F(Frames, APriorityAskedForInTheCreationFrameIsWhereTheTaskRuns) {
    const Handle h = PG::CreateTask(ProbeProc, 9, &MakeProbe("t"));
    // Two moves are queued in the creation frame, and the last one counts.
    PG::ChangeTaskPriority(h, 4);
    PG::ChangeTaskPriority(h, 1);
    PG::ChangeTaskPriority(Handle::FromValue(h.GetValue() + (1u << 16)), 7);  // stale: nothing
    TakeTrace();
    Frame();
    // One run, at priority 1.
    EXPECT_EQ("t:3", TakeTrace());
    EXPECT_EQ(1, RESTCB::GetTask(h)->priority);
    PG::ChangeTaskPriority(h, 13);
    Frame();
    // 13 is not walked by frames.
    EXPECT_EQ("", TakeTrace());
    EXPECT_EQ(13, RESTCB::GetTask(h)->priority);
}

TEST_F(Frames, AKillAndACreateOnTheLastFreeBlockLinkTheNewTaskOnce) {
    Probe& filler = MakeProbe("f");
    Handle last;
    // 60 tasks fill P1. They are parked at 14 so that they never run.
    for (int i = 0; i < 60; ++i) last = P1::CreateTask(ProbeProc, 14, &filler);
    Frame();
    ASSERT_EQ(0, P1::GetTaskFreeCount());
    P1::KillTask(last);
    // The new task takes the index of the task just killed.
    const Handle fresh = P1::CreateTask(ProbeProc, 7, &MakeProbe("new"));
    ASSERT_EQ(last.GetIndex(), fresh.GetIndex());
    TakeTrace();
    ReportCapture capture;
    Frame();
    Frame();
    // One run per frame, so the task was linked once, not twice.
    EXPECT_EQ("new:3 new:3", TakeTrace());
    EXPECT_EQ(7, RESTCB::GetTask(fresh)->priority);
    EXPECT_EQ(0u, capture.Count());
    // The same when the killed task had not been linked yet (created in the same frame).
    P1::KillTask(fresh);
    // third is created and killed in one frame, and its record goes to fourth before any frame
    // runs.
    const Handle third = P1::CreateTask(ProbeProc, 5, &MakeProbe("third"));
    P1::KillTask(third);
    const Handle fourth = P1::CreateTask(ProbeProc, 6, &MakeProbe("fourth"));
    TakeTrace();
    Frame();
    EXPECT_EQ("fourth:3", TakeTrace());
    // fourth's handle is still valid after the frame.
    EXPECT_TRUE(P1::EnableTaskHandle(fourth));
}

TEST_F(Frames, ClosingRunsOnlyTheSystemPool) {
    PSys::CreateTask(ProbeProc, 4, &MakeProbe("sys"));
    PG::CreateTask(ProbeProc, 4, &MakeProbe("pg"));
    P0::CreateTask(ProbeProc, 4, &MakeProbe("p0"));
    TakeTrace();
    TaskFrameControl control;
    control.closeRequested = true;
    // With closeRequested set, only the system pool's tasks run.
    ExecuteTaskFrame(control);
    EXPECT_EQ("sys:3", TakeTrace());
}

TEST_F(Frames, ThePauseStopsPGAndP2ExceptAtTheListedPrioritiesWithModeBit0) {
    // PG and P2 each get one task at every priority from 0 to 12.
    for (int p = 0; p <= 12; ++p) {
        PG::CreateTask(ProbeProc, p, &MakeProbe("g" + std::to_string(p)));
        P2::CreateTask(ProbeProc, p, &MakeProbe("b" + std::to_string(p)));
    }
    P1::CreateTask(ProbeProc, 3, &MakeProbe("p1"));
    TakeTrace();
    TaskFrameControl control;
    control.paused = true;
    ExecuteTaskFrame(control);
    // Paused with pauseMode 0, no PG or P2 task runs, but P1 runs as usual.
    EXPECT_EQ("p1:3", TakeTrace());
    control.pauseMode = 1;
    ExecuteTaskFrame(control);
    // With bit 0 of the mode set, PG and P2 run only at priorities 2, 8, 10 and 12, in the usual
    // pool order at each of them.
    EXPECT_EQ("g2:3 b2:3 p1:3 g8:3 b8:3 g10:3 b10:3 g12:3 b12:3", TakeTrace());
}

TEST_F(Frames, PFIsFormattedAtTheStartOfEveryFrame) {
    // One CCB and 1000 bytes of PF memory are taken before the frame.
    PF::GetCcbPool()->Alloc();
    PF::GetMcb()->McbAlloc(1000);
    EXPECT_EQ(255, PF::GetCcbFreeCount());
    Frame();
    // The start of the frame gives both back: the CCB count is full again and used memory is zero.
    EXPECT_EQ(256, PF::GetCcbFreeCount());
    // used starts at 1, so a 0 can only come from the call.
    std::uint32_t used = 1, free = 0;
    PF::GetMemoryUsage(&used, &free);
    EXPECT_EQ(0u, used);
}

TEST_F(Frames, AStopInsideAWalkLeavesTheListUsable) {
    Probe& probe = MakeProbe("t");
    bool fail = true;
    probe.act = [&](Handle, const TaskMessage& m) {
        // Stops out of the walk of P0's priority 0 list during the first frame.
        if (m.type == TASKMSG_FRAME && fail) VM_STOP("boom");
        return Param{0};
    };
    P0::CreateTask(ProbeProc, 0, &probe);
    EXPECT_STOP(Frame(), "boom");
    fail = false;
    TakeTrace();
    // The next frame walks the same list without the stop, and t runs once.
    Frame();
    EXPECT_EQ("t:3", TakeTrace());
}

}  // namespace
