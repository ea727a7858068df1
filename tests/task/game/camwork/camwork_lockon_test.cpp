// The lock-on camera work with a category-7 test object locked in front of a test target that
// faces +z: the three styles' views (a task straight above brings the eye onto the target's
// vertical, a task on the target's centre falls back to its facing), the ten-frame blends, the
// view button's cycle with its sound, and the style kept across lock-ons until a new camera.
#include "task/game/camwork/camwork_lockon.h"

#include <gtest/gtest.h>

#include <cmath>

#include "render_camera.h"
#include "system/control/control_ids.h"
#include "task/game/camera_fixture.h"

namespace {

constexpr Vector3 kHero{100.0f, 0.0f, 100.0f};
constexpr Vector3 kCentre{100.0f, LOCKON_CENTRE_LIFT, 100.0f};

class LockOnViewTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        folder.Write("sound/se10.wav", "stand-in");
        ASSERT_EQ(1, GetSystemCore().soundSystem.LoadSoundSlot(10, "sound/se10.wav"));
    }
    void Start(const std::vector<GroundBlock>& blocks = {}) {
        StartOn(blocks);
        hero = &MakeHeroAndCamera(kHero);
        Camera().vEye = kHero + Vector3{0.0f, 1.5f, -2.0f};
        Frames(1);
    }
    // Camera-behind with the candidate in front: locked, the lock-on view begun.
    void Lock(TestMonster& m) {
        Frames(1);
        PressFor(CTLID_LS);
        ASSERT_EQ(m.hTask, GetLockOnTarget());
        ASSERT_EQ(CAMERA_MODE_LOCKON, Mode());
    }
    // The view of a style for the test object at `lock`, without touching the camera.
    static std::pair<Vector3, Vector3> View(int style, Vector3 lock, const GameRun& run) {
        CameraObject& camera = Camera();
        const Vector3 eye = camera.vEye, look = camera.vLookAt;
        if (style == 0) LockOnView0(camera, run, lock);
        if (style == 1) LockOnView1(camera, lock);
        if (style == 2) LockOnView2(camera, lock);
        std::pair<Vector3, Vector3> view{camera.vEye, camera.vLookAt};
        camera.vEye = eye;
        camera.vLookAt = look;
        return view;
    }
    TestTarget* hero = nullptr;
};

TEST_F(LockOnViewTest, ViewsOfTheThreeStyles) {
    Start();
    const GameRun& run = RunObject();
    const Vector3 ahead = kCentre + Vector3{0.0f, 0.0f, 4.0f};
    const Vector3 above = kCentre + Vector3{0.0f, 5.0f, 0.0f};
    struct Case {
        int style;
        Vector3 lock;
        Vector3 eye;
        const char* what;
    } cases[] = {
        // Over the shoulder: 2 back from the centre, its height held to y0 + 1.5 .. y0 + 2.0.
        {0, ahead, kHero + Vector3{0.0f, 1.5f, -2.0f}, "view 0, level"},
        {0, kCentre + Vector3{0.0f, -3.0f, 3.0f}, kHero + Vector3{0.0f, 2.0f, -std::sqrt(2.0f)}, "view 0, below"},
        {1, ahead, kHero + Vector3{0.0f, 1.7f, -1.0f}, "view 1"},
        {2, ahead, kHero + Vector3{0.0f, 1.5f, -0.25f}, "view 2"},
        // A task straight above: the three-dimensional d puts the eye on the hero's vertical.
        {1, above, kHero + Vector3{0.0f, 1.7f, 0.0f}, "view 1, above"},
        {2, above, kHero + Vector3{0.0f, 1.5f, 0.0f}, "view 2, above"},
        // A task on the centre itself: the hero's facing stands in for d.
        {1, kCentre, kHero + Vector3{0.0f, 1.7f, -1.0f}, "view 1, same place"},
        {2, kCentre, kHero + Vector3{0.0f, 1.5f, -0.25f}, "view 2, same place"},
        {0, kCentre, kHero + Vector3{0.0f, 1.5f, -2.0f}, "view 0, same place"},
    };
    for (const Case& c : cases) {
        const auto [eye, look] = View(c.style, c.lock, run);
        ExpectNear(c.eye, eye, 1e-4f, c.what);
        ExpectNear(c.lock, look, 0.0f, c.what);
        EXPECT_TRUE(std::isfinite(eye.x) && std::isfinite(eye.z)) << c.what;
    }
}

