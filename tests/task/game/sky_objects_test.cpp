// The sky: where the sun and moon stand, what the sun shows on the 2D layer for a view angle and
// its height (nothing below the horizon, 20 to 45 degrees the veil and the flares only), where the
// flares lie, the moon's halo pulse, the dome's turning and its 666 answers, and "@SKY".
#include "task/game/sky_objects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "d3dservice.h"
#include "map_fixture.h"
#include "render_camera.h"
#include "support/stop_matchers.h"
#include "system/tools/geometry_vector.h"
#include "task/game/sub_sky.h"
#include "typesafeprocess/p_system/sprite_kinds.h"

namespace {

// float pi, so the angles in the cases are built without double-to-float narrowing.
constexpr float PI = std::numbers::pi_v<float>;

TEST(SkyGeometry, APositionTurnsAboutTheWorldXAxis) {
    const struct {
        Vector3 xyz;
        float angle;
        Vector3 expected;
    } cases[] = {
            {{10.0f, 0.0f, 100.0f}, 0.0f, {10.0f, 0.0f, 100.0f}},
            {{10.0f, 0.0f, 100.0f}, -PI / 2, {10.0f, 100.0f, 0.0f}},  // straight overhead
            {{10.0f, 0.0f, 100.0f}, PI / 2, {10.0f, -100.0f, 0.0f}},  // below the ground
            {{0.0f, 50.0f, 0.0f}, PI / 2, {0.0f, 0.0f, 50.0f}},
    };
    for (const auto& c : cases) {
        // Turning (10, 0, 100) by -π/2 lifts +z onto +y, giving (10, 100, 0), and x never changes.
        // A negative angle raises and a positive one lowers.
        const Vector3 p = SkyPosition(c.xyz, c.angle);
        EXPECT_NEAR(c.expected.x, p.x, 1e-3f);
        EXPECT_NEAR(c.expected.y, p.y, 1e-3f) << c.angle;
        EXPECT_NEAR(c.expected.z, p.z, 1e-3f) << c.angle;
    }
}

TEST(SkyGeometry, TheSunShowsGlareVeilAndFlaresOnlyAboveTheHorizonByTheViewAngle) {
    const float deg = PI / 180.0f;
    const struct {
        float angle, height;
        bool glare, veil;
        int veilAlpha;
    } cases[] = {
            {0.0f, 100.0f, true, true, 180},
            {10.0f * deg, 100.0f, true, true, 148},  // (1 - 0.1745) × 180
            {20.5f * deg, 100.0f, false, true, 115},
            {30.0f * deg, 100.0f, false, true, 85},
            {44.9f * deg, 100.0f, false, true, 38},
            {45.0f * deg, 100.0f, false, false, 0},
            {90.0f * deg, 100.0f, false, false, 0},
            // Below (or on) the horizon nothing, even looking straight at it.
            {0.0f, 0.0f, false, false, 0},
            {0.0f, -50.0f, false, false, 0},
            {30.0f * deg, -1.0f, false, false, 0},
    };
    for (const auto& c : cases) {
        // veilAlpha works out as (1 - angle in radians) × 180, truncated: 30° gives (1 - 0.5236) ×
        // 180 = 85.75, which becomes 85. Glare holds at 10° but is gone at 20.5°, the veil is gone
        // at 45°, and a height of 0 or below gives nothing.
        const SunGlareState s = SunGlareFor(c.angle, c.height);
        EXPECT_EQ(c.glare, s.glare) << c.angle / deg << " deg, y " << c.height;
        EXPECT_EQ(c.veil, s.veil) << c.angle / deg << " deg, y " << c.height;
        // veilAlpha is checked only where the veil shows, since its value is left unchecked when
        // hidden.
        if (c.veil) {
            EXPECT_EQ(c.veilAlpha, s.veilAlpha) << c.angle / deg;
        }
    }
}

TEST(SkyGeometry, TheFlaresLieOnTheLineFromTheSunThroughTheMiddle) {
    const float m = 256.0f;
    const Vector2 sun{m + 100.0f, m - 50.0f};
    const float along[SUN_FLARE_NUM] = {0.4f, 0.2f, -0.2f, -0.4f};
    for (int i = 0; i < SUN_FLARE_NUM; ++i) {
        // Flare i sits at m + (sun - m) × along[i]; flare 0 is (256 + 40, 256 - 20), within one
        // pixel.
        const Vector2 p = SunFlarePosition(i, sun, m);
        EXPECT_NEAR(m + 100.0f * along[i], p.x, 1.0f) << i;
        EXPECT_NEAR(m - 50.0f * along[i], p.y, 1.0f) << i;
    }
}

TEST(SkyGeometry, TheMoonsHaloPulsesFrom60To128) {
    EXPECT_EQ(60, MoonHaloAlpha(-PI / 2));
    EXPECT_EQ(128, MoonHaloAlpha(PI / 2));
    // The three values fit 94 + 34 × sin(t). The loop runs past 2π, so a full turn stays within 60
    // to 128.
    EXPECT_EQ(94, MoonHaloAlpha(0.0f));
    for (float t = 0.0f; t < 7.0f; t += 0.1f) {
        EXPECT_GE(MoonHaloAlpha(t), 60);
        EXPECT_LE(MoonHaloAlpha(t), 128);
    }
}

class SkyTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // gRenderCamera and the field of view are globals, so they are saved here and restored in
        // TearDown, along with clearing the sun's intensity map.
        savedCamera = gRenderCamera;
        savedZoom = GetFieldOfView();
    }
    void TearDown() override {
        gRenderCamera = savedCamera;
        SetFieldOfView(savedZoom);
        cTextureMasking.ClearIntensityMap(SUN_INTENSITY_MAP);
        MapTest::TearDown();
    }
    // The render camera at the eye, looking along the direction.
    static void Look(Vector3 eye, Vector3 direction) {
        // The camera target is eye plus direction, and the field of view is fixed at 1, so screen
        // positions depend only on the direction.
        gRenderCamera.SetViewParams(eye, {eye.x + direction.x, eye.y + direction.y, eye.z + direction.z});
        SetFieldOfView(1.0f);
    }
    static bool Shown(const Sprite2D* s) { return (s->rec.attribute & ATR_HIDE) == 0; }
    static int ShownFlares(const SunWork& w) {
        int n = 0;
        for (const Sprite2D* f : w.pFlares) n += Shown(f) ? 1 : 0;
        return n;
    }
    static Handle Named(const char* name) { return gServiceP0.FindSubTask(name, false); }
    // Mesh-file slot 12 with the dome's two items (day and night).
    void LoadDomeMesh() {
        // Two items, so meshIndex 0 and 1 both exist for the dome's item switching below.
        WriteMesh("sky.mgy", 2);
        ASSERT_EQ(1, LoadMeshFileSlot(SKYDOME_MESH_FILE, "sky.mgy"));
    }

    RenderCamera savedCamera;
    float savedZoom = 1.0f;
};

