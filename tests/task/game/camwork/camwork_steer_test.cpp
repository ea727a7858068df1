// The player-steered camera works on a test target that faces +z: the control work orbits its
// pivot while run/hold is held; the look and telescope works put the eye at the target's eye
// height, turn head and body with the arrows within the pitch limits, lock play, hide the status
// display and restore all on their end; the telescope zooms in ten steps and shows its mask.
#include "task/game/camwork/camwork_steer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "render_camera.h"
#include "support/stop_matchers.h"
#include "system/control/control_ids.h"
#include "task/game/camera_fixture.h"
#include "task/game/camwork/camera_lockon.h"
#include "task/game/task_statusview.h"
#include "typesafeprocess/p_system/sprite_kinds.h"

namespace {

constexpr Vector3 kHero{100.0f, 0.0f, 100.0f};
constexpr Vector3 kEye{100.0f, 1.5f, 97.0f};

class SteeredCameraTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        StartOn();
        hero = &MakeHeroAndCamera(kHero);
        MakeMonster(kHero + Vector3{0.0f, 0.0f, 3.0f});
        Frames(2);
    }
    // Holds the controls through `frames` frames, then lets them go.
    void Hold(std::initializer_list<int> ids, int frames) {
        for (int id : ids) HoldControl(id, true);
        Frames(frames);
        for (int id : ids) HoldControl(id, false);
    }
    void Request(int mode) {
        hero->request.mode = mode;
        Frames(1);
    }
    static bool StatusShown() {
        return (GetStatusView().itemFrames[0]->rec.attribute & ATR_HIDE) == 0;
    }
    // One frame: true when the lock-on task searched in it (it counts the frames with the
    // candidate placed in front of the hero at the start).
    bool LockOnSearching() {
        const int before = Camera().lockOn.nCount;
        Frames(1);
        return Camera().lockOn.nCount > before;
    }
    TestTarget* hero = nullptr;
};

TEST_F(SteeredCameraTest, ControlOrbitsAFixedPivotWhileRunIsHeldAndLetsGoOnRelease) {
    Camera().vEye = kEye;
    HoldControl(CTLID_B, true);
    Request(CAMERA_MODE_CONTROL);
    ASSERT_EQ(CAMERA_MODE_CONTROL, Mode());
    const Vector3 eye0 = Camera().vEye;  // where the follow camera left it
    EXPECT_EQ(1, IsControlWorkActive());
    EXPECT_FALSE(LockOnSearching()) << "lock-on is off";
    const ControlCameraWork& work = GetControlCameraWork();
    const Vector3 pivot = kHero + Vector3{0.0f, CONTROL_PIVOT_LIFT, 0.0f};
    ExpectNear(pivot, work.vPivot, kEps, "pivot");
    ExpectNear(Normalized(eye0 - pivot), work.vOffset, kEps, "offset");
    EXPECT_NEAR(Length3(eye0 - pivot), work.fDist, kEps);

    // Left: 5° a frame about the pivot, each turn pulled in (to 0.9 of the way from the pivot,
    // which is the target's centre, on open ground), the look-at on the target.
    HoldControl(CTLID_LEFT, true);
    for (int frame = 1; frame <= 36; ++frame) {
        Frames(1);
        EXPECT_NEAR(0.9f * work.fDist, Length3(Camera().vEye - pivot), 1e-3f) << frame;
        ExpectNear(kHero, Camera().vLookAt, kEps, "look-at");
    }
    HoldControl(CTLID_LEFT, false);
    // 36 turns: half a circle.
    const Vector3 o = Normalized(eye0 - pivot);
    ExpectNear({-o.x, o.y, -o.z}, work.vOffset, 1e-4f, "half a circle");
    const Vector3 offset = work.vOffset;
    const Vector3 eye = Camera().vEye;
    // Both sides in one frame: both turns and both pull-ins; the turns cancel, so the eye ends where
    // it was.
    Hold({CTLID_LEFT, CTLID_RIGHT}, 4);
    ExpectNear(offset, work.vOffset, 1e-5f, "left and right together");
    ExpectNear(eye, Camera().vEye, 1e-4f, "the eye");

    HoldControl(CTLID_B, false);
    Frames(1);
    EXPECT_EQ(CAMERA_MODE_MOVE1, Mode()) << "run released: back to the follow camera";
    EXPECT_EQ(0, IsControlWorkActive());
    // The camera now looks at the hero from his front: a candidate there, with him facing it.
    hero->dir = {0.0f, 0.0f, -1.0f};
    MakeMonster(kHero + Vector3{0.0f, 0.0f, -3.0f});
    Frames(1);
    EXPECT_TRUE(LockOnSearching());
}

