// "@CAMERA" lines without a camera (before "ITEM" made one, or after the game pool was formatted
// under it) are reported with their file and line and do nothing; unknown sub-commands and view
// words are syntax errors; "WORK" is not supported.
#include "task/game/camera_command.h"

#include <gtest/gtest.h>

#include <string>

#include "support/stop_matchers.h"
#include "task/game/camera_fixture.h"
#include "task/game/camwork/camwork_lookat.h"
#include "typesafeprocess/p_system/typesafeprocessservice.h"

namespace {

const char* const kLinesNeedingACamera[] = {
    "@CAMERA LOOKAT 1 2 3 4 5 6", "@CAMERA LOOKAT 1 2 3 4 5 6 HOKANOFF", "@CAMERA LOOKAT TARGET FRONT 2",
    "@CAMERA LOOKAT END",         "@CAMERA SCRIPT ADDPOS 1 2 3",         "@CAMERA SCRIPT START",
    "@CAMERA SCRIPT END",
};

class CameraCommandTest : public CameraTest {
protected:
    // Runs the line and returns what it printed; its result in `result`.
    std::string RunCaptured(const std::string& line, int& result) {
        testing::internal::CaptureStderr();
        result = Run(line);
        return testing::internal::GetCapturedStderr();
    }
    void ExpectEachIgnoredWithAReport() {
        for (const char* line : kLinesNeedingACamera) {
            int result = 0;
            const std::string printed = RunCaptured(line, result);
            EXPECT_EQ(1, result) << line;
            EXPECT_NE(std::string::npos, printed.find("lines.txt(2) : @CAMERA")) << line << "\n" << printed;
            EXPECT_NE(std::string::npos, printed.find("there is no camera")) << printed;
        }
        EXPECT_EQ(0, GetScriptCameraWork().nPosListNum) << "no point was added";
    }
};

TEST_F(CameraCommandTest, LinesBeforeACameraExistsAreReportedAndDoNothing) {
    StartOn();
    TestTarget& hero = MakeTarget({100, 0, 100});
    ExpectEachIgnoredWithAReport();
    EXPECT_EQ(nullptr, GetCameraGlobals().pCamera);
    EXPECT_EQ(CAMERA_MODE_NONE, hero.request.mode);
}

TEST_F(CameraCommandTest, LinesAfterTheGamePoolWasFormattedAreReportedAndDoNothing) {
    StartOn();
    MakeHeroAndCamera({100, 0, 100});
    Frames(1);
    gServicePG.Reset();  // the camera went with the pool
    ExpectEachIgnoredWithAReport();
}

TEST_F(CameraCommandTest, UnknownWordsAreSyntaxErrorsAndWorkIsNotSupported) {
    StartOn();
    TestTarget& hero = MakeHeroAndCamera({100, 0, 100});
    Frames(1);
    for (const char* line : {"@CAMERA", "@CAMERA ZOOM 1", "@CAMERA ITEM OTHER HERO", "@CAMERA SCRIPT STOP",
                             "@CAMERA LOOKAT TARGET SIDE 1", "@CAMERA LOOKAT TARGET"}) {
        hero.request.mode = CAMERA_MODE_NONE;
        EXPECT_EQ(0, Run(line)) << line;
        EXPECT_EQ(CAMERA_MODE_NONE, hero.request.mode) << line;
    }
    EXPECT_STOP(Run("@CAMERA WORK 3"), "0");
}

}  // namespace
