/*
 * Checks the syntax-error report on stderr: a rule line, the current folder, a slash, the file
 * name with the line in parentheses, the message, and a rule line. A null name leaves only the
 * folder and the slash.
 */
#include "system/script/script_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

TEST(ScriptReport, SyntaxErrorNamesTheCurrentFolderTheFileAndTheLine) {
    const std::string rule = "@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@\n";
    const std::string folder = std::filesystem::current_path().string();
    ::testing::internal::CaptureStderr();
    ReportSyntaxError("gamen.txt", 42);
    ReportSyntaxError(nullptr, 0);
    EXPECT_EQ(rule + folder + "/gamen.txt(42) : スクリプトコマンドシンタックスエラー\n" + rule + rule + folder +
                  "/(0) : スクリプトコマンドシンタックスエラー\n" + rule,
              ::testing::internal::GetCapturedStderr());
}