TEST_F(SteeredCameraTest, LookPutsTheEyeAtEyeHeightAndClampsThePitch) {
    hero->yaw = 0.3f;
    hero->pitch = 0.7f;
    Request(CAMERA_MODE_LOOK);
    ASSERT_EQ(CAMERA_MODE_LOOK, Mode());
    EXPECT_EQ(1, IsLookWorkActive());
    EXPECT_EQ(1, Camera().firstPerson);
    EXPECT_EQ(1, RunObject().lock) << "play is locked";
    EXPECT_FALSE(StatusShown());
    EXPECT_EQ(0, hero->visible) << "the hero's model is hidden";
    EXPECT_EQ(0.0f, hero->pitch) << "the head starts level";
    EXPECT_TRUE(LockOnSearching()) << "the look keeps lock-on";

    // The eye: P + (0, 0.8, 0) − 0.25·D (the facing the frame found); the look-at one unit along
    // the direction E sent back, (0, 0, 1) turned by the level head and the yaw.
    const Vector3 d = hero->dir;
    Frames(1);
    ExpectNear(kHero + Vector3{0.0f, 0.8f, 0.0f} - 0.25f * d, Camera().vEye, kEps, "eye");
    ExpectNear({std::sin(0.3f), 0.0f, std::cos(0.3f)}, hero->dir, kEps, "E");
    ExpectNear(Camera().vEye + hero->dir, Camera().vLookAt, kEps, "look-at = eye + E");

    struct Case {
        int control;
        float limit;
    } cases[] = {{CTLID_UP, LOOK_PITCH_UP}, {CTLID_DOWN, LOOK_PITCH_DOWN}};
    for (const Case& c : cases) {
        Hold({c.control}, 30);
        EXPECT_EQ(c.limit, hero->pitch) << "the pitch stops exactly at its limit";
    }
    const float yaw = hero->yaw;
    Hold({CTLID_LEFT}, 40);
    EXPECT_NEAR(yaw - 40 * LOOK_STEP, hero->yaw, 1e-4f) << "the yaw has no limit";
    Hold({CTLID_RIGHT}, 1);
    EXPECT_NEAR(yaw - 39 * LOOK_STEP, hero->yaw, 1e-4f);
    // The sent direction: (0, 0, 1) turned by pitch, then yaw.
    const float p = hero->pitch, y = hero->yaw;
    ExpectNear({std::cos(p) * std::sin(y), -std::sin(p), std::cos(p) * std::cos(y)}, hero->dir, 1e-4f, "E");
}

TEST_F(SteeredCameraTest, LookEyeHeightRisesToTheEntryHeightAndFallsToTheLowest) {
    hero->eyeHeight = 1.7f;  // a tall mask
    Request(CAMERA_MODE_LOOK);
    const LookCameraWork& work = GetLookCameraWork();
    EXPECT_EQ(1.7f, work.fMaxHeight);
    Hold({CTLID_A}, 10);
    EXPECT_NEAR(1.2f, work.fHeight, 1e-4f);
    Hold({CTLID_A, CTLID_B}, 6);
    EXPECT_NEAR(1.2f, work.fHeight, 1e-4f) << "run and attack together keep the height";
    Hold({CTLID_A}, 30);
    EXPECT_EQ(LOOK_HEIGHT_MIN, work.fHeight);
    Hold({CTLID_B}, 30);
    EXPECT_EQ(1.7f, work.fHeight);
    EXPECT_NEAR(kHero.y + 1.7f, Camera().vEye.y, 1e-4f);
}

