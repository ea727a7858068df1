// The frame move: which pools run at which priorities under the run flags, the inactive
// application, and the frame limiter.
#include "orvframe.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "orvcore.h"
#include "orvtrace.h"
#include "runflags.h"
#include "system/tools/profile.h"
#include "typesafeprocess/p_system/task_system_fixture.h"

namespace {

// The task system with a system object in P0 (its input devices not chained, no platform).
class FrameMoveTest : public TaskSystemTest {
protected:
    void SetUp() override {
        TaskSystemTest::SetUp();
        pcb_ = SystemCorePcb::Create();
        ASSERT_NE(nullptr, pcb_);
        gpSystemCore = pcb_->GetWork(Handle());
        ProfileInit();
        ResetRunFlags();
        ResetFrameMove();
        SetAppActive(1);
    }
    void TearDown() override {
        SetOrvTraceHook(nullptr, nullptr);
        SetFrameLimiterClock(nullptr);
        SetFrameLimiterSleep(nullptr);
        ResetRunFlags();
        ResetFrameMove();
        gpSystemCore = nullptr;
        if (pcb_ != nullptr) SystemCorePcb::Destroy(pcb_);
        TaskSystemTest::TearDown();
    }

private:
    SystemCorePcb* pcb_ = nullptr;

protected:

    // One probe task per pool that runs tasks and per priority 0 to 14, named "<pool><priority>".
    void MakeProbesEverywhere() {
        for (int p = 0; p <= 14; ++p) {
            PSys::CreateTask(ProbeProc, p, &MakeProbe("sys" + std::to_string(p)));
            PG::CreateTask(ProbeProc, p, &MakeProbe("pg" + std::to_string(p)));
            P2::CreateTask(ProbeProc, p, &MakeProbe("p2" + std::to_string(p)));
            P1::CreateTask(ProbeProc, p, &MakeProbe("p1" + std::to_string(p)));
            P0::CreateTask(ProbeProc, p, &MakeProbe("p0" + std::to_string(p)));
        }
        trace.clear();
    }
    // The probes that got message 3 since the last call.
    std::set<std::string> TakeRan() {
        std::set<std::string> ran;
        for (const std::string& entry : trace)
            if (entry.size() > 2 && entry.compare(entry.size() - 2, 2, ":3") == 0) ran.insert(entry.substr(0, entry.size() - 2));
        trace.clear();
        return ran;
    }
};

// The run flags of one frame and the rule of which probe runs.
struct FrameRuleCase {
    const char* name;
    bool closeRequested;
    int paused;
    std::uint32_t mode;
};

class FrameRules : public FrameMoveTest, public ::testing::WithParamInterface<FrameRuleCase> {};

TEST_P(FrameRules, OnlyThePoolsTheFlagsAllowRunAtPriorities0To12) {
    const FrameRuleCase& c = GetParam();
    MakeProbesEverywhere();
    if (c.closeRequested) NoteCloseRequest();
    SetGameTaskPause(c.paused, c.mode);
    DispatchFrameMove();

    std::set<std::string> expected;
    for (int p = 0; p <= 12; ++p) {
        const std::string n = std::to_string(p);
        expected.insert("sys" + n);
        if (c.closeRequested) continue;
        const bool gameRuns = c.paused == 0 || ((c.mode & 1u) != 0 && (p == 2 || p == 8 || p == 10 || p == 12));
        if (gameRuns) {
            expected.insert("pg" + n);
            expected.insert("p2" + n);
        }
        expected.insert("p1" + n);
        expected.insert("p0" + n);
    }
    EXPECT_EQ(expected, TakeRan());
}

INSTANTIATE_TEST_SUITE_P(Cases, FrameRules,
                         ::testing::Values(FrameRuleCase{"Running", false, 0, 0},
                                           FrameRuleCase{"CloseRequested", true, 0, 0},
                                           FrameRuleCase{"CloseRequestedWhilePaused", true, 1, 1},
                                           FrameRuleCase{"PausedMode0", false, 1, 0},
                                           FrameRuleCase{"PausedModeBit0", false, 1, 1},
                                           FrameRuleCase{"PausedOtherModeBits", false, 1, 6},
                                           FrameRuleCase{"ModeWithoutPause", false, 0, 1}),
                         [](const ::testing::TestParamInfo<FrameRuleCase>& info) { return std::string(info.param.name); });

// A task that pauses or resumes the game in the middle of a frame: the pause is read again at
// every priority, so PG and P2 stop (or start) from the next priority on, in the same frame. A
// close request made by the system pool holds from its own priority on: the game pools, P1 and P0
// skip it and every one after it.
enum class ActorPool { P1, P0, System };
struct MidFrameCase {
    const char* name;
    ActorPool pool;
    int priority;
    void (*act)();
    int pausedBefore;
    std::set<std::string> expected;
};

class MidFrameFlags : public FrameMoveTest, public ::testing::WithParamInterface<MidFrameCase> {};

TEST_P(MidFrameFlags, AFlagSetByATaskHoldsFromTheNextPriorityOfTheSameFrame) {
    const MidFrameCase& c = GetParam();
    for (int p : {0, 1, 2, 3, 4, 6, 12}) PG::CreateTask(ProbeProc, p, &MakeProbe("pg" + std::to_string(p)));
    for (int p : {0, 4, 12}) P1::CreateTask(ProbeProc, p, &MakeProbe("p1_" + std::to_string(p)));
    Probe& actor = MakeProbe("actor");
    void (*act)() = c.act;
    actor.act = [act](Handle, const TaskMessage& message) -> Param {
        if (message.type == TASKMSG_FRAME) act();
        return 0;
    };
    if (c.pool == ActorPool::P1) P1::CreateTask(ProbeProc, c.priority, &actor);
    if (c.pool == ActorPool::P0) P0::CreateTask(ProbeProc, c.priority, &actor);
    if (c.pool == ActorPool::System) PSys::CreateTask(ProbeProc, c.priority, &actor);
    SetGameTaskPause(c.pausedBefore, 0);
    trace.clear();
    DispatchFrameMove();
    EXPECT_EQ(c.expected, TakeRan());
    ClearQuitFlags();
}

INSTANTIATE_TEST_SUITE_P(
        Cases, MidFrameFlags,
        ::testing::Values(
                MidFrameCase{"PauseAtPriority3", ActorPool::P1, 3, [] { SetGameTaskPause(1, 0); }, 0,
                             {"pg0", "pg1", "pg2", "pg3", "actor", "p1_0", "p1_4", "p1_12"}},
                MidFrameCase{"ResumeAtPriority5", ActorPool::P0, 5, [] { SetGameTaskPause(0, 0); }, 1,
                             {"actor", "pg6", "pg12", "p1_0", "p1_4", "p1_12"}},
                MidFrameCase{"CloseAtPriority4HoldsFromThatPriority", ActorPool::System, 4, [] { NoteCloseRequest(); }, 0,
                             {"pg0", "pg1", "pg2", "pg3", "p1_0", "actor"}}),
        [](const ::testing::TestParamInfo<MidFrameCase>& info) { return std::string(info.param.name); });

TEST_F(FrameMoveTest, WhileACloseIsRequestedPFIsStillFormattedAndEveryQueueFlushed) {
    const Handle p0Task = P0::CreateTask(ProbeProc, 5, &MakeProbe("p0"));
    const Handle pgTask = PG::CreateTask(ProbeProc, 5, &MakeProbe("pg"));
    DispatchFrameMove();
    P0::ChangeTaskPriority(p0Task, 7);
    PG::ChangeTaskPriority(pgTask, 9);
    ASSERT_NE(nullptr, PF::GetCcbPool()->Alloc());
    ASSERT_EQ(PF::GetCcbMax() - 1, PF::GetCcbFreeCount());
    trace.clear();

    NoteCloseRequest();
    DispatchFrameMove();
    EXPECT_EQ("", TakeTrace());
    EXPECT_EQ(PF::GetCcbMax(), PF::GetCcbFreeCount()) << "PF is formatted every frame";
    EXPECT_EQ(0, RESTCB::GetTask(p0Task)->request.flags) << "P0's queue was flushed";
    EXPECT_EQ(7, RESTCB::GetTask(p0Task)->priority);
    EXPECT_EQ(0, RESTCB::GetTask(pgTask)->request.flags) << "PG's queue was flushed";
    EXPECT_EQ(9, RESTCB::GetTask(pgTask)->priority);

    ClearQuitFlags();
    DispatchFrameMove();
    EXPECT_EQ("p0:3 pg:3", TakeTrace());
}

void TraceInto(const char* step, void* user) { static_cast<std::vector<std::string>*>(user)->push_back(step); }

TEST_F(FrameMoveTest, WhileInactiveNothingRunsAndTasksResumeOneFrameAfterReactivation) {
    P0::CreateTask(ProbeProc, 3, &MakeProbe("p0"));
    PG::CreateTask(ProbeProc, 3, &MakeProbe("pg"));
    trace.clear();
    std::vector<std::string> steps;
    SetOrvTraceHook(&TraceInto, &steps);
    DispatchFrameMove();
    EXPECT_EQ("pg:3 p0:3", TakeTrace());
    steps.clear();

    SetAppActive(0);
    for (int i = 0; i < 3; ++i) DispatchFrameMove();
    EXPECT_EQ("", TakeTrace());
    EXPECT_EQ((std::vector<std::string>{"FrameMove: inactive"}), steps)
        << "no random step, no task frame: no time passes for the game";
    steps.clear();

    SetAppActive(1);
    DispatchFrameMove();
    EXPECT_EQ("", TakeTrace()) << "the first active frame only switches back";
    EXPECT_EQ((std::vector<std::string>{"FrameMoveInactive: active again"}), steps);
    DispatchFrameMove();
    EXPECT_EQ("pg:3 p0:3", TakeTrace());
}

// A clock the test moves by hand; every read also advances it by one millisecond, as a spinning
// wait sees time go by. The sleep moves it on by what was asked and records the request.
std::uint32_t g_fakeNow = 0;
int g_fakeReads = 0;
std::vector<std::uint32_t> g_fakeSleeps;
std::uint32_t FakeClock() {
    ++g_fakeReads;
    return g_fakeNow++;
}
void FakeSleep(std::uint32_t milliseconds) {
    g_fakeSleeps.push_back(milliseconds);
    g_fakeNow += milliseconds;
}

TEST_F(FrameMoveTest, TheLimiterWaitsUntilItsIntervalHasPassedSinceTheLastLimitedFrame) {
    SetFrameLimiterClock(&FakeClock);
    SetFrameLimiterSleep(&FakeSleep);
    g_fakeReads = 0;
    g_fakeSleeps.clear();
    g_fakeNow = 5000;
    DispatchFrameMove();
    EXPECT_EQ(0, g_fakeReads) << "the limiter is off at start";

    SetFrameLimiter(1);
    ASSERT_TRUE(SetFrameRate(60));
    DispatchFrameMove();
    EXPECT_EQ(0u, GetFrameLimiterLastWait()) << "long after the last frame end: no wait";
    EXPECT_TRUE(g_fakeSleeps.empty());
    const std::uint32_t firstEnd = g_fakeNow - 1;

    // 11 ms to go: asleep for all but the last millisecond, which is spun.
    g_fakeNow = firstEnd + 5;
    DispatchFrameMove();
    EXPECT_EQ(firstEnd + 16, g_fakeNow - 1) << "the frame ends 16 ms after the last one";
    EXPECT_EQ(11u, GetFrameLimiterLastWait());
    EXPECT_EQ(std::vector<std::uint32_t>{10}, g_fakeSleeps);
    const std::uint32_t secondEnd = g_fakeNow - 1;

    // One millisecond to go: no sleep, only the spin.
    g_fakeSleeps.clear();
    g_fakeNow = secondEnd + 15;
    DispatchFrameMove();
    EXPECT_EQ(secondEnd + 16, g_fakeNow - 1);
    EXPECT_TRUE(g_fakeSleeps.empty());

    g_fakeNow = g_fakeNow + 40;
    DispatchFrameMove();
    EXPECT_EQ(0u, GetFrameLimiterLastWait()) << "a slow frame does not wait";
    EXPECT_TRUE(g_fakeSleeps.empty());

    // A rate above 1000 frames a second leaves an interval of 0: frames follow without a wait.
    ASSERT_TRUE(SetFrameRate(2000));
    const std::uint32_t lastEnd = g_fakeNow - 1;
    DispatchFrameMove();
    EXPECT_EQ(0u, GetFrameLimiterLastWait());
    EXPECT_EQ(lastEnd + 1, g_fakeNow - 1) << "one read of the clock, a millisecond after the last frame end";
    EXPECT_TRUE(g_fakeSleeps.empty());
}

// A sleep that wakes early leaves the limiter asleep again rather than spinning the difference.
std::vector<std::uint32_t> g_earlySleeps;
void EarlySleep(std::uint32_t milliseconds) {
    g_earlySleeps.push_back(milliseconds);
    g_fakeNow += milliseconds / 2;
}

TEST_F(FrameMoveTest, TheLimiterSleepsAgainWhenItWakesEarly) {
    SetFrameLimiterClock(&FakeClock);
    SetFrameLimiterSleep(&EarlySleep);
    g_earlySleeps.clear();
    g_fakeNow = 1000;
    SetFrameLimiter(1);
    ASSERT_TRUE(SetFrameRate(30));  // 33 ms
    DispatchFrameMove();
    const std::uint32_t end = g_fakeNow - 1;
    g_earlySleeps.clear();
    DispatchFrameMove();
    EXPECT_EQ(end + 33, g_fakeNow - 1);
    ASSERT_GE(g_earlySleeps.size(), 2u);
    EXPECT_EQ(31u, g_earlySleeps.front()) << "32 ms to go at the first read, less the spun millisecond";
    for (std::uint32_t ms : g_earlySleeps) EXPECT_GE(ms, 1u);
}

TEST(FrameRate, TheIntervalIs1000DividedByTheRateCutToWholeMillisecondsAndARateOf0OrLessIsRefused) {
    ResetFrameMove();
    EXPECT_EQ(30, GetFrameInterval()) << "30 ms at start";
    struct Case {
        int rate;
        bool accepted;
        int interval;
    };
    const Case cases[] = {{60, true, 16}, {30, true, 33}, {1, true, 1000}, {1000, true, 1},
                          {0, false, 1},  {-5, false, 1}, {1001, true, 0},  {7, true, 142},
                          {2000, true, 0}, {-1, false, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.accepted, SetFrameRate(c.rate)) << c.rate;
        EXPECT_EQ(c.interval, GetFrameInterval()) << c.rate;
    }
    ResetFrameMove();
}

}  // namespace
