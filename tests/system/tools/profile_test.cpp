/*
 * Drives the profiler through a fake clock. Each fixture test installs FakeClock, sets it to 0 and
 * calls ProfileInit, then moves time with At between ProfileBegin and ProfileEnd calls. It then
 * compares the text that ProfileDumpOutput writes to stderr. Dumped times are percentages of the
 * period from the init, or from the previous dump, up to the dump, with the time of nested
 * sections taken out. A first stored value fills average, minimum and maximum alike. The last
 * tests check the history weight and the frame timer, which run on the real millisecond clock.
 */
#include "system/tools/profile.h"

#include <gtest/gtest.h>

#include <string>

#include "support/stop_matchers.h"
#include "system/tools/frame_timer.h"

namespace {

// Read by the profiler through FakeClock. SetProfileClock is handed a plain function, so the time
// it returns lives in a global.
float g_fakeNow = 0.0f;
float FakeClock() { return g_fakeNow; }

const std::string kHeader =
    "  Ave :   Min :   Max :   # : Profile Name\n"
    "--------------------------------------------\n";

// Each test starts from an empty table on a clock it sets itself.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock goes in before ProfileInit so that the period starts at fake time 0.
        SetProfileClock(&FakeClock);
        g_fakeNow = 0.0f;
        ProfileInit();
    }
    void TearDown() override { SetProfileClock(nullptr); }

    void At(float seconds) { g_fakeNow = seconds; }

    // ProfileDumpOutput prints to stderr, so the text is captured and returned for comparison.
    static std::string Dump() {
        ::testing::internal::CaptureStderr();
        ProfileDumpOutput();
        return ::testing::internal::GetCapturedStderr();
    }
};

TEST_F(ProfileTest, DumpRightAfterInitPrintsOnlyTheHeader) {
    At(1.0f);
    EXPECT_EQ(kHeader, Dump());
}

TEST_F(ProfileTest, NestedSectionIsChargedToItsParentAndIndented) {
    ProfileBegin("FrameMove");
    At(1.0f);
    ProfileBegin("Render");
    At(3.0f);
    ProfileEnd("Render");
    At(10.0f);
    ProfileEnd("FrameMove");
    // FrameMove's own time is 10 − 2 of the 10-second period; Render sits one level inside it.
    EXPECT_EQ(kHeader +
                  " 80.0 :  80.0 :  80.0 :   1 : FrameMove\n"
                  " 20.0 :  20.0 :  20.0 :   1 :    Render\n",
              Dump());
}

TEST_F(ProfileTest, SectionOpenedAfterAnotherClosedHasNoParent) {
    ProfileBegin("FrameMove");
    At(4.0f);
    ProfileEnd("FrameMove");
    ProfileBegin("Render");
    At(6.0f);
    ProfileEnd("Render");
    At(10.0f);
    EXPECT_EQ(kHeader +
                  " 40.0 :  40.0 :  40.0 :   1 : FrameMove\n"
                  " 20.0 :  20.0 :  20.0 :   1 : Render\n",
              Dump());
}

// A, B and C all start at 0. C ends at 1 after 1 s. B ends at 2 after 2 s, 1 s of which is C's. A
// ends at 3 after 3 s, 2 s of which are B's. Each therefore keeps 1 s of the 10-second period,
// which is 10%.
TEST_F(ProfileTest, OnEqualStartTimesTheLaterSampleInTheTableIsTheParent) {
    ProfileBegin("A");
    ProfileBegin("B");
    ProfileBegin("C");  // all three started at 0
    At(1.0f);
    ProfileEnd("C");  // charged to B, not A
    At(2.0f);
    ProfileEnd("B");  // charged to A
    At(3.0f);
    ProfileEnd("A");
    At(10.0f);
    EXPECT_EQ(kHeader +
                  " 10.0 :  10.0 :  10.0 :   1 : A\n"
                  " 10.0 :  10.0 :  10.0 :   1 :    B\n"
                  " 10.0 :  10.0 :  10.0 :   1 :       C\n",
              Dump());
}

TEST_F(ProfileTest, InstancesCountEveryOpeningAndTheColumnWidens) {
    // All 1000 openings take no fake time, so every time is 0.0. The count 1000 is wider than the
    // three-wide column and pushes the name to the right.
    for (int i = 0; i < 1000; ++i) {
        ProfileBegin("Loop");
        ProfileEnd("Loop");
    }
    At(2.0f);
    EXPECT_EQ(kHeader + "  0.0 :   0.0 :   0.0 : 1000 : Loop\n", Dump());
}

TEST_F(ProfileTest, DumpEmptiesTheTableAndStartsANewPeriod) {
    ProfileBegin("Once");
    At(1.0f);
    ProfileEnd("Once");
    At(2.0f);
    // This first dump ends the period at 2 and clears Once, so the second dump, three seconds
    // later, has nothing to list.
    Dump();
    At(5.0f);
    EXPECT_EQ(kHeader, Dump());
}

TEST_F(ProfileTest, EndOfAnUnknownNameIsIgnored) {
    ProfileEnd("Never");
    At(1.0f);
    EXPECT_EQ(kHeader, Dump());
}

TEST_F(ProfileTest, FiftyNamesFitAndTheFiftyFirstStops) {
    // Fills all PROFILE_SAMPLE_MAX names, S0 to S49. EXPECT_STOP then checks a new name against
    // the quoted assertion text, while a name already in the table is still found.
    for (int i = 0; i < PROFILE_SAMPLE_MAX; ++i) {
        const std::string name = "S" + std::to_string(i);
        ProfileBegin(name.c_str());
        ProfileEnd(name.c_str());
    }
    EXPECT_STOP(ProfileBegin("S50"), "!\"Exceeded Max Available Profile Samples\"");
    ProfileBegin("S49");  // a known name still opens
    ProfileEnd("S49");
}

