// Marks and the lock-on marker: the type-0 mark's four pictures and its 31st frame, the other
// types' pictures, processes and lives, the stop for a type out of range, the marker's corners
// closing in to 16 pixels and turning, hiding for good when the target dies and ending on 666.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "d3dservice.h"
#include "effect_fixture.h"
#include "render_camera.h"
#include "task/game/task_effect.h"

namespace {

// Tolerance for the float checks on matrix entries.
constexpr float kNear = 1e-4f;

// Row 3 of the matrix holds the translation; the Translation helper in the equipment tests writes
// the same entries.
Vector3 PlaceOf(const Matrix4& m) { return {m.m[3][0], m.m[3][1], m.m[3][2]}; }

using MarkTest = EffectTest;

// A type-0 mark made at (10, 1, 10) steps its source x through 64, 80, 96 and 112 and then wraps.
// It is still alive after frame 30 and gone after frame 31.
TEST_F(MarkTest, ATypeZeroMarkShowsEachPictureForFiveFramesAndIsGoneAfterItsThirtyFirst) {
    const Handle h = CreateMarkEffect(0, 10, 1, 10);
    const MarkWork& w = WorkOf<MarkWork>(h);
    EXPECT_EQ(0x640000u, w.pSprite->rec.colour);
    EXPECT_EQ(0xC0u, w.pSprite->rec.attribute);
    EXPECT_EQ(8, PriorityOf(w.pSprite));
    std::vector<int> xs;
    for (int frame = 1; frame <= 30; ++frame) {
        Frames(1);
        xs.push_back(w.pSprite->rec.srcX);
    }
    // Frames 1–4 show 64. After that, each picture lasts five frames: 80 for 5–9, 96 for 10–14,
    // 112 for 15–19, then 64 again for 20–24, 80 for 25–29, and 96 on frame 30.
    const std::vector<int> expected = {64, 64, 64, 64, 80, 80, 80, 80, 80, 96, 96, 96, 96, 96, 112,
                                       112, 112, 112, 112, 64, 64, 64, 64, 64, 80, 80, 80, 80, 80, 96};
    EXPECT_EQ(expected, xs);
    EXPECT_EQ(144, w.pSprite->rec.srcY);
    // m[0][0] carries the sprite's scale when there is no rotation: 0.48 for type 0.
    EXPECT_NEAR(0.48f, w.pSprite->rec.world.matrix.m[0][0], kNear);
    ASSERT_TRUE(Alive(h));
    Frames(1);
    EXPECT_FALSE(Alive(h));
}

// One row per mark type from 1 to 6. Each row gives the process, colour, attributes and first
// picture; the height and scale after ten frames; and the life in frames.
TEST_F(MarkTest, EachTypeHasItsPictureMotionAndLife) {
    const struct {
        int type;
        int x, y;
        std::uint32_t colour, attribute;
        TaskProc process;
        int life;
        float heightAfter10;  // of the sprite, from 1.0
        float scale;
    } cases[] = {
        {1, 64, 144, 0x9BFFFF00, 0x20200C0, &MarkTaskProc, 30, 1.0f, 0.48f},
        {2, 240, 32, 0x640000, 0xC0, &MarkRiseProc, 60, 1.1f, 0.24f},
        {3, 224, 32, 0x640000, 0xC0, &MarkStillProc, 60, 1.0f, 0.32f},
        {4, 208, 32, 0x640000, 0xC0, &MarkStillProc, 60, 1.0f, 0.32f},
        {5, 128, 48, 0x640000, 0xC0, &MarkRiseProc, 60, 1.1f, 0.24f},
        {6, 208, 48, 0x640000, 0xC0, &MarkRiseProc, 60, 1.1f, 0.24f},
    };
    // Each mark is made at y 1. It must be alive after exactly `life` frames and gone after one
    // more. For example, type 2 is checked at frame 10 and again 50 frames later at 60, and is
    // gone on frame 61.
    for (const auto& c : cases) {
        const Handle h = CreateMarkEffect(c.type, 10, 1, 10);
        const MarkWork& w = WorkOf<MarkWork>(h);
        EXPECT_EQ(c.process, ProcessOf(h)) << c.type;
        EXPECT_EQ(c.colour, w.pSprite->rec.colour) << c.type;
        EXPECT_EQ(c.attribute, w.pSprite->rec.attribute) << c.type;
        EXPECT_EQ(c.x, w.pSprite->rec.srcX) << c.type;
        EXPECT_EQ(c.y, w.pSprite->rec.srcY) << c.type;
        Frames(10);
        EXPECT_NEAR(c.heightAfter10, PlaceOf(w.pSprite->rec.world.matrix).y, kNear) << c.type;
        EXPECT_NEAR(c.scale, w.pSprite->rec.world.matrix.m[0][0], kNear) << c.type;
        Frames(c.life - 10);
        EXPECT_TRUE(Alive(h)) << c.type;
        Frames(1);
        EXPECT_FALSE(Alive(h)) << c.type;
    }
}

// The out-of-range types 7, 8, -1 and -100 each end in a stop with the same expression text. The
// free control block count must be unchanged, so nothing is left behind.
TEST_F(MarkTest, ATypeOutOfRangeStopsAndMakesNothing) {
    for (int type : {7, 8, -1, -100}) {
        const int ccbs = PG::GetCcbFreeCount();
        try {
            CreateMarkEffect(type, 0, 0, 0);
            // Reached only when CreateMarkEffect returns without a stop.
            ADD_FAILURE() << type;
        } catch (const StopError& e) {
            EXPECT_EQ("type<MARK_TYP_MAX", e.record().expr) << type;
        }
        EXPECT_EQ(ccbs, PG::GetCcbFreeCount()) << type;
    }
}

// ---- the lock-on marker ----

Vector3 g_targetAt{20.0f, 0.3f, 20.0f};
// A bare target task: it answers the position message with the address of g_targetAt and answers 0
// to every other message.
Param TargetProc(Handle self) {
    const TaskMessage m = PG::GetTaskMessage(self);
    if (m.type == MsgGetPosition.GetId()) return MsgGetPosition.ToParam(&g_targetAt);
    return 0;
}

// Each test gets a fake target task and a lock-on marker made on it, with the render camera set to
// look at the target. TearDown restores the saved camera for the tests that follow.
class MarkerTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        // The camera looks straight at the target's marked point (0.7 above it): the screen's middle.
        savedEye = gRenderCamera.GetEye();
        savedLookAt = gRenderCamera.GetLookAt();
        // The target at (20, 0.3, 20) plus 0.7 gives the point (20, 1, 20), which is the look-at,
        // so the marked point projects to the middle of the screen.
        gRenderCamera.SetViewParams({20.0f, 3.0f, 14.0f}, {20.0f, 1.0f, 20.0f});
        hTarget = PG::CreateTask(&TargetProc, 14, nullptr);
        hMarker = CreateLockOnMarker(hTarget);
    }
    void TearDown() override {
        gRenderCamera.SetViewParams(savedEye, savedLookAt);
        EffectTest::TearDown();
    }
    const LockOnMarkerWork& Marker() { return WorkOf<LockOnMarkerWork>(hMarker); }
    // Each corner's distance from the screen's middle and its angle (from +y towards +x).
    void ExpectCorners(float radius, float angle) {
        // The same half size serves for both x and y.
        const float middle = static_cast<float>(GetRenderTargetSize()) / 2.0f;
        for (int i = 0; i < LOCKON_MARKER_CORNERS; ++i) {
            // The corners sit a quarter turn (π/2) apart, all offset by `angle`.
            const float a = static_cast<float>(i) * std::numbers::pi_v<float> / 2.0f + angle;
            const Sprite2DDrawRec& rec = Marker().pCorner[i]->rec;
            // The 4 is subtracted from each corner's drawn position. The 1.01 tolerance allows for
            // the integer rounding of the sprite's pixel position.
            EXPECT_NEAR(middle + std::sin(a) * radius - 4.0f, static_cast<float>(rec.x), 1.01f) << i;
            EXPECT_NEAR(middle + std::cos(a) * radius - 4.0f, static_cast<float>(rec.y), 1.01f) << i;
        }
    }
    Vector3 savedEye, savedLookAt;
    Handle hTarget, hMarker;
};