TEST_F(SteeredCameraTest, LookEndsBehindTheHeroWithEverythingRestored) {
    Request(CAMERA_MODE_LOOK);
    Hold({CTLID_UP}, 3);
    hero->request.RequestDefault();
    Frames(1);
    EXPECT_EQ(CAMERA_MODE_MOVE1, Mode());
    EXPECT_EQ(0, IsLookWorkActive());
    EXPECT_EQ(0, Camera().firstPerson);
    EXPECT_EQ(0, RunObject().lock);
    EXPECT_TRUE(StatusShown());
    EXPECT_EQ(1, hero->visible);
    EXPECT_EQ(1.0f, Camera().fZoom);
}

TEST_F(SteeredCameraTest, AHeroGoneWhenTheFirstPersonViewEndsIsNotShownAgain) {
    Request(CAMERA_MODE_LOOK);
    Frames(1);
    const Vector3 eye = Camera().vEye;
    PG::KillTask(hero->hTask);
    ReportCapture reports;
    CameraWorkRequest request;
    GetLookCameraWork().End(request, GetCameraModeMachine());
    EXPECT_EQ(0u, reports.Count());
    ExpectNear(eye, Camera().vEye, 0.0f, "the view stays");
    EXPECT_EQ(0, RunObject().lock);
    EXPECT_TRUE(StatusShown());
    EXPECT_EQ(0, hero->visible) << "nothing is sent to the dead task";
    // The camera goes with its stage: the look process leaves without a word to the dead hero.
    MsgDelete.Send(GetCameraGlobals().hCameraTask, Handle());
    EXPECT_EQ(0u, reports.Count());
    EXPECT_EQ(0, hero->visible);
}

TEST_F(SteeredCameraTest, TelescopeZoomsInTenStepsAndShowsTheMaskUntilItEnds) {
    Request(CAMERA_MODE_TELESCOPE);
    ASSERT_EQ(CAMERA_MODE_TELESCOPE, Mode());
    EXPECT_EQ(1, IsTelescopeWorkActive());
    EXPECT_FALSE(LockOnSearching());
    const Sprite2D* mask = GetTelescopeCameraWork().pMask;
    ASSERT_NE(nullptr, mask);
    EXPECT_TRUE(mask->IsLinked());  // what it shows: the telescope's golden picture

    // Run/hold narrows by 0.1 a frame: the narrowest on the tenth frame.
    HoldControl(CTLID_B, true);
    for (int frame = 1; frame <= 10; ++frame) {
        Frames(1);
        EXPECT_NEAR(1.0f - 0.1f * frame, Camera().fZoom, 1e-6f) << frame;
    }
    EXPECT_EQ(0.0f, Camera().fZoom);
    Frames(2);
    HoldControl(CTLID_B, false);
    EXPECT_EQ(0.0f, Camera().fZoom);
    EXPECT_NEAR(kCameraSpheres[1].fRadius + CAMERA_ZOOM_WIDENING, Camera().sphere[1].sphere.radius, 1e-4f);
    // At full magnification a turn is half a step; the eye has no backward offset.
    const float yaw = hero->yaw;
    Hold({CTLID_RIGHT}, 1);
    EXPECT_NEAR(yaw + 0.05f, hero->yaw, 1e-6f);
    ExpectNear(kHero + Vector3{0.0f, 0.8f, 0.0f}, Camera().vEye, kEps, "eye");
    Hold({CTLID_A}, 4);
    EXPECT_NEAR(0.4f, Camera().fZoom, 1e-6f);
    Hold({CTLID_A}, 20);
    EXPECT_EQ(1.0f, Camera().fZoom);

    hero->request.RequestDefault();
    Frames(1);
    EXPECT_EQ(nullptr, GetTelescopeCameraWork().pMask);
    EXPECT_EQ(0, IsTelescopeWorkActive());
    EXPECT_TRUE(LockOnSearching());
    EXPECT_TRUE(StatusShown());
    EXPECT_EQ(1, hero->visible);
}

}  // namespace
