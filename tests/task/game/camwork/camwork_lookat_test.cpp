// The script camera works through "@CAMERA" lines on a test target that faces +z: the look-at
// work's blends, cuts and retargets, the views measured from the target, and the path work's
// timing, look-ahead, extension past the last point and shared list.
#include "task/game/camwork/camwork_lookat.h"

#include <gtest/gtest.h>

#include <string>

#include "support/stop_matchers.h"
#include "task/game/camera_fixture.h"

namespace {

constexpr Vector3 kHero{100.0f, 0.0f, 100.0f};

class ScriptCameraTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        StartOn();
        hero = &MakeHeroAndCamera(kHero);
        Frames(2);
    }
    // Frames until the camera's eye stops moving (at most `limit`); the frames in which it moved.
    int FramesMoving(int limit) {
        int moving = 0;
        for (int i = 0; i < limit; ++i) {
            const Vector3 before = Camera().vEye;
            Frames(1);
            if (!VectorEquals(before, Camera().vEye)) moving = i + 1;
        }
        return moving;
    }
    TestTarget* hero = nullptr;
};

TEST_F(ScriptCameraTest, LookAtBlendsAtItsStepCutsWithHokanoffAndRetargets) {
    struct Case {
        const char* line;
        int frames;  // frames of motion
    } cases[] = {
        {"@CAMERA LOOKAT 110 5 90 100 0 100", 20},  // no step: 0.05
        {"@CAMERA LOOKAT 90 5 90 100 0 100 0.25", 4},
        {"@CAMERA LOOKAT 110 5 90 100 0 100 -1", 20},  // 0 or less: 0.05
        {"@CAMERA LOOKAT 90 5 110 100 0 100 0", 20},
        {"@CAMERA LOOKAT 110 3 110 100 1 100 HOKANOFF", 0},
    };
    for (const Case& c : cases) {
        const Vector3 start = Camera().vEye;
        ASSERT_EQ(1, Run(c.line)) << c.line;
        Frames(1);  // the request is taken (and a cut applied) in this frame
        EXPECT_EQ(CAMERA_MODE_LOOKAT, Mode()) << c.line;
        if (c.frames == 0) {
            ExpectNear({110, 3, 110}, Camera().vEye, 0.0f, c.line);
            ExpectNear({100, 1, 100}, Camera().vLookAt, 0.0f, c.line);
            continue;
        }
        EXPECT_EQ(c.frames, FramesMoving(c.frames + 5)) << c.line;
        EXPECT_FALSE(VectorEquals(start, Camera().vEye)) << c.line;
    }
    EXPECT_STOP(Run("@CAMERA LOOKAT 1 2 3 4 5 6 1.0"), "fHokanSpeed<1.0f");
    ASSERT_EQ(1, Run("@CAMERA LOOKAT END"));
    Frames(1);
    EXPECT_EQ(CAMERA_MODE_MOVE1, Mode());
}

