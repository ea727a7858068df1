// The Direct3D service on the real device: the two targets of gRenderText drawn into through the
// frame render's scope and read back, their shared depth, the back buffer bound again after the
// scope, and the sun pass measuring how bright regions of the scene are.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "d3dservice.h"
#include "platform/sdl/gl_test_support.h"
#include "support/stop_matchers.h"

namespace {

constexpr int kTargetSize = 32;

class GlD3DServiceTest : public SdlDeviceTest {
protected:
    void SetUp() override {
        SdlDeviceTest::SetUp();
        SetDisplaySizes(DEFAULT_WINDOW_SIZE, kTargetSize);
        D3DServiceOnDeviceCreated(device());
        D3DServiceOnDeviceReset(device());
        effect = device().CreateEffectFromFile(EffectFilePath());
        ASSERT_NE(nullptr, effect);
    }
    void TearDown() override {
        D3DServiceOnDeviceLost();
        D3DServiceOnDeviceDestroyed();
        SetDisplaySizes(DEFAULT_WINDOW_SIZE, DEFAULT_RENDERTARGET_SIZE);
        SdlDeviceTest::TearDown();
    }

    // A plain-coloured screen quad (tech03 pass 2) wherever the device draws.
    void Fill(float x0, float y0, float x1, float y1, std::uint32_t colour) {
        ASSERT_TRUE(effect->SetTechnique("tech03"));
        ASSERT_TRUE(effect->SetFloat("g_Alpha", 1.0f));
        DrawScreenQuad(nullptr, x0, y0, x1, y1, *effect, 2, 0, 0, 1, 1, colour, device(), 0);
    }
    GraphicsEffect* effect = nullptr;
};

TEST_F(GlD3DServiceTest, BothTargetsAreDrawnIntoAndReadBackAndTheBackBufferComesBack) {
    gRenderText.Select(0);
    gRenderTargetScope.BeginRenderToTarget(device(), gRenderText);
    device().Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xffff0000, 1.0f);
    Fill(4, 4, 12, 12, 0xff00ff00);
    gRenderTargetScope.EndRenderToTarget(device());
    gRenderText.Select(1);
    gRenderTargetScope.BeginRenderToTarget(device(), gRenderText);
    device().Clear(CLEAR_TARGET, 0xff0000ff, 1.0f);
    gRenderTargetScope.EndRenderToTarget(device());

    device().Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xff808080, 1.0f);  // onto the back buffer again
    std::vector<std::uint32_t> back;
    ASSERT_TRUE(device().ReadBackBuffer(back));
    EXPECT_EQ(0xff808080u, back[0]);
    EXPECT_EQ(0xff808080u, back.back());

    const auto first = Read(gRenderText.GetTexture(0));
    ASSERT_EQ(static_cast<std::size_t>(kTargetSize * kTargetSize), first.size());
    EXPECT_EQ(0xffff0000u, first[0]);
    EXPECT_EQ(0xff00ff00u, first[4 * kTargetSize + 4]);
    EXPECT_EQ(0xff00ff00u, first[11 * kTargetSize + 11]);
    EXPECT_EQ(0xffff0000u, first[12 * kTargetSize + 12]);
    const auto second = Read(gRenderText.GetTexture(1));
    EXPECT_EQ(0xff0000ffu, second[0]);
    EXPECT_EQ(0xff0000ffu, second[kTargetSize * kTargetSize - 1]);
}

// Target 1 is cleared in colour only: the scene's depth, left by target 0, hides what lies behind.
TEST_F(GlD3DServiceTest, TheSecondTargetDrawsAgainstTheScenesDepth) {
    gRenderText.Select(0);
    gRenderTargetScope.BeginRenderToTarget(device(), gRenderText);
    device().Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xff000000, 1.0f);
    DrawMeshQuad(*effect, 0.4f, 0xffffffff);
    gRenderTargetScope.EndRenderToTarget(device());
    gRenderText.Select(1);
    gRenderTargetScope.BeginRenderToTarget(device(), gRenderText);
    device().Clear(CLEAR_TARGET, 0xff000000, 1.0f);
    DrawMeshQuad(*effect, 0.6f, 0xffff0000);  // behind the scene
    EXPECT_EQ(0xff000000u, Read(gRenderText.GetTexture(1))[0]);
    DrawMeshQuad(*effect, 0.3f, 0xff00ff00);  // in front of it
    EXPECT_EQ(0xff00ff00u, Read(gRenderText.GetTexture(1))[0]);
    gRenderTargetScope.EndRenderToTarget(device());
}

