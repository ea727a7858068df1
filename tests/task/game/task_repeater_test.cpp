// The message repeater: ticks every interval + 1 frames with the ticks left, a given number of
// times or until the target answers 0; a count of 0 and an empty control-block pool stop.
#include "task/game/task_repeater.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/stop_matchers.h"
#include "task/logo/front_screen_fixture.h"
#include "typesafeprocess/p_system/pools.h"

namespace {

// remaining is -1 for a repeater with no count.
struct Tick {
    int frame;
    int value;
    int remaining;
    bool operator==(const Tick&) const = default;
};

// The target: records each tick with the frame it came in and answers from its list (1 once the
// list is used up).
struct Target {
    int frame = 0;
    std::vector<Tick> ticks;
    std::vector<int> replies;
};
// A global, because TargetProc is a plain function with only its handle to go on.
Target g_target;

Param TargetProc(Handle self) {
    const TaskMessage message = PG::GetTaskMessage(self);
    // Other messages are answered 0 and not recorded.
    if (message.GetType() != MsgRepeaterTick.GetId()) return 0;
    const RepeaterTick& tick = *MsgRepeaterTick.FromParam(message);
    const std::size_t n = g_target.ticks.size();
    g_target.ticks.push_back({g_target.frame, tick.value, tick.remaining});
    // Replies are matched by tick index, so a 0 in the list ends the repeater on that tick.
    return n < g_target.replies.size() ? g_target.replies[n] : 1;
}

class RepeaterTest : public FrontScreenTest {
protected:
    void SetUp() override {
        FrontScreenTest::SetUp();
        g_target = Target{};
        hTarget = PG::CreateTask(&TargetProc, 14, nullptr);
    }
    // Runs n frames, numbering them from 1.
    void Run(int n) {
        for (int i = 0; i < n; ++i) {
            // The frame is raised before running, so a tick in the first frame is recorded with
            // frame 1.
            ++g_target.frame;
            Frames(1);
        }
    }
    Handle hTarget;
};

TEST_F(RepeaterTest, TicksComeEveryIntervalPlusOneFramesWithTheTicksLeftUntilTheCountOrAZeroReply) {
    struct Case {
        int interval;
        int count;
        std::vector<int> replies;
        std::vector<Tick> ticks;  // over 12 frames
    };
    // With interval 2, ticks come every third frame (3, 6). In the fourth case the target answers
    // 0 at its second tick, frame 4, which ends the repeater with 3 ticks still left.
    const Case cases[] = {
        {0, 3, {}, {{1, 7, 2}, {2, 7, 1}, {3, 7, 0}}},
        {2, 2, {}, {{3, 7, 1}, {6, 7, 0}}},
        {0, -1, {1, 1, 1, 0}, {{1, 7, -1}, {2, 7, -1}, {3, 7, -1}, {4, 7, -1}}},
        {1, 5, {1, 0}, {{2, 7, 4}, {4, 7, 3}}},
        {4, -1, {}, {{5, 7, -1}, {10, 7, -1}}},
    };
    for (const Case& c : cases) {
        g_target.frame = 0;
        g_target.ticks.clear();
        g_target.replies = c.replies;
        const int freeBlocks = PG::GetCcbFreeCount();
        const Handle hRepeater = CreateMessageRepeater(hTarget, 7, c.interval, c.count);
        Run(12);
        EXPECT_EQ(c.ticks, g_target.ticks) << c.interval << " " << c.count;
        // Only the last case has no count and no 0 reply, so only it outlives the 12 frames.
        const bool endless = c.count < 0 && c.replies.empty();
        EXPECT_EQ(endless, PG::EnableTaskHandle(hRepeater)) << c.interval << " " << c.count;
        // It is killed here so that its block is back before the pool is counted.
        if (endless) PG::KillTask(hRepeater);
        EXPECT_EQ(freeBlocks, PG::GetCcbFreeCount()) << "the block is given back";
    }
}

TEST_F(RepeaterTest, ARepeaterWhoseTargetIsGoneEndsWithoutAReport) {
    const Handle hRepeater = CreateMessageRepeater(hTarget, 1, 0, -1);
    PG::KillTask(hTarget);
    ReportCapture reports;
    Run(2);
    EXPECT_FALSE(PG::EnableTaskHandle(hRepeater));
    EXPECT_EQ(0u, reports.Count());
    EXPECT_TRUE(g_target.ticks.empty());
}

TEST_F(RepeaterTest, ACountOfZeroAndAnEmptyBlockPoolStop) {
    const int freeBlocks = PG::GetCcbFreeCount();
    // A count of 0 stops before any block is taken from the pool.
    EXPECT_STOP(CreateMessageRepeater(hTarget, 1, 0, 0), "0!=num");
    EXPECT_EQ(freeBlocks, PG::GetCcbFreeCount());
    std::vector<PG::Ccb*> taken;
    while (PG::Ccb* ccb = PG::GetCcbPool()->Alloc()) taken.push_back(ccb);
    EXPECT_STOP(CreateMessageRepeater(hTarget, 1, 0, 3), "pCcb");
    // The blocks go back so that the pool is whole for later tests.
    for (PG::Ccb* ccb : taken) PG::GetCcbPool()->Free(ccb);
}

}  // namespace
