// The run flags: their values at start and the close rule.
#include "runflags.h"

#include <gtest/gtest.h>

namespace {

// The constructor and destructor both call ResetRunFlags, so each test starts at the start values
// and leaves them behind for the next, whatever it set.
class RunFlagsTest : public ::testing::Test {
protected:
    RunFlagsTest() { ResetRunFlags(); }
    ~RunFlagsTest() override { ResetRunFlags(); }
};

// Every flag is first moved away from its start value, so each expectation checks what
// ResetRunFlags restores rather than an untouched default. Game drawing is the one flag that comes
// back on.
TEST_F(RunFlagsTest, StartWithOnlyGameDrawingOn) {
    SetFrameLimiter(1);
    SetGameTaskPause(1, 1);
    SetGameDrawEnable(0);
    SetAppActive(1);
    NoteCloseRequest();
    ResetRunFlags();
    EXPECT_EQ(0, IsCloseRequested());
    EXPECT_EQ(0, IsCloseRepeated());
    EXPECT_EQ(0, IsAppActive());
    EXPECT_EQ(0, IsFrameLimiterOn());
    EXPECT_EQ(0, IsGameTaskPaused());
    EXPECT_EQ(0u, GetGameTaskPauseMode());
    EXPECT_EQ(1, IsGameDrawEnabled());
}

TEST_F(RunFlagsTest, ASecondCloseRequestBeforeTheAnswerIsARepeat) {
    NoteCloseRequest();
    EXPECT_EQ(1, IsCloseRequested());
    EXPECT_EQ(0, IsCloseRepeated());
    NoteCloseRequest();
    EXPECT_EQ(1, IsCloseRequested());
    EXPECT_EQ(1, IsCloseRepeated());
    ClearQuitFlags();
    EXPECT_EQ(0, IsCloseRequested());
    EXPECT_EQ(0, IsCloseRepeated());
    NoteCloseRequest();
    EXPECT_EQ(0, IsCloseRepeated()) << "after the answer a request is a first one again";
}

TEST_F(RunFlagsTest, ACloseRequestIsAnsweredYesOnlyOnceTheCloseIsPermitted) {
    // AnswerCloseRequest notes the request itself: the first unanswered call sets the request, a
    // second marks it repeated, and it answers true only after PermitClose.
    EXPECT_FALSE(AnswerCloseRequest());
    EXPECT_EQ(1, IsCloseRequested());
    EXPECT_FALSE(AnswerCloseRequest());
    EXPECT_EQ(1, IsCloseRepeated());
    PermitClose();
    EXPECT_TRUE(AnswerCloseRequest());
    ClearQuitFlags();
    EXPECT_EQ(0, IsClosePermitted()) << "the answer clears all three";
    EXPECT_FALSE(AnswerCloseRequest());
    PermitClose();
    // ResetRunFlags clears the permit as well, not only ClearQuitFlags.
    ResetRunFlags();
    EXPECT_EQ(0, IsClosePermitted());
}

}  // namespace
