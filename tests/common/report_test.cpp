/*
 * Checks the report macros through a ReportCapture. A failing assert is recorded without stopping.
 * A failing verify or a stop throws StopError in tests and is recorded as a stop. Passing
 * conditions record nothing, and a stop set to exit ends the process with code 3.
 */
#include "common/report.h"

#include <gtest/gtest.h>

#include "support/stop_matchers.h"

TEST(Report, CaptureRecordsExpressionFileAndLineInOrder) {
    ReportCapture capture;
    int value = 3;
    VM_ASSERT(value == 4);
    // The assert's own line, which its record must carry.
    const int line = __LINE__ - 1;
    VM_REPORT("");
    ASSERT_EQ(2u, capture.Count());
    EXPECT_EQ("value == 4", capture.records()[0].expr);
    EXPECT_EQ("report_test.cpp", capture.records()[0].file);
    EXPECT_EQ(line, capture.records()[0].line);
    EXPECT_FALSE(capture.records()[0].stop);
    EXPECT_EQ("", capture.records()[1].expr);
}

TEST(Report, PassingConditionsReportNothing) {
    ReportCapture capture;
    VM_ASSERT(1 + 1 == 2);
    VM_VERIFY(true);
    EXPECT_EQ(0u, capture.Count());
}

TEST(Report, StopThrowsInTestsAndIsRecorded) {
    ReportCapture capture;
    EXPECT_STOP(VM_VERIFY(!"空きメモリー領域がなかった "), "!\"空きメモリー領域がなかった \"");
    EXPECT_THROW(VM_STOP("pPcb"), StopError);
    ASSERT_EQ(1u, capture.Count());  // the inner EXPECT_STOP capture took the first one
    EXPECT_TRUE(capture.records()[0].stop);
    EXPECT_EQ("pPcb", capture.records()[0].expr);
}

TEST(ReportDeathTest, StopEndsTheProgramWhenSetToExit) {
    EXPECT_EXIT(
        {
            SetStopAction(StopAction::Exit);
            VM_STOP("bRet");
        },
        ::testing::ExitedWithCode(3), "report_test.cpp\\([0-9]+\\): stop: bRet");
}