TEST_F(SkyTest, TheSunsGlareVeilAndFlaresFollowWhereTheCameraLooks) {
    // The sun at (125, 100, 400): above the horizon, north of the map.
    SunWork* sun = CreateSun(125.0f, 100.0f, 400.0f, 0.0f);
    // The eye shares the sun's x and y, so looking along +z looks straight at it, and a yaw about
    // y becomes the view angle.
    const Vector3 eye{125.0f, 100.0f, 0.0f};
    const float deg = PI / 180.0f;
    const struct {
        float yaw;  // from looking straight at it, about y
        bool glare, veil;
    } cases[] = {{0.0f, true, true}, {10.0f * deg, true, true}, {30.0f * deg, false, true}, {60.0f * deg, false, false}};
    for (const auto& c : cases) {
        Look(eye, {std::sin(c.yaw), 0.0f, std::cos(c.yaw)});
        Frames(1);
        EXPECT_NEAR(c.yaw, sun->viewAngle, 1e-3f);
        EXPECT_EQ(c.glare, Shown(sun->pGlare)) << c.yaw / deg;
        EXPECT_EQ(c.veil, Shown(sun->pVeil)) << c.yaw / deg;
        EXPECT_EQ(c.veil ? SUN_FLARE_NUM : 0, ShownFlares(*sun)) << c.yaw / deg;
    }
    // Looking straight at it the sun stands in the middle: the glare centred, the flares there too,
    // intensity map 10 round it, the veil at 180.
    Look(eye, {0.0f, 0.0f, 1.0f});
    Frames(1);
    // Looking straight on puts the sun at pixel 256, so the glare's corner sits half its size up
    // and left of that.
    EXPECT_EQ(256 - SUN_GLARE_HALF, sun->pGlare->rec.x);
    EXPECT_EQ(256 - SUN_GLARE_HALF, sun->pGlare->rec.y);
    EXPECT_EQ(180, sun->pVeil->rec.alpha);
    for (const Sprite2D* f : sun->pFlares) EXPECT_EQ(256, f->rec.x);
    const IntensityMap& map = cTextureMasking.GetMap(SUN_INTENSITY_MAP);
    EXPECT_EQ(1, map.enabled);
    EXPECT_NEAR(0.25f, map.left, 1e-4f);
    EXPECT_NEAR(0.75f, map.bottom, 1e-4f);
    EXPECT_FLOAT_EQ(400.0f, MsgGetPosition.Send(Named("SUN"), Handle())->z);
}