TEST_F(LockOnViewTest, View0StopsBeforeTheGroundBehindTheHero) {
    // A bank 3 high from 1.2 behind the hero: the eye walks back from the centre and stops at the
    // last sample before it (t = 0.5 of the 2-long walk), then is held to y0 + 1.5.
    Start({{90.0f, 80.0f, 110.0f, 98.8f, 3.0f}});
    const auto [eye, look] = View(0, kCentre + Vector3{0.0f, 0.0f, 4.0f}, RunObject());
    ExpectNear(kHero + Vector3{0.0f, 1.5f, -1.0f}, eye, 1e-4f, "eye");
}

TEST_F(LockOnViewTest, BlendsTakeTenFramesAndTheViewButtonCyclesTheStyles) {
    Start();
    TestMonster& m = MakeMonster(kHero + Vector3{0.0f, 0.0f, 4.0f});
    GetLockOnTargetCameraWork().nStyle = 0;
    Lock(m);
    const Vector3 start = GetLockOnTargetCameraWork().vStartEye;
    // The task moves during the blend: the end follows it.
    for (int frame = 1; frame <= 10; ++frame) {
        m.pos.x += 0.1f;
        Frames(1);
        const float t = std::fmin(1.0f, 0.1f * static_cast<float>(frame));
        const auto [eye, look] = View(0, m.pos, RunObject());
        ExpectNear((1.0f - t) * start + t * eye, Camera().vEye, 1e-3f, "blend frame " + std::to_string(frame));
    }
    EXPECT_EQ(1.0f, GetLockOnTargetCameraWork().fT);
    ExpectNear(m.pos, Camera().vLookAt, 1e-4f, "the tenth frame ends on the view");

    const int sounds = SoundCount(LOCKON_STYLE_SOUND);
    PressFor(CTLID_RS);
    EXPECT_EQ(sounds + 1, SoundCount(LOCKON_STYLE_SOUND));
    EXPECT_EQ(1, GetLockOnTargetCameraWork().nStyle);
    Frames(9);
    EXPECT_LT(GetLockOnTargetCameraWork().fT, 1.0f);
    Frames(1);
    // The tenth frame shows view 1 (the track's entry writes view 0 without showing it).
    ExpectNear(View(1, m.pos, RunObject()).first, gRenderCamera.GetEye(), 1e-4f, "style 1 after ten frames");
    Frames(1);
    ExpectNear(View(1, m.pos, RunObject()).first, Camera().vEye, 1e-4f, "style 1 tracked");

    // Released and locked again: the style stays; a new camera starts in style 0.
    HoldControl(CTLID_DOWN, true);
    PressFor(CTLID_LS);
    HoldControl(CTLID_DOWN, false);
    ASSERT_TRUE(GetLockOnTarget().IsNull());
    Frames(2);
    Lock(m);
    EXPECT_EQ(1, GetLockOnTargetCameraWork().nStyle);
    Frames(10);
    ExpectNear(View(1, m.pos, RunObject()).first, gRenderCamera.GetEye(), 1e-4f, "style 1 again");
    EXPECT_EQ(1, Run("@CAMERA ITEM CAMERA HERO"));
    EXPECT_EQ(0, GetLockOnTargetCameraWork().nStyle);
}

TEST_F(LockOnViewTest, ASecondLockOnRequestRestartsTheBlendTowardsTheNewTask) {
    Start();
    TestMonster& a = MakeMonster(kHero + Vector3{0.0f, 0.0f, 4.0f});
    Lock(a);
    Frames(12);
    ASSERT_EQ(1.0f, GetLockOnTargetCameraWork().fT);
    hero->request.RequestLockOn(a.hTask);
    Frames(1);
    EXPECT_EQ(CAMERA_MODE_LOCKON, Mode());
    EXPECT_EQ(0.0f, GetLockOnTargetCameraWork().fT) << "the blend begun again";
    Frames(1);
    EXPECT_NEAR(0.1f, GetLockOnTargetCameraWork().fT, 1e-6f);
}

}  // namespace
