// The camera object's shared routines: the walk towards the ground, the pull-in, the reset behind
// the target, the view spheres and the underwater tint.
#include "task/game/camwork/camera_object.h"

#include <gtest/gtest.h>

#include "render_camera.h"
#include "task/game/camera_fixture.h"
#include "typesafeprocess/p_system/sprite_kinds.h"

namespace {

class CameraObjectTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        StartOn({{0.0f, 110.0f, 250.0f, 250.0f, 3.0f}});  // a wall of ground from z = 110
        hero = &MakeHeroAndCamera({100.0f, 0.0f, 100.0f});
    }
    TestTarget* hero = nullptr;
};

TEST_F(CameraObjectTest, WalkToGroundStopsOneSampleBeforeTheGroundOrBeforeTheEnd) {
    struct Case {
        Vector3 a, b;
        float t0, step;
        int result;
        float tOut;  // out = a + tOut × (b − a)
    } cases[] = {
        {{100, 1, 100}, {100, 1, 105}, 0.1f, 0.1f, 0, 0.9f},    // open ground: 10 % short
        {{100, 1, 100}, {100, 1, 121}, 0.1f, 0.1f, 1, 0.4f},    // the wall at z = 110 (t = 0.48)
        {{100, 1, 100}, {100, 1, 121}, 0.0f, 0.25f, 1, 0.25f},
        {{100, -1, 100}, {100, 1, 105}, 0.1f, 0.1f, 1, 0.1f},   // starts under the ground
        {{100, 1, 100}, {100, 2, 104}, 0.2f, 0.2f, 0, 0.8f},
    };
    for (const Case& c : cases) {
        Vector3 out;
        EXPECT_EQ(c.result, WalkToGround(out, RunObject(), c.a, c.b, c.t0, c.step)) << c.b.z;
        ExpectNear(c.a + c.tOut * (c.b - c.a), out, 1e-3f, "walk to " + std::to_string(c.b.z));
    }
    // PullInCamera walks from the target's centre to the eye.
    Camera().vEye = {100, 2.25f, 96};
    EXPECT_EQ(1, PullInCamera(Camera(), RunObject()));
    ExpectNear({100, 2.15f, 96.4f}, Camera().vEye, kEps, "pulled in 10 %");
}

TEST_F(CameraObjectTest, RestoreBehindPlayerGoesBackAndUpFromTheCentreShortOfTheGround) {
    // a = 0.8, b = 3: D = (0, 0.4, 0) − 3 × the flat facing; samples at t = 0.3, 0.5, 0.7, 0.9, 1.
    struct Case {
        Vector3 pos, dir;
        float t;  // eye = centre + t × D
    } cases[] = {
        {{100, 0, 100}, {0, 0, 1}, 1.0f},        // open ground behind: all the way
        {{100, 0, 100}, {0, 0.5f, 2}, 1.0f},     // only the flat part of the facing counts
        {{100, 0, 109}, {0, 0, -1}, 0.3f},       // the wall at z = 110 is under the sample at 0.5
    };
    for (const Case& c : cases) {
        hero->pos = c.pos;
        hero->dir = c.dir;
        EXPECT_EQ(1, RestoreBehindPlayer(Camera(), RunObject(), 0.8f, 3.0f));
        const Vector3 centre = c.pos + Vector3{0, 1.25f, 0};
        const Vector3 flat = Normalized(Vector3{c.dir.x, 0, c.dir.z});
        const Vector3 d = Vector3{0, 0.4f, 0} - 3.0f * flat;
        ExpectNear(centre + c.t * d, Camera().vEye, 1e-3f, "restore " + std::to_string(c.pos.z));
        ExpectNear(Normalized(Camera().vLookAt - Camera().vEye), Camera().vDir, kEps, "the view is applied");
    }
}

TEST_F(CameraObjectTest, ViewSpheresFollowTheViewAndWidenWithTheZoom) {
    CameraObject& camera = Camera();
    camera.vEye = {100, 1.5f, 97};
    camera.vLookAt = {100, 1.5f, 100};
    camera.fZoom = 0.5f;
    camera.ApplyView();
    ExpectNear({0, 0, 1}, camera.vDir, kEps, "direction");
    struct Case {
        int sphere;
        Vector3 centre;
        float radius;
    } cases[] = {
        {0, {100, 0.6f * 1.5f, 100 - 0.6f * 3}, 0.8f},
        {1, {100, 1.5f, 97 + 5.6f}, 4.0f + 7.5f},
        {2, {100, 1.5f, 104}, 7.0f + 7.5f},
        {3, {100, 1.5f, 110}, 13.0f + 7.5f},
    };
    for (const Case& c : cases) {
        const Sphere& s = camera.sphere[c.sphere].sphere;
        ExpectNear(c.centre, {s.x, s.y, s.z}, kEps, "sphere " + std::to_string(c.sphere));
        EXPECT_NEAR(c.radius, s.radius, kEps) << c.sphere;
        const Matrix4& world = camera.marker[c.sphere].pSprite->rec.world.matrix;
        EXPECT_NEAR(2.0f * c.radius, world.m[0][0], kEps) << "marker " << c.sphere;
        EXPECT_NEAR(c.centre.z, world.m[3][2], kEps) << "marker " << c.sphere;
    }
    camera.SetFirstPerson(1);
    camera.ApplyView();
    EXPECT_NEAR(96.0f, camera.sphere[0].sphere.z, kEps) << "behind the eye in first person";
    EXPECT_EQ(gRenderCamera.GetEye().z, camera.vEye.z);
    camera.SetFirstPerson(0);
    camera.fZoom = 1.0f;
}

TEST_F(CameraObjectTest, TheUnderwaterTintFollowsTheEyeNotTheTarget) {
    CameraObject& camera = Camera();
    struct Case {
        float level, eyeY;
        bool shown;
    } cases[] = {{2.0f, 1.5f, true}, {1.5f, 1.5f, false}, {-1.0f, 1.5f, false}, {0.5f, -3.0f, true}};
    for (const Case& c : cases) {
        RunObject().SetWaterLevel(c.level);
        camera.vEye.y = c.eyeY;
        camera.UpdateUnderwater(RunObject());
        EXPECT_EQ(c.shown, (camera.pUnderwater->rec.attribute & ATR_HIDE) == 0) << c.level << " " << c.eyeY;
    }
    EXPECT_EQ(CAMERA_TINT_COLOR, camera.pUnderwater->rec.colour);
    EXPECT_EQ(1, camera.pUnderwater->rec.textureSlot);
    EXPECT_EQ(CAMERA_TINT_SIZE, camera.pUnderwater->rec.srcWidth);
}

}  // namespace
