// The back, talk and game-over works: where each puts the eye from where it was, how long it
// takes, and how each leaves (or never leaves) its mode.
#include "task/game/camwork/camwork_back.h"

#include <gtest/gtest.h>

#include <cmath>

#include "task/game/camera_fixture.h"

namespace {

class SceneWorkTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        StartOn();
        hero = &MakeHeroAndCamera(kHero);
        Frames(1);
    }
    // The eye placed, then the request applied in the next frame.
    void Request(Vector3 eye, void (*request)(CameraWorkRequest&)) {
        Camera().vEye = eye;
        Camera().vLookAt = kHero;
        request(hero->request);
        Frames(1);
    }
    static constexpr Vector3 kHero{100.0f, 0.0f, 100.0f};  // facing +z
    static constexpr Vector3 kCentre{100.0f, 1.25f, 100.0f};
    TestTarget* hero = nullptr;
};

TEST_F(SceneWorkTest, ACutBackPutsThePulledInEyeBehindTheFacingAtOnceThenTheFollowCameraBegins) {
    Request(kHero + Vector3{2.0f, 1.5f, 0.0f}, [](CameraWorkRequest& r) { r.RequestBack(true); });
    EXPECT_EQ(CAMERA_MODE_BACK, Mode());
    // |c| = 2.5; the end offset is 2.5 behind at the old height 1.5; pulled in 10 % short.
    const Vector3 placed = kHero + Vector3{0.0f, 1.5f, -2.5f};
    ExpectNear(kCentre + 0.9f * (placed - kCentre), Camera().vEye, kEps, "cut");
    ExpectNear(kHero, Camera().vLookAt, kEps, "look-at");
    Frames(1);  // the finish asks for the default view, which the back work turns into 2
    EXPECT_EQ(CAMERA_MODE_MOVE1, Mode());
}

TEST_F(SceneWorkTest, ABlendedBackSwingsAtItsDistanceForTenFrames) {
    Request(kHero + Vector3{0.0f, 1.5f, 2.0f}, [](CameraWorkRequest& r) { r.RequestBack(false); });
    EXPECT_EQ(CAMERA_MODE_BACK, Mode());
    const Vector3 start{0.0f, 1.5f, 2.0f}, end{0.0f, 1.5f, -2.5f};
    for (int frame = 1; frame <= 10; ++frame) {
        Frames(1);
        const float t = 0.1f * static_cast<float>(frame);
        const Vector3 o = Normalized((1.0f - t) * start + t * end);
        const Vector3 swung = kHero + 2.5f * o;
        ExpectNear(kCentre + 0.9f * (swung - kCentre), Camera().vEye, 1e-3f, "frame " + std::to_string(frame));
    }
    EXPECT_EQ(CAMERA_MODE_BACK, Mode());
    Frames(1);
    EXPECT_EQ(CAMERA_MODE_MOVE1, Mode());
}

TEST_F(SceneWorkTest, TalkKeepsTheCamerasSideAndHalfAndTakesTwentyFrames) {
    // n = (1, 0, 0) for a target facing +z; a dead-zone answer counts as the positive side.
    struct Case {
        Vector3 eye;
        Vector3 g;  // 1.5 × side × n + front × facing
    } cases[] = {
        {{2, 1.5f, 0}, {1.5f, 0, 1}},     // right, square to the side: in front
        {{-2, 1.5f, 0}, {-1.5f, 0, 1}},   // left
        {{-2, 1.5f, -2}, {-1.5f, 0, -1}}, // behind on the left
        {{0, 1.5f, -2}, {1.5f, 0, -1}},   // on the facing line behind: the positive side
        {{0, 1.5f, 2}, {1.5f, 0, 1}},     // on the facing line ahead
        {{2, 1.5f, 2}, {1.5f, 0, 1}},
    };
    for (const Case& c : cases) {
        Request(kHero + c.eye, [](CameraWorkRequest& r) { r.RequestTalk(); });
        ASSERT_EQ(CAMERA_MODE_TALK, Mode());
        const Vector3 startEye = kHero + c.eye;
        const Vector3 endEye = kHero + 0.8f * c.g + Vector3{0, 0.75f, 0};
        const Vector3 endLook = kHero + Vector3{0, 0.8f, 0.5f};
        Frames(10);
        ExpectNear(0.5f * (startEye + endEye), Camera().vEye, 1e-3f, "halfway");
        Frames(10);
        ExpectNear(endEye, Camera().vEye, kEps, "end eye");
        ExpectNear(endLook, Camera().vLookAt, kEps, "end look");
        Frames(5);
        ExpectNear(endEye, Camera().vEye, kEps, "holds");
        hero->request.RequestDefault();
        Frames(1);
        ASSERT_EQ(CAMERA_MODE_MOVE1, Mode());
        Frames(5);  // the follow camera's entry blend
    }
}

TEST_F(SceneWorkTest, GameOverWinsLocksPlayAndCirclesOnceIn256FramesForGood) {
    Camera().vEye = kHero + Vector3{0.0f, 1.5f, -2.0f};
    hero->request.RequestTalk();
    Frames(2);
    // The talk work answers 0 to a request of 12; the machine takes it all the same.
    hero->request.RequestGameOver();
    Frames(1);
    EXPECT_EQ(CAMERA_MODE_GAMEOVER, Mode());
    EXPECT_EQ(1, RunObject().IsPlayStateLocked());
    Frames(1);
    const Vector3 offset = Camera().vEye - kHero;
    EXPECT_NEAR(2.0f, Length3(offset), kEps) << "radius 2 in three dimensions";
    const Vector3 first = Camera().vEye;
    Frames(256);
    ExpectNear(first, Camera().vEye, 1e-3f, "one full circle");
    ExpectNear(kHero, Camera().vLookAt, kEps, "looks at the fallen target");
    EXPECT_NEAR(first.y, Camera().vEye.y, kEps);
    hero->request.RequestDefault();
    Frames(1);
    EXPECT_EQ(CAMERA_MODE_GAMEOVER, Mode());
    EXPECT_EQ(0, PG::SendTaskMessage(Camera().hWorkTask, TASKMSG_NUMBER, 1, Handle()));
    RunObject().UnlockPlayState();
}

}  // namespace