TEST_F(SkyTest, ASunBelowTheHorizonShowsNoGlareVeilOrFlaresEvenLookedAt) {
    // A positive angle turns the sun below the ground. One frame updates its position before it is
    // read.
    SunWork* sun = CreateSun(125.0f, 0.0f, 400.0f, 0.2f);  // turned below the ground
    Frames(1);
    ASSERT_LT(sun->position.y, 0.0f);
    const Vector3 eye{125.0f, 0.0f, 0.0f};
    Look(eye, Normalized({sun->position.x - eye.x, sun->position.y - eye.y, sun->position.z - eye.z}));
    Frames(1);
    // A view angle of 0 would show everything above the horizon, so here only the height can be
    // what hides them.
    EXPECT_NEAR(0.0f, sun->viewAngle, 1e-3f);
    EXPECT_FALSE(Shown(sun->pGlare));
    EXPECT_FALSE(Shown(sun->pVeil));
    EXPECT_EQ(0, ShownFlares(*sun));
    EXPECT_EQ(0u, sun->pGlow->rec.attribute & ATR_HIDE) << "the quads are still drawn";
    EXPECT_EQ(0u, sun->pCore->rec.attribute & ATR_HIDE);
}

TEST_F(SkyTest, TheMoonStandsWhereItsAngleTurnsItAndItsHaloPulses) {
    MoonWork* moon = CreateMoon(0.0f, 0.0f, 100.0f, -PI / 2);
    EXPECT_EQ(100, moon->pHalo->rec.alpha);
    Frames(1);
    // -π/2 turns (0, 0, 100) straight overhead, so y is 100.
    EXPECT_NEAR(100.0f, moon->position.y, 1e-3f);
    EXPECT_EQ(MoonHaloAlpha(0.1f), moon->pHalo->rec.alpha);
    EXPECT_NEAR(100.0f, MsgGetPosition.Send(Named("MOON"), Handle())->y, 1e-3f);
}

TEST_F(SkyTest, TheDomeTurnsAndAnswers666) {
    LoadDomeMesh();
    const Handle h = CreateSkyDome();
    SkyDomeWork& w = *EffectWorkOf<SkyDomeWork>(h);
    EXPECT_EQ(SKYDOME_SPRITE_PRIORITY, SpritePriorityOf(w.pMesh));
    EXPECT_EQ(ATR_ZTEST_OFF | ATR_ZWRITE_OFF, w.pMesh->rec.attribute);
    Frames(10);
    // Ten frames at the starting speed of 0.1 add up to an angle of 1.0.
    EXPECT_NEAR(1.0f, w.angle, 1e-4f);
    EXPECT_NEAR(std::sin(1.0f * SKYDOME_TURN), std::fabs(w.pMesh->rec.world.matrix.m[2][0]), 1e-6f) << "about y";
    EXPECT_FLOAT_EQ(1.0f, w.pMesh->rec.world.matrix.m[1][1]);
    const struct {
        int value;
        Param reply;
        int turning;
        float speed;
        int item;
    } steps[] = {{0, 1, 0, 0.1f, 0}, {1, 1, 0, 0.2f, 0}, {2, 1, 0, 0.2f, 1}, {3, 0, 0, 0.2f, 1}, {2, 1, 0, 0.2f, 0}, {0, 1, 1, 0.2f, 0}};
    for (const auto& s : steps) {
        ReportCapture capture;
        EXPECT_EQ(s.reply, PG::SendTaskMessage(h, TASKMSG_NUMBER, s.value, Handle())) << s.value;
        EXPECT_EQ(s.turning, w.turning) << s.value;
        EXPECT_FLOAT_EQ(s.speed, w.speed) << s.value;
        EXPECT_EQ(s.item, w.pMesh->rec.meshIndex) << s.value;
    }
    const float angle = w.angle;
    Frames(1);
    // The last step leaves the dome turning at speed 0.2, so one frame adds 0.2.
    EXPECT_NEAR(angle + 0.2f, w.angle, 1e-5f);
}

TEST_F(SkyTest, TheSkyCommandMakesSunMoonAndDomeAndRefusesOtherWords) {
    LoadDomeMesh();
    const int before = ObjectCount();
    EXPECT_EQ(1, Run("@SKY ITEM SUN 125 0 400 -0.15"));
    EXPECT_EQ(1, Run("@SKY ITEM MOON 125 0 -300 0.3"));
    EXPECT_EQ(1, Run("@SKY ITEM SKYDOOM 1 2 3"));
    EXPECT_EQ(before + 3, ObjectCount());
    for (const char* name : {"SUN", "MOON", "SKYDOOM"}) EXPECT_FALSE(Named(name).IsNull()) << name;
    const Vector3* sun = MsgGetPosition.Send(Named("SUN"), Handle());
    // Angle -0.15 raises the sun, so y is sin(0.15) × 400, about 59.8.
    EXPECT_NEAR(std::sin(0.15f) * 400.0f, sun->y, 1e-2f);
    // An unknown item, a wrong second word and a bare ITEM are each refused with 0. Their stderr
    // is captured and discarded, and the object count stays the same.
    for (const char* line : {"@SKY ITEM STAR 1 2 3 0", "@SKY THING SUN 1 2 3 0", "@SKY ITEM"}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(0, Run(line)) << line;
        testing::internal::GetCapturedStderr();
    }
    EXPECT_EQ(before + 3, ObjectCount());
}

}  // namespace
