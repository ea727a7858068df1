// The unit tests' entry point: stops throw `StopError` so that a test can observe them.
#include <gtest/gtest.h>

#include "common/report.h"

int main(int argc, char** argv) {
    SetStopAction(StopAction::Throw);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
