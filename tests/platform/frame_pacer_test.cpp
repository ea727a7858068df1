// Frame pacing against a clock the test drives: where presents wait, for how long, and that the
// grid of 1/60 s neither drifts nor bursts.
#include "platform/frame_pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/presentation.h"

namespace {

// Time only moves when the test moves it, when the pacer sleeps, or by a tick on every read (a
// spin sees time pass).
struct TestClock {
    static double now;
    static double tick;
    static std::vector<double> sleeps;
    static int reads;
    static double Now() {
        ++reads;
        now += tick;
        return now;
    }
    static void Sleep(double seconds) {
        sleeps.push_back(seconds);
        now += seconds;
    }
    static PacingClock Make(double start, double tickPerRead) {
        now = start;
        tick = tickPerRead;
        sleeps.clear();
        reads = 0;
        return PacingClock{&Now, &Sleep};
    }
};
double TestClock::now = 0.0;
double TestClock::tick = 0.0;
std::vector<double> TestClock::sleeps;
int TestClock::reads = 0;

constexpr double kPeriod = 1.0 / 60.0;
// Each read of the frame tests' clock: a spin of the last millisecond takes 1000 reads.
constexpr double kTick = 1e-6;

TEST(SwapIntervalForRefreshRate, OnlyMultiplesOfSixtyHertzArePacedByTheDisplay) {
    const struct {
        int refreshRate;
        int interval;
    } cases[] = {
        {60, 1},  {59, 1},  {61, 1},   // 59.94 Hz is reported as any of these
        {120, 2}, {119, 2}, {121, 2},  {180, 3}, {240, 4}, {239, 4},
        {0, 0},                        // unknown (headless)
        {58, 0},  {62, 0},  {50, 0},   {75, 0},  {90, 0},  {100, 0}, {144, 0}, {165, 0}, {118, 0},
        {122, 0}, {30, 0},  {-60, 0},  {2147483647, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refreshRate);
        EXPECT_EQ(c.interval, SwapIntervalForRefreshRate(c.refreshRate));
    }
}

TEST(WaitUntil, SleepsToAMillisecondBeforeTheDeadlineAndSpinsTheRest) {
    const struct {
        double remaining;    // from the first read to the deadline
        double sleptFor;     // the one sleep asked for (0: none)
    } cases[] = {
        {0.0100, 0.0090}, {0.0167, 0.0157}, {0.0015, 0.0005}, {0.0009, 0.0}, {0.0004, 0.0}, {-0.0050, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remaining);
        const PacingClock clock = TestClock::Make(100.0, 0.0);
        TestClock::tick = 0.0001;  // each read of a spin: 0.1 ms
        const double deadline = 100.0 + 0.0001 + c.remaining;
        const double ended = WaitUntil(clock, deadline);
        if (c.sleptFor == 0.0) {
            EXPECT_TRUE(TestClock::sleeps.empty());
        } else {
            ASSERT_EQ(1u, TestClock::sleeps.size());
            EXPECT_NEAR(c.sleptFor, TestClock::sleeps[0], 1e-9);
        }
        EXPECT_GE(ended, deadline);
        EXPECT_LT(ended, std::max(deadline, 100.0001) + 0.0002) << "ends on the first read past the deadline";
        EXPECT_LE(TestClock::reads, 13) << "at most the last millisecond is spun";
    }
}

// Frames of the given drawing times (and presents that block for `presentBlocks`), each followed
// by the pacer; the times the pacer let each next frame start.
std::vector<double> RunFrames(FramePacer& pacer, const std::vector<double>& drawTimes, int swapInterval,
                              double presentBlocks = 0.0) {
    std::vector<double> starts;
    for (double draw : drawTimes) {
        TestClock::now += draw + presentBlocks;
        pacer.AfterPresent(swapInterval);
        starts.push_back(TestClock::now);
    }
    return starts;
}

TEST(FramePacer, WithoutASwapIntervalFramesStartOnAGridOfOneSixtiethThatDoesNotDrift) {
    FramePacer pacer(TestClock::Make(50.0, kTick));
    const std::vector<double> starts = RunFrames(pacer, std::vector<double>(601, 0.005), 0);
    // The grid starts one period after the first present, whatever the sleeps' rounding.
    for (std::size_t k = 0; k < starts.size(); ++k) {
        ASSERT_NEAR(50.005 + (k + 1) * kPeriod, starts[k], 1e-5) << "frame " << k;
    }
    EXPECT_NEAR(10.0, starts.back() - starts.front(), 1e-5) << "600 periods in ten seconds";
    EXPECT_TRUE(pacer.PacesByClock());
}

TEST(FramePacer, WaitsByOneSleepToTheDeadlineWithoutSpinning) {
    FramePacer pacer(TestClock::Make(0.0, kTick));
    RunFrames(pacer, std::vector<double>(10, 0.004), 0);
    EXPECT_EQ(10u, TestClock::sleeps.size()) << "one sleep a frame";
    EXPECT_LT(TestClock::reads, 40) << "a spin of a millisecond would read the clock a thousand times";
}

TEST(FramePacer, ALateFrameCatchesUpOnTheGridAndAFrameLateByAPeriodStartsItAgain) {
    FramePacer pacer(TestClock::Make(0.0, kTick));
    // Frame 2 draws for 25 ms (behind by less than a period), frame 5 for 100 ms.
    const std::vector<double> starts =
        RunFrames(pacer, {0.002, 0.002, 0.025, 0.002, 0.002, 0.100, 0.002, 0.002, 0.002}, 0);
    const double expected[] = {
        0.002 + 1 * kPeriod, 0.002 + 2 * kPeriod,
        0.027 + 2 * kPeriod,  // behind the grid: no wait
        0.002 + 4 * kPeriod,  // caught up on the grid
        0.002 + 5 * kPeriod,
        0.102 + 5 * kPeriod,  // a whole period behind: no wait, and the grid starts again here
        0.102 + 6 * kPeriod, 0.102 + 7 * kPeriod, 0.102 + 8 * kPeriod,
    };
    ASSERT_EQ(std::size(expected), starts.size());
    for (std::size_t k = 0; k < starts.size(); ++k) EXPECT_NEAR(expected[k], starts[k], 1e-5) << "frame " << k;
}

TEST(FramePacer, AWorkingSwapIntervalIsLeftToPaceTheFrames) {
    for (int interval : {1, 2}) {
        SCOPED_TRACE(interval);
        FramePacer pacer(TestClock::Make(0.0, kTick));
        // Every present waits for its retraces (59.94 Hz: a little longer than 1/60 s each).
        RunFrames(pacer, std::vector<double>(300, 0.003), interval, interval / 59.94 - 0.003);
        EXPECT_TRUE(TestClock::sleeps.empty());
        EXPECT_FALSE(pacer.PacesByClock());
    }
}

TEST(FramePacer, ASwapIntervalThatDoesNotWaitIsReplacedByTheClock) {
    FramePacer pacer(TestClock::Make(0.0, kTick));
    RunFrames(pacer, std::vector<double>(61, 0.003), 1);
    EXPECT_TRUE(TestClock::sleeps.empty()) << "trusted for the first 60 presents";
    EXPECT_TRUE(pacer.PacesByClock());
    const std::vector<double> starts = RunFrames(pacer, std::vector<double>(121, 0.003), 1);
    EXPECT_NEAR(2.0, starts.back() - starts.front(), 1e-5) << "then 60 frames a second";

    // A new swap interval (another display) is trusted again until checked.
    RunFrames(pacer, {0.003}, 2);
    EXPECT_FALSE(pacer.PacesByClock());
}

}  // namespace
