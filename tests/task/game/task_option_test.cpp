// Character options bound to owners: the blob shadow under the hero follows his visibility the
// same frame, ends with him and lies flat however the camera looks at it; the glow and the sparkle
// flash on their 8th and 5th frames, the hero made with a glow when global flag 31 is set, the
// planar shadow flat from its first drawn frame, the door gauge's fill width and visibility.
#include "task/game/task_option.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "hit_flash_watch.h"
#include "objpchar/pchar_fixture.h"
#include "objpchar/moves_fixture.h"
#include "render_camera.h"
#include "support/stop_matchers.h"
#include "system/tools/geometry_vector.h"
#include "xgy/motion_matrix.h"
#include "xgy/xservice.h"
#include "task/game/objpchar/pchar_view.h"
#include "task/game/task_effect.h"

namespace {

// An owner that stands at a point.
Vector3 g_ownerAt{10.0f, 2.0f, 10.0f};
Param OwnerProc(Handle self) {
    const TaskMessage m = PG::GetTaskMessage(self);
    if (m.type == MsgGetPosition.GetId()) return MsgGetPosition.ToParam(&g_ownerAt);
    if (m.type == MsgIsVisible.GetId()) return 1;
    return 0;
}

class OptionTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        StartOn(TestGround{}.Floor(0, 0, 50, 50, 1.5f));
    }
};

TEST_F(OptionTest, TheBlobShadowLiesUnderTheHeroHidesWithHimTheSameFrameAndEndsWithHim) {
    PlaceStanding(20, 20);
    ASSERT_EQ(1, Run("@SENDMSG PCHR 777 5"));  // the script's way
    const Handle hShadow = CreateShadowOption(Hero(), PLAYER_SHADOW_SIZE);  // one the test can see
    Frames(1);
    const ShadowOptionWork& shadow = *OptionWorkOf<ShadowOptionWork>(hShadow);
    EXPECT_TRUE(shadow.pSprite->IsLinked());
    const Matrix4& m = shadow.pSprite->rec.world.matrix;
    EXPECT_NEAR(20.0f, m.m[3][0], 1e-4f);
    EXPECT_NEAR(1.5f + SHADOW_OPTION_LIFT, m.m[3][1], 1e-4f);
    EXPECT_NEAR(0.64f, Length3({m.m[0][0], m.m[0][1], m.m[0][2]}), 1e-4f) << "the hero's size";
    EXPECT_NEAR(1.0f, std::fabs(m.m[1][2]) / 0.64f, 1e-4f) << "lying flat";
    EXPECT_EQ(0u, shadow.pSprite->rec.attribute & ATR_HIDE);

    ASSERT_EQ(1, Run("@SENDMSG PCHR 666 0"));
    Frames(1);
    EXPECT_NE(0u, Work().pSpr->rec.attribute & ATR_HIDE);
    EXPECT_NE(0u, shadow.pSprite->rec.attribute & ATR_HIDE);
    ASSERT_EQ(1, Run("@SENDMSG PCHR 666 1"));
    Frames(1);
    EXPECT_EQ(0u, shadow.pSprite->rec.attribute & ATR_HIDE);

    MsgDelete.Send(Hero(), Handle());
    Frames(1);
    EXPECT_FALSE(PG::EnableTaskHandle(hShadow)) << "gone with its owner";
}

TEST_F(OptionTest, WithGlobalFlagThirtyOneTheHeroIsMadeWithAGlowCirclingHim) {
    for (const bool flag : {true, false}) {
        ASSERT_EQ(1, Run(flag ? "@GFLG31 ON" : "@GFLG31 OFF"));
        PlaceStanding(20, 20);
        std::vector<int> flashes;
        HitFlashWatch watch;
        for (int frame = 1; frame <= 24; ++frame) {
            Frames(1);
            if (watch.Made() > 0) flashes.push_back(frame);
        }
        // The glow was made with him: its flashes come on its 8th frames, counted from his own.
        EXPECT_EQ(flag ? 3u : 0u, flashes.size()) << (flag ? "flag set" : "flag clear");
        for (std::size_t i = 1; i < flashes.size(); ++i) EXPECT_EQ(8, flashes[i] - flashes[i - 1]);
        MsgDelete.Send(Hero(), Handle());
        Frames(2);
    }
}