TEST_F(ScriptCameraTest, TargetViewsAreMeasuredFromTheHero) {
    hero->dir = {1.0f, 0.0f, 0.0f};  // facing +x: left is +z
    const Vector3 p = kHero, head = kHero + hero->head;
    struct Case {
        const char* line;
        Vector3 eye, look;
    } cases[] = {
        {"@CAMERA LOOKAT TARGET FRONT 2 HOKANOFF", p + Vector3{2, 1, 0}, p},
        {"@CAMERA LOOKAT TARGET FRONT", p + Vector3{1, 1, 0}, p},
        {"@CAMERA LOOKAT TARGET BACK 3 0.5", p + Vector3{-3, 1.5f, 0}, p},
        {"@CAMERA LOOKAT TARGET LEFT 0 0", p + Vector3{0, 1, 0}, p},  // an explicit 0 is 0
        {"@CAMERA LOOKAT TARGET RIGHT 2", p + Vector3{0, 1, -2}, p},
        {"@CAMERA LOOKAT TARGET HEAD", head + Vector3{0.5f, 0, 0}, head},
        {"@CAMERA LOOKAT TARGET HEAD 1 HOKANOFF", head + Vector3{1, 0, 0}, head},
        {"@CAMERA LOOKAT TARGET TALK 1", p + Vector3{-0.919145f, 1, -0.393919f}, p},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(1, Run(c.line)) << c.line;
        const CameraWorkRequest& r = hero->request;
        ExpectNear(c.eye, r.vEye, 1e-4f, c.line);
        ExpectNear(c.look, r.vTarget, 1e-4f, c.line);
        EXPECT_EQ(std::string(c.line).find("HOKANOFF") == std::string::npos ? 1 : 0, r.flag) << c.line;
        EXPECT_EQ(0.05f, r.fSpeed) << c.line;
        Frames(1);
    }
    // A word that names no view is a syntax error and asks for nothing.
    hero->request.mode = CAMERA_MODE_NONE;
    EXPECT_EQ(0, Run("@CAMERA LOOKAT TARGET SIDE 1"));
    EXPECT_EQ(CAMERA_MODE_NONE, hero->request.mode);
    // In mode 8 a new request retargets from the current view.
    ASSERT_EQ(1, Run("@CAMERA LOOKAT TARGET FRONT 2 HOKANOFF"));
    Frames(1);
    ExpectNear(p + Vector3{2, 1, 0}, Camera().vEye, 1e-4f, "cut in mode 8");
}

TEST_F(ScriptCameraTest, APathOfNPointsRunsFiftyFramesAPointAndLooksAhead) {
    const Vector3 pts[3] = {{90, 2, 90}, {110, 2, 90}, {110, 4, 110}};
    for (const Vector3& q : pts)
        ASSERT_EQ(1, Run("@CAMERA SCRIPT ADDPOS " + std::to_string(q.x) + " " + std::to_string(q.y) + " " +
                         std::to_string(q.z)));
    ASSERT_EQ(1, Run("@CAMERA SCRIPT START"));
    Frames(1);  // the path work begins
    ASSERT_EQ(CAMERA_MODE_SCRIPT, Mode());
    Frames(25);
    ExpectNear({100, 2, 90}, Camera().vEye, 1e-3f, "half the first segment");
    ExpectNear({102, 2, 90}, Camera().vLookAt, 1e-3f, "0.1 segment ahead");
    Frames(50);
    ExpectNear({110, 3, 100}, Camera().vEye, 1e-3f, "half the last segment");
    Frames(75);
    ExpectNear({110, 6, 130}, Camera().vEye, 1e-3f, "one segment past the last point");
    EXPECT_EQ(0, FramesMoving(20)) << "150 frames for 3 points, then still";
    ASSERT_EQ(1, Run("@CAMERA SCRIPT END"));
    Frames(1);
    EXPECT_EQ(CAMERA_MODE_MOVE1, Mode());

    // A second path appends to the first; the frames grow with the list.
    ASSERT_EQ(1, Run("@CAMERA SCRIPT ADDPOS 100 2 120"));
    EXPECT_EQ(4, GetScriptCameraWork().nPosListNum);
    ASSERT_EQ(1, Run("@CAMERA SCRIPT START"));
    Frames(1);
    EXPECT_EQ(200, FramesMoving(230));
    // Only a new camera empties the list.
    ASSERT_EQ(1, Run("@CAMERA ITEM CAMERA HERO"));
    EXPECT_EQ(0, GetScriptCameraWork().nPosListNum);
}

TEST_F(ScriptCameraTest, PathLimits) {
    for (int i = 0; i < POSLIST_MAX - 1; ++i) ASSERT_EQ(1, Run("@CAMERA SCRIPT ADDPOS 1 2 3"));
    EXPECT_EQ(24, GetScriptCameraWork().nPosListNum);
    EXPECT_STOP(Run("@CAMERA SCRIPT ADDPOS 1 2 3"), "nPosListNum < POSLIST_MAX");
    ResetScriptCameraWork();
    ASSERT_EQ(1, Run("@CAMERA SCRIPT ADDPOS 1 2 3"));
    hero->request.RequestScript();
    EXPECT_STOP(GetCameraModeMachine().Change(hero->request, CAMERA_MODE_SCRIPT), "nPosListNum>=2");
}

}  // namespace
