// The follow camera: the distance band, the eye height with its lift over the ground and the
// sideways slide, the drift while the target is steered, the entry blend, the preset chosen by
// the ground bits, and the edge view at a drop.
#include "task/game/camwork/camwork_follow.h"

#include <gtest/gtest.h>

#include <cmath>

#include "system/control/control_ids.h"
#include "task/game/camera_fixture.h"

namespace {

// ---- Query tables ----

struct QueryCase {
    int requested;
    int groundBit;  // -1: none
    int expected[5];  // works 1, 2, 3, 4 and the edge view
};

TEST(FollowQuery, PassedModesGroundBitsAndDroppedRequests) {
    const QueryCase cases[] = {
        {CAMERA_MODE_TALK, -1, {15, 15, 15, 15, 15}},
        {CAMERA_MODE_BACK, 30, {3, 3, 3, 3, 3}},
        {CAMERA_MODE_MOVE5, -1, {16, 16, 16, 16, 0}},  // the edge view is not asked for again
        {CAMERA_MODE_MOVE1, -1, {0, 2, 2, 2, 2}},      // direction input leaves the edge view
        {CAMERA_MODE_DEFAULT, -1, {0, 2, 2, 2, 0}},    // default falls to the ground rule
        {CAMERA_MODE_4, -1, {0, 2, 2, 2, 0}},          // mode 4 is never passed
        {CAMERA_MODE_GAMEOVER, -1, {0, 2, 2, 2, 0}},   // the machine forces 12 itself
        {CAMERA_MODE_NONE, 30, {11, 0, 2, 2, 0}},
        {CAMERA_MODE_NONE, 31, {9, 2, 0, 2, 0}},
        {CAMERA_MODE_NONE, 32, {10, 2, 2, 0, 0}},
        {CAMERA_MODE_DEFAULT, 32, {10, 2, 2, 0, 0}},
    };
    CameraWork* works[5] = {&GetMoveCameraWork1(), &GetMoveCameraWork2(), &GetMoveCameraWork3(),
                            &GetMoveCameraWork4(), &GetMoveCameraWork5()};
    CameraModeMachine machine;
    for (const QueryCase& c : cases) {
        CameraWorkRequest request;
        request.mode = c.requested;
        if (c.groundBit >= 0) request.ground.attributes.Set(static_cast<std::size_t>(c.groundBit));
        for (int w = 0; w < 5; ++w)
            EXPECT_EQ(c.expected[w], works[w]->Query(request, machine)) << "mode " << c.requested << " bit "
                                                                        << c.groundBit << " work " << w;
    }
    // With two bits the standard work takes the first of 30, 31, 32.
    CameraWorkRequest request;
    request.ground.attributes.Set(32);
    request.ground.attributes.Set(31);
    EXPECT_EQ(CAMERA_MODE_MOVE3, GetMoveCameraWork1().Query(request, machine));
}

// ---- The follow step ----

class FollowStepTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        StartOn({
            {90.0f, 90.0f, 92.0f, 92.0f, 1.8f},    // lifts an eye to 2.3
            {60.0f, 50.0f, 70.05f, 60.0f, 2.6f},   // too high: the eye slides off its edge
            {30.0f, 20.0f, 40.0f, 30.0f, 2.6f},    // too high on both sides: pulled in
        });
        hero = &MakeHeroAndCamera({100.0f, 0.0f, 100.0f});
    }
    // One follow step of the standard preset with the target and eye given.
    Vector3 StepFrom(Vector3 pos, Vector3 eye, std::uint32_t held = 0) {
        hero->pos = pos;
        Camera().vEye = eye;
        GetSystemCore().controlSystem.held = held;
        GetFollowState().Step(kFollowPreset1, Camera(), RunObject(), hero->hTask);
        GetSystemCore().controlSystem.held = 0;
        return Camera().vEye;
    }
    TestTarget* hero = nullptr;
};