TEST_F(OptionTest, TheBlobShadowLiesFlatOnTheGroundWhereverTheCameraLooksFrom) {
    PlaceStanding(20, 20);
    const Handle hShadow = CreateShadowOption(Hero(), PLAYER_SHADOW_SIZE);
    Frames(1);
    const BillboardDrawRec& rec = OptionWorkOf<ShadowOptionWork>(hShadow)->pSprite->rec;
    // The drawer's placing of the unit quad: turned by the view's axes as the sprite asks, then its
    // own matrix. Seen from the south, the east, above and at a slant, all four corners keep the
    // ground's height and the disc keeps its size.
    const Vector3 eyes[] = {{20.0f, 3.0f, 15.0f}, {15.0f, 3.0f, 20.0f}, {20.5f, 8.0f, 20.0f}, {24.0f, 2.0f, 23.0f}};
    for (const Vector3& eye : eyes) {
        RenderCamera camera;
        camera.SetViewParams(eye, {20.0f, 1.5f, 20.0f});
        const Matrix4 world = rec.axisMask != 0
                                  ? MultiplyMatrix(ExtractMatrixAxes(camera.GetView(), rec.axisMask), rec.world.matrix)
                                  : rec.world.matrix;
        const Vector3 a = TransformCoord({-0.5f, 0.5f, 0.0f}, world), b = TransformCoord({0.5f, 0.5f, 0.0f}, world),
                      c = TransformCoord({0.5f, -0.5f, 0.0f}, world);
        for (const Vector3& corner : {a, b, c})
            EXPECT_NEAR(1.5f + SHADOW_OPTION_LIFT, corner.y, 1e-4f) << "seen from " << eye.x << ", " << eye.z;
        EXPECT_NEAR(PLAYER_SHADOW_SIZE, Length3(b - a), 1e-4f);
        EXPECT_NEAR(PLAYER_SHADOW_SIZE, Length3(c - b), 1e-4f);
    }
}

TEST_F(OptionTest, TheGlowFlashesEveryEighthFrameAndTheSparkleEveryFifth) {
    const Handle hOwner = PG::CreateTask(&OwnerProc, 14, nullptr);
    const struct {
        Handle (*create)(Handle);
        int every;
    } cases[] = {{&CreateGlowOption, GLOW_FLASH_FRAMES}, {&CreateHolderOption, SPARKLE_FLASH_FRAMES}};
    for (const auto& c : cases) {
        const Handle hOption = c.create(hOwner);
        std::vector<int> flashes;
        HitFlashWatch watch;
        for (int frame = 1; frame <= 3 * c.every; ++frame) {
            Frames(1);
            if (watch.Made() > 0) flashes.push_back(frame);
        }
        EXPECT_EQ((std::vector<int>{c.every, 2 * c.every, 3 * c.every}), flashes);
        MsgDelete.Send(hOption, Handle());
        if (PG::EnableTaskHandle(hOption)) PG::KillTask(hOption);
    }
    const Handle hGlow = CreateGlowOption(hOwner);
    PG::KillTask(hOwner);
    Frames(1);
    EXPECT_FALSE(PG::EnableTaskHandle(hGlow)) << "gone with its owner";
}