TEST_F(GlD3DServiceTest, TheSunPassMeasuresHowBrightEachRegionOfTheSceneIs) {
    // The scene: white on its left half, black on its right.
    gRenderText.Select(0);
    gRenderTargetScope.BeginRenderToTarget(device(), gRenderText);
    device().Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xff000000, 1.0f);
    Fill(0, 0, kTargetSize / 2, kTargetSize, 0xffffffff);
    gRenderTargetScope.EndRenderToTarget(device());

    cTextureMasking.SetIntensityMap(3, 0.0f, 0.0f, 0.5f, 1.0f);    // all white
    cTextureMasking.SetIntensityMap(4, 0.25f, 0.0f, 0.75f, 1.0f);  // half white
    cTextureMasking.SetIntensityMap(5, 0.5f, 0.25f, 1.0f, 0.75f);  // all black
    cTextureMasking.SetIntensityMap(6, 0.0f, 0.0f, 0.125f, 1.0f);
    cTextureMasking.ClearIntensityMap(6);  // disabled: left as it was made
    cTextureMasking.RenderSunPass(device(), *effect, gRenderText.GetTexture(0));
    EXPECT_EQ(device().GetBackBufferSurface(), device().GetRenderTarget());

    const struct {
        int map;
        int level;
    } expected[] = {{3, 255}, {4, 128}, {5, 0}};
    for (const auto& e : expected) {
        const auto pixel = Read(cTextureMasking.getIntensityMap(e.map));
        ASSERT_EQ(1u, pixel.size());
        EXPECT_NEAR(e.level, Red(pixel[0]), 2) << e.map << std::hex << " " << pixel[0];
        EXPECT_NEAR(e.level, Green(pixel[0]), 2) << e.map;
    }
    // The sun map holds the last region drawn: map 5's black.
    const auto sun = Read(cTextureMasking.GetSunMap().GetTexture(0));
    ASSERT_EQ(static_cast<std::size_t>(SUNMAP_TEXELS), sun.size());
    EXPECT_EQ(0xff000000u, sun[0]);
}

TEST_F(GlD3DServiceTest, MisusingTheScopeStopsAndLeavesTheTargetsAsTheyWere) {
    RenderTargetScope scope;
    EXPECT_STOP(scope.EndRenderToTarget(device()), "pOldBackBuffer");
    EXPECT_EQ(device().GetBackBufferSurface(), device().GetRenderTarget());
    gRenderText.Select(1);
    scope.BeginRenderToTarget(device(), gRenderText);
    EXPECT_STOP(scope.BeginRenderToTarget(device(), gRenderText), "NULL==pOldBackBuffer");
    EXPECT_EQ(gRenderText.GetSurface(), device().GetRenderTarget());
    scope.EndRenderToTarget(device());
    EXPECT_EQ(device().GetBackBufferSurface(), device().GetRenderTarget());
    EXPECT_STOP(scope.EndRenderToTarget(device()), "pOldBackBuffer");
    EXPECT_STOP(gRenderText.Select(2), "nSurfNo < (int)aRenderTex.size()");
}

TEST_F(GlD3DServiceTest, IntensityMapSixteenIsIgnoredAndAskingForItStops) {
    cTextureMasking.SetIntensityMap(16, 0.0f, 0.0f, 1.0f, 1.0f);
    cTextureMasking.ClearIntensityMap(16);
    for (int n = 0; n < INTENSITYMAP_MAX; ++n) EXPECT_EQ(0, cTextureMasking.GetMap(n).enabled) << n;
    EXPECT_STOP(cTextureMasking.getIntensityMap(16), "no<INTENSITYMAP_MAX");
    // Nothing enabled: the pass draws nothing, and every map keeps the black it was cleared to.
    cTextureMasking.RenderSunPass(device(), *effect, gRenderText.GetTexture(0));
    EXPECT_EQ(1u, Read(cTextureMasking.getIntensityMap(15)).size());
}

// A sprite that turned depth writes off leaves them on for the next one.
TEST_F(GlD3DServiceTest, TheEndOfAMeshDrawPutsDepthWritesBack) {
    gRenderText.Select(0);
    gRenderTargetScope.BeginRenderToTarget(device(), gRenderText);
    device().Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xff000000, 1.0f);
    ASSERT_TRUE(effect->SetTechnique("tech01"));
    ASSERT_TRUE(effect->SetMatrix("g_mWorldViewProjection", Matrix4::Identity()));
    ASSERT_TRUE(effect->Begin(nullptr));
    ASSERT_TRUE(effect->BeginPass(17));
    device().SetDepthWrite(false);
    device().SetCullMode(CullMode::Clockwise);
    const GfxMeshVertex quad[4] = {{-1, 1, 0.2f, 0, 0, -1, 0xffffffff, 0, 0},
                                   {1, 1, 0.2f, 0, 0, -1, 0xffffffff, 1, 0},
                                   {1, -1, 0.2f, 0, 0, -1, 0xffffffff, 1, 1},
                                   {-1, -1, 0.2f, 0, 0, -1, 0xffffffff, 0, 1}};
    const std::uint16_t clockwise[6] = {0, 1, 2, 0, 2, 3};
    device().SetVertexFormat(VertexFormat::Mesh);
    device().DrawIndexedPrimitive(PrimitiveType::TriangleList, 4, 2, clockwise, quad, sizeof quad[0]);
    EndMeshEffect(*effect, device());
    EXPECT_EQ(0xff000000u, Read(gRenderText.GetTexture(0))[0]);  // culled clockwise
    DrawMeshQuad(*effect, 0.5f, 0xffff0000);
    EXPECT_EQ(0xffff0000u, Read(gRenderText.GetTexture(0))[0]);  // shown again, and its depth written
    DrawMeshQuad(*effect, 0.7f, 0xff00ff00);
    EXPECT_EQ(0xffff0000u, Read(gRenderText.GetTexture(0))[0]);
    gRenderTargetScope.EndRenderToTarget(device());
}

}  // namespace