TEST_F(FollowStepTest, TheBandPullsTheEyeAlongTheFlatLineAndItsHeightFollowsTheTarget) {
    const float d = 3.0f / std::sqrt(2.0f);
    struct Case {
        Vector3 eye, expected;
    } cases[] = {
        {{100, 7, 95}, {100, 1.5f, 97}},          // too far: onto the far edge
        {{100, -2, 99}, {100, 1.5f, 98.5f}},      // too near: onto the near edge
        {{100, 0, 97}, {100, 1.5f, 97}},          // exactly the largest distance: inside
        {{100, 0, 98.5f}, {100, 1.5f, 98.5f}},    // exactly the smallest: inside
        {{101, 4, 98}, {101, 1.5f, 98}},          // inside: only the height changes
        {{104, 0, 104}, {100 + d, 1.5f, 100 + d}},
    };
    for (const Case& c : cases) {
        ExpectNear(c.expected, StepFrom({100, 0, 100}, c.eye), kEps, "band");
        ExpectNear({100, 0, 100}, Camera().vLookAt, kEps, "looks at the target");
    }
}

TEST_F(FollowStepTest, GroundLiftsTheEyeUpToTheLimitAndBeyondItTheEyeSlidesOrIsPulledIn) {
    // Lift: the ground under the eye + 0.5 is below the target + 3.0.
    EXPECT_NEAR(2.3f, StepFrom({91, 0, 94.5f}, {91, 0, 91.5f}).y, kEps);
    // Slide: + 0.1 sideways leaves the block.
    ExpectNear({70.1f, 1.5f, 59.5f}, StepFrom({70, 0, 62}, {70, 0, 59.5f}), kEps, "slide");
    // Both sides under the ground: the walk from the target's centre stops before the block.
    const Vector3 a{35, 1.25f, 31.7f}, b{34.9f, 1.5f, 29.0f};
    ExpectNear(a + 0.6f * (b - a), StepFrom({35, 0, 31.7f}, {35, 0, 29.0f}), 1e-3f, "pulled in");
}

TEST_F(FollowStepTest, SteeringDriftsTheEyeSideways) {
    const std::uint32_t left = ControlBit(CTLID_LEFT), right = ControlBit(CTLID_RIGHT);
    const std::uint32_t up = ControlBit(CTLID_UP), down = ControlBit(CTLID_DOWN);
    struct Case {
        std::uint32_t held;
        float x;
    } cases[] = {{left, 100.04f}, {left | up, 100.01f}, {right, 99.96f}, {right | down, 99.99f}, {0, 100.0f}};
    for (const Case& c : cases) EXPECT_NEAR(c.x, StepFrom({100, 0, 100}, {100, 1.5f, 98}, c.held).x, kEps) << c.held;
}

// ---- Blends and presets over frames ----

TEST_F(CameraTest, TheFirstReturnAfterCreationJumpsAndLaterOnesBlendOverFiveFrames) {
    StartOn();
    TestTarget& hero = MakeHeroAndCamera({100, 0, 100});
    Frames(2);
    auto visitTalk = [&] {
        hero.request.RequestTalk();
        Frames(1);
        ASSERT_EQ(CAMERA_MODE_TALK, Mode());
        hero.request.RequestDefault();
        Frames(1);
        ASSERT_EQ(CAMERA_MODE_MOVE1, Mode());
    };
    visitTalk();
    EXPECT_EQ(0, GetFollowState().bBlending);
    visitTalk();
    EXPECT_EQ(1, GetFollowState().bBlending);
    EXPECT_NEAR(0.2f, GetFollowState().fT, kEps);
    for (int frame = 2; frame <= 5; ++frame) {
        Frames(1);
        EXPECT_EQ(frame < 5 ? 1 : 0, GetFollowState().bBlending) << frame;
    }
}

TEST_F(CameraTest, TheGroundBitsUnderTheTargetChooseThePreset) {
    StartOn();
    TestTarget& hero = MakeHeroAndCamera({100, 0, 100});
    Frames(1);
    // The target hands out the ground under it with the request; here the test writes the bits
    // and runs the machine and the works' steps directly.
    struct Case {
        int bit;
        int mode;
        const FollowPreset* preset;
    } cases[] = {{30, CAMERA_MODE_MOVE2, &kFollowPreset2}, {31, CAMERA_MODE_MOVE3, &kFollowPreset3},
                 {32, CAMERA_MODE_MOVE4, &kFollowPreset4}};
    CameraWorkRequest& request = hero.request;
    for (const Case& c : cases) {
        Camera().vEye = {100, 1, 96};
        request.ground.attributes.ClearAll();
        request.ground.attributes.Set(static_cast<std::size_t>(c.bit));
        GetCameraModeMachine().Update(request);
        EXPECT_EQ(c.mode, Mode()) << c.bit;
        for (int i = 0; i < 6; ++i) GetFollowState().Update(*c.preset, Camera(), RunObject(), hero.hTask);
        EXPECT_NEAR(c.preset->fHeight, Camera().vEye.y, kEps) << c.bit;
        const float flat = std::hypot(Camera().vEye.x - 100.0f, Camera().vEye.z - 100.0f);
        EXPECT_NEAR(c.preset->fMaxDist, flat, kEps) << c.bit;
        request.ground.attributes.ClearAll();
        GetCameraModeMachine().Update(request);
        EXPECT_EQ(CAMERA_MODE_MOVE1, Mode()) << c.bit;
    }
}