// The radii checked are 6, 15 and 16 at frames 4, 10 and 11, a step of 1.5 a frame that stops at
// 16. Frame 11 is also when the open process hands over to the spin process. Each later frame adds
// 0.1 to the angle, and on frame 15 the corners change picture from source x 88 to 72.
TEST_F(MarkerTest, TheCornersReachSixteenPixelsAfterElevenFramesThenTurnATenthOfARadianAFrame) {
    const Sprite2DDrawRec& corner = Marker().pCorner[0]->rec;
    EXPECT_EQ(88, corner.srcX);
    EXPECT_EQ(160, corner.srcY);
    EXPECT_EQ(0xFFu, corner.colour);
    EXPECT_EQ(0x20000C0u, corner.attribute);
    EXPECT_EQ(LOCKON_MARKER_SPRITE_PRIORITY, PriorityOf(Marker().pCorner[3]));
    Frames(4);
    ExpectCorners(6.0f, 0.0f);
    Frames(6);
    EXPECT_FLOAT_EQ(15.0f, Marker().fRadius);
    // At radius 15 the marker is still in the opening process.
    EXPECT_EQ(&LockOnMarkerOpenProc, ProcessOf(hMarker));
    Frames(1);
    EXPECT_FLOAT_EQ(16.0f, Marker().fRadius);
    EXPECT_EQ(&LockOnMarkerSpinProc, ProcessOf(hMarker));
    for (int turn = 1; turn <= 3; ++turn) {
        Frames(1);
        EXPECT_NEAR(0.1f * turn, Marker().fAngle, kNear);
        ExpectCorners(16.0f, 0.1f * turn);
    }
    // 11 frames of opening, plus 3 turns, plus this one makes 15.
    Frames(1);  // the 15th frame: the second corner picture
    EXPECT_EQ(72, corner.srcX);
}