TEST_F(ProfileTest, OpeningAnOpenSectionStops) {
    ProfileBegin("Twice");
    EXPECT_STOP(ProfileBegin("Twice"), "g_samples[i].iOpenProfiles == 1");
}

// Dumping checks that begins and ends balance. ProfileInit in the middle empties the table so that
// the second half starts fresh.
TEST_F(ProfileTest, DumpStopsOnUnbalancedSections) {
    ProfileBegin("Open");
    ::testing::internal::CaptureStderr();
    EXPECT_STOP(ProfileDumpOutput(), "!\"ProfileBegin() called without a ProfileEnd()\"");
    ::testing::internal::GetCapturedStderr();

    ProfileInit();
    ProfileBegin("Closed");
    ProfileEnd("Closed");
    ProfileEnd("Closed");
    ::testing::internal::CaptureStderr();
    EXPECT_STOP(ProfileDumpOutput(), "!\"ProfileEnd() called without a ProfileBegin()\"");
    ::testing::internal::GetCapturedStderr();
}

// The name is stored cut to 255 characters, and ProfileEnd with all 400 characters still finds it.
// 1 s of a 2-second period is 50%.
TEST_F(ProfileTest, LongNamesAreCutAndStillFoundAgain) {
    const std::string longName(400, 'x');
    ProfileBegin(longName.c_str());
    At(1.0f);
    ProfileEnd(longName.c_str());
    At(2.0f);
    EXPECT_EQ(kHeader + " 50.0 :  50.0 :  50.0 :   1 : " + std::string(255, 'x') + "\n", Dump());
}

// An unknown name reads back as zeros. After the first store, all three values equal the stored
// value. Later stores move a new minimum or maximum straight to it, while the average stays
// between the old and new values. A negative value sets the minimum to 0.
TEST_F(ProfileTest, HistoryKeepsExtremesAndSmoothsTheRest) {
    float average, minimum, maximum;
    GetProfileFromHistory("none", &average, &minimum, &maximum);
    EXPECT_EQ(0.0f, average);
    EXPECT_EQ(0.0f, minimum);
    EXPECT_EQ(0.0f, maximum);

    StoreProfileInHistory("h", 50.0f);
    GetProfileFromHistory("h", &average, &minimum, &maximum);
    EXPECT_EQ(50.0f, average);
    EXPECT_EQ(50.0f, minimum);
    EXPECT_EQ(50.0f, maximum);

    StoreProfileInHistory("h", 10.0f);  // a new low is taken as it is
    GetProfileFromHistory("h", &average, &minimum, &maximum);
    EXPECT_EQ(10.0f, minimum);
    EXPECT_LE(maximum, 50.0f);
    EXPECT_GE(average, 10.0f);
    EXPECT_LE(average, 50.0f);

    StoreProfileInHistory("h", 90.0f);  // a new high likewise
    GetProfileFromHistory("h", &average, &minimum, &maximum);
    EXPECT_EQ(90.0f, maximum);

    StoreProfileInHistory("h", -5.0f);  // the minimum never goes below 0
    GetProfileFromHistory("h", &average, &minimum, &maximum);
    EXPECT_EQ(0.0f, minimum);
}

TEST_F(ProfileTest, HistoryStopsWhenFull) {
    // The history has room for 50 names, H0 to H49, and updating one of them still works once it
    // is full.
    for (int i = 0; i < 50; ++i) StoreProfileInHistory(("H" + std::to_string(i)).c_str(), 1.0f);
    StoreProfileInHistory("H0", 2.0f);  // known names still update
    EXPECT_STOP(StoreProfileInHistory("H50", 1.0f), "!\"Exceeded Max Available Profile Samples!\"");
}

// The weight is the delta times 0.8, held within 0 and 1. So 0.5 gives 0.4, 1.25 gives 1.0, 5 is
// held at 1.0, and both −1 and 0 give 0.
TEST(ProfileHistoryWeight, FollowsTheFrameDeltaWithinZeroAndOne) {
    struct Case {
        float delta, weight;
    } cases[] = {{0.5f, 0.4f}, {1.0f, 0.8f}, {1.25f, 1.0f}, {5.0f, 1.0f}, {-1.0f, 0.0f}, {0.0f, 0.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(c.weight, ProfileHistoryWeight(c.delta)) << c.delta;
}

// Right after InitFrameTimer the delta is 0.001 s, and marks closer together than one millisecond
// still leave it above zero.
TEST(FrameTimer, StartsWithAMillisecondDeltaAndNeverGoesToZero) {
    const std::uint32_t before = GetTimeMs();
    const std::uint32_t started = InitFrameTimer();
    EXPECT_GE(started, before);
    EXPECT_EQ(0.001f, GetFrameDelta());
    MarkFrameTimer();
    MarkFrameTimer();  // two marks within the same millisecond still give a positive delta
    EXPECT_GT(GetFrameDelta(), 0.0f);
}

TEST(FrameTimer, ExactTimeIsTheMillisecondClockInSeconds) {
    // The exact time is at or after the millisecond clock read just before it, and less than a
    // second past it.
    const float before = static_cast<float>(GetTimeMs()) / 1000.0f;
    const float now = GetExactTime();
    EXPECT_GE(now, before);
    EXPECT_LT(now - before, 1.0f);
}

}  // namespace