TEST_F(OptionTest, TheDoorGaugeFillIsSixtyFourTexelsTimesTheFadeAndHidesAtZero) {
    const Handle hOwner = PG::CreateTask(&OwnerProc, 14, nullptr);
    const Handle hGauge = CreateDoorOverlayOption(hOwner);
    const DoorGaugeOptionWork& w = *OptionWorkOf<DoorGaugeOptionWork>(hGauge);
    const struct {
        float value;
        std::uint16_t width;
        bool fillShown;
    } cases[] = {{0.5f, 32, true}, {0.25f, 16, true}, {-0.5f, 16, false}, {1.0f, 64, true}};
    for (const auto& c : cases) {
        const OverlayFadeParam fade{0, c.value};
        MsgSetOverlayFade.Send(hGauge, &fade, Handle());
        EXPECT_EQ(c.width, w.pFill->rec.srcWidth) << c.value;
        EXPECT_EQ(c.fillShown, (w.pFill->rec.attribute & ATR_HIDE) == 0) << c.value;
        EXPECT_EQ(0u, w.pFrame->rec.attribute & ATR_HIDE) << c.value;
    }
    MsgSetVisible.Send(hGauge, 0, Handle());
    EXPECT_NE(0u, w.pFill->rec.attribute & ATR_HIDE);
    EXPECT_NE(0u, w.pFrame->rec.attribute & ATR_HIDE);
    MsgDelete.Send(hGauge, Handle());
    EXPECT_FALSE(PG::EnableTaskHandle(hGauge));
    PG::KillTask(hOwner);
}

TEST_F(OptionTest, TheDoorGaugeKnowsOnlyFadeModeZeroAndStopsOnAnyOther) {
    const Handle hOwner = PG::CreateTask(&OwnerProc, 14, nullptr);
    const Handle hGauge = CreateDoorOverlayOption(hOwner);
    for (int mode : {1, -1, 2}) {
        const OverlayFadeParam fade{mode, 0.5f};
        EXPECT_STOP(MsgSetOverlayFade.Send(hGauge, &fade, Handle()), "0");
    }
    MsgDelete.Send(hGauge, Handle());
    PG::KillTask(hOwner);
}

TEST_F(OptionTest, TheSilhouetteTakesTheNumericCommandWhateverItsValue) {
    const Handle hOwner = PG::CreateTask(&OwnerProc, 14, nullptr);
    const Handle hSilhouette = CreateSilhouetteOption(hOwner);
    ReportCapture reports;
    for (int value : {0, 1, 5, 666})
        EXPECT_EQ(0, PG::SendTaskMessage(hSilhouette, TASKMSG_NUMBER, value, Handle())) << value;
    EXPECT_EQ(0u, reports.Count());
    EXPECT_TRUE(PG::EnableTaskHandle(hSilhouette));
    MsgDelete.Send(hSilhouette, Handle());
    EXPECT_FALSE(PG::EnableTaskHandle(hSilhouette));
    PG::KillTask(hOwner);
}

// The hero with the sample world's model.
class ModelOptionTest : public MovesTest {
protected:
    void SetUp() override {
        MovesTest::SetUp();
        if (HasFatalFailure()) return;
        SetUpOn(TestGround{}, -5.0f);
        PlaceStanding(20, 20);
    }
};

TEST_F(ModelOptionTest, ThePlanarShadowIsFlatFromTheFirstFrameItIsDrawn) {
    // Made by a script line between frames: the frame's drawing may come before the option's own
    // first frame, so its copy of the model is flat when it is made.
    const Handle hShadow = CreatePlanarShadowOption(Hero());
    const PlanarShadowOptionWork& shadow = *OptionWorkOf<PlanarShadowOptionWork>(hShadow);
    ASSERT_TRUE(shadow.pSprite->IsLinked());
    ASSERT_TRUE(MeshFileServicePG::IsValid(shadow.hMesh));
    MeshFile& copy = *MeshFileServicePG::GetData(shadow.hMesh);
    ASSERT_LT(shadow.pSprite->rec.meshIndex, copy.GetNum());
    const MeshItem& item = *copy.Get(shadow.pSprite->rec.meshIndex);
    ASSERT_GT(item.nVerticesNum, 0);
    int raised = 0;
    for (int i = 0; i < item.nVerticesNum; ++i)
        if (item.pVertices[i].position.y != 0.0f) ++raised;
    EXPECT_EQ(0, raised) << "of " << item.nVerticesNum << " vertices";
}

}  // namespace