// The target is killed after the marker has finished opening. On the next frame every corner is
// hidden, and 200 frames later the marker is still alive in the lost process. Only the number
// message ends it, and that gives back its corner sprites.
TEST_F(MarkerTest, KillingTheTargetHidesTheCornersAtOnceAndTheMarkerStaysUntil666) {
    Frames(12);
    PG::KillTask(hTarget);
    Frames(1);
    for (const Sprite2D* c : Marker().pCorner) EXPECT_NE(0u, c->rec.attribute & ATR_HIDE);
    Frames(200);
    ASSERT_TRUE(Alive(hMarker));
    EXPECT_EQ(&LockOnMarkerLostProc, ProcessOf(hMarker));
    const int sprites = PG::GetSpriteFreeCount();
    PG::SendTaskMessage(hMarker, TASKMSG_NUMBER, 0, Handle());
    EXPECT_FALSE(Alive(hMarker));
    EXPECT_FALSE(Registered(hMarker));
    // Four sprites come back, one per corner.
    EXPECT_EQ(sprites + 4, PG::GetSpriteFreeCount());
}

// The target is moved so its marked point (y plus 0.7) lands exactly on the eye at (20, 3, 14).
// Every corner must then land at least 1000 pixels away (the sum of |x| and |y|). The saved
// position is put back at the end, since a failed EXPECT does not leave the test.
TEST_F(MarkerTest, ATargetAtTheEyesOwnPlacePutsTheCornersFarOffTheScreen) {
    const Vector3 saved = g_targetAt;
    g_targetAt = Vector3{20.0f, 3.0f - 0.7f, 14.0f};  // its marked point is the eye
    Frames(3);
    for (const Sprite2D* c : Marker().pCorner) EXPECT_GE(std::abs(c->rec.x) + std::abs(c->rec.y), 1000) << c->rec.x;
    g_targetAt = saved;
}

// The same number message, here with 1, also ends the marker three frames in, while it is still
// opening.
TEST_F(MarkerTest, Message666EndsItWhileItIsStillOpening) {
    Frames(3);
    PG::SendTaskMessage(hMarker, TASKMSG_NUMBER, 1, Handle());
    EXPECT_FALSE(Alive(hMarker));
}

}  // namespace
