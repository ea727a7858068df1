// Helpers for tests that expect a stop with a given expression text.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/report.h"

// Runs the statement and expects it to stop with exactly this expression text.
#define EXPECT_STOP(statement, expr_text)                                              \
    do {                                                                               \
        ReportCapture vm_capture_;                                                     \
        bool vm_stopped_ = false;                                                      \
        try {                                                                          \
            statement;                                                                 \
        } catch (const StopError& e) {                                                 \
            vm_stopped_ = true;                                                        \
            EXPECT_EQ(std::string(expr_text), e.record().expr);                        \
        }                                                                              \
        EXPECT_TRUE(vm_stopped_) << "expected a stop with " << (expr_text);            \
    } while (0)