// ---- The edge view ----

class EdgeViewTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        StartOn({{0.0f, 100.3f, 250.0f, 250.0f, -3.0f}});  // a drop of 3 just ahead of z = 100
        hero = &MakeHeroAndCamera({100.0f, 0.0f, 100.0f});
        Camera().vEye = {100.0f, 1.5f, 98.0f};
    }
    TestTarget* hero = nullptr;
};

TEST_F(EdgeViewTest, SixteenFramesAtADropLookDownFromAboveUntilADirectionIsHeld) {
    Frames(15);
    EXPECT_EQ(CAMERA_MODE_MOVE1, Mode());
    Frames(1);
    EXPECT_EQ(CAMERA_MODE_MOVE5, Mode());
    const Vector3 look = Camera().vLookAt;
    Frames(20);
    ExpectNear({100.0f, 3.0f, 99.5f}, Camera().vEye, kEps, "above and just behind the target");
    ExpectNear(look, Camera().vLookAt, kEps, "the look-at stays where the follow camera left it");
    HoldControl(CTLID_UP, true);
    Frames(1);
    HoldControl(CTLID_UP, false);
    EXPECT_EQ(CAMERA_MODE_MOVE1, Mode());
}

TEST_F(EdgeViewTest, OneFrameWithoutTheDropRestartsTheCount) {
    Frames(10);
    hero->dir = {0.0f, 0.0f, -1.0f};  // faces away from the drop for one frame
    Frames(1);
    hero->dir = {0.0f, 0.0f, 1.0f};
    Frames(15);
    EXPECT_EQ(CAMERA_MODE_MOVE1, Mode());
    Frames(1);
    EXPECT_EQ(CAMERA_MODE_MOVE5, Mode());
}

TEST_F(EdgeViewTest, WaterAboveTheDropCountsAsGround) {
    RunObject().SetWaterLevel(0.0f);  // surface − 0.5 = −0.5: a step of class −1 only
    Frames(40);
    EXPECT_EQ(CAMERA_MODE_MOVE1, Mode());
    RunObject().SetWaterLevel(-2.0f);  // −2.5: still a drop deeper than 1
    Frames(16);
    EXPECT_EQ(CAMERA_MODE_MOVE5, Mode());
}

// ---- A walk ----

TEST_F(CameraTest, InAWalkWithTurnsTheEyeKeepsItsHeightItsBandAndLooksAtTheTarget) {
    StartOn();
    TestTarget& hero = MakeHeroAndCamera({100, 0, 60});
    Camera().vEye = {100, 1.5f, 58};
    Frames(2);
    const Vector3 turns[] = {{0, 0, 1}, {1, 0, 0}, {0.6f, 0, -0.8f}, {-1, 0, 0}, {0, 0, 1}};
    for (const Vector3& dir : turns) {
        hero.dir = dir;
        for (int i = 0; i < 40; ++i) {
            hero.pos = hero.pos + 0.1f * dir;
            hero.pos.y = 0.01f * static_cast<float>(i % 7);  // a little up and down
            Frames(1);
            const CameraObject& c = Camera();
            const float flat = std::hypot(c.vEye.x - hero.pos.x, c.vEye.z - hero.pos.z);
            EXPECT_NEAR(hero.pos.y + 1.5f, c.vEye.y, kEps);
            EXPECT_GE(flat, 1.5f - kEps);
            EXPECT_LE(flat, 3.0f + kEps);
            ExpectNear(hero.pos, c.vLookAt, kEps, "look-at");
        }
    }
}

}  // namespace
