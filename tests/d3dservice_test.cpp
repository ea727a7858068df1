// The Direct3D service on the recording device: render-target sets and the scope that saves and
// restores target, depth and viewport, the screen quad, the intensity maps and the sun pass, and
// the device callbacks' part.
#include "d3dservice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "d3dservice_fixture.h"
#include "support/stop_matchers.h"

namespace {

using Log = std::vector<std::string>;

class D3DServiceTest : public NullDeviceTest {};

// Create makes the given number of square colour textures of the given side, plus one depth
// surface they all share; the set starts on texture 0 with a viewport covering the whole side.
TEST_F(D3DServiceTest, ASetIsSquareTexturesSharingOneDepthSurface) {
    RenderTargetSet set;
    set.Create(device(), 64, 2);
    EXPECT_EQ(2, set.GetCount());
    EXPECT_EQ(0, set.GetCurrent());
    EXPECT_EQ((Viewport{0, 0, 64, 64, 0.0f, 1.0f}), set.GetViewport());
    const TextureId first = set.GetTexture(0);
    const TextureId second = set.GetTexture(1);
    ASSERT_NE(TextureId::None, first);
    ASSERT_NE(TextureId::None, second);
    EXPECT_NE(first, second);
    EXPECT_EQ(64, device().GetTextureSize(second).height);
    EXPECT_NE(SurfaceId::None, set.GetDepthSurface());
    EXPECT_EQ(device().GetTextureSurface(first), set.GetSurface());
    // Select changes which texture's surface GetSurface returns, while the depth surface stays the
    // same.
    set.Select(1);
    EXPECT_EQ(device().GetTextureSurface(second), set.GetSurface());
    EXPECT_EQ(3, device().SurfaceCount());  // two colour surfaces and the shared depth

    // Release frees every texture and surface on the device and resets the current index to 0.
    set.Release();
    EXPECT_EQ(0, set.GetCurrent());
    EXPECT_EQ(2, set.GetCount());  // the arrays keep their length
    EXPECT_EQ(TextureId::None, set.GetTexture(1));
    EXPECT_EQ(0, device().TextureCount());
    EXPECT_EQ(0, device().SurfaceCount());
}

// Select stops on an index past the end and leaves the current index alone, while GetTexture with
// the same index only reports and returns None.
TEST_F(D3DServiceTest, SelectingBeyondTheSetStops) {
    RenderTargetSet set;
    set.Create(device(), 8, 2);
    EXPECT_STOP(set.Select(2), "nSurfNo < (int)aRenderTex.size()");
    EXPECT_EQ(0, set.GetCurrent());
    ReportCapture capture;
    EXPECT_EQ(TextureId::None, set.GetTexture(2));  // reported, no texture
    EXPECT_EQ(1u, capture.Count());
    set.Release();
}

// With the window closed the null device refuses every creation. Create traces each failed call's
// expression and source location to stderr and carries on, so the set keeps its length but holds
// no surface.
TEST_F(D3DServiceTest, CreationFailuresAreTracedAndCreationGoesOn) {
    backend.window.Close();  // no device: every creation fails
    RenderTargetSet set;
    ::testing::internal::CaptureStderr();
    set.Create(device(), 16, 2);
    const std::string trace = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, trace.find("pd3dDevice->CreateTexture( dwSize, dwSize,1, D3DUSAGE_RENDERTARGET"));
    EXPECT_NE(std::string::npos, trace.find("pd3dDevice->CreateDepthStencilSurface( dwSize, dwSize, D3DFMT_D24S8"));
    EXPECT_NE(std::string::npos, trace.find("d3dservice.cpp("));
    EXPECT_EQ(2, set.GetCount());
    EXPECT_EQ(SurfaceId::None, set.GetSurface());
}

// On Begin the scope saves the bound target, depth surface and viewport, then binds the set's
// current surface, its shared depth and its full viewport; End puts the saved three back.
TEST_F(D3DServiceTest, TheScopeDrawsIntoTheSetAndPutsTargetDepthAndViewportBack) {
    RenderTargetSet set;
    set.Create(device(), 32, 2);
    set.Select(1);
    // This viewport differs from the set's, so the restore on End can be told apart.
    const Viewport own{1, 2, 30, 20, 0.0f, 1.0f};
    device().SetViewport(own);
    RenderTargetScope scope;
    scope.BeginRenderToTarget(device(), set);
    EXPECT_TRUE(scope.IsOpen());
    EXPECT_EQ(set.GetSurface(), device().GetRenderTarget());
    EXPECT_EQ(set.GetDepthSurface(), device().GetDepthSurface());
    EXPECT_EQ(set.GetViewport(), device().GetViewport());
    scope.EndRenderToTarget(device());
    EXPECT_FALSE(scope.IsOpen());
    EXPECT_EQ(device().GetBackBufferSurface(), device().GetRenderTarget());
    EXPECT_EQ(device().GetBackBufferDepthSurface(), device().GetDepthSurface());
    EXPECT_EQ(own, device().GetViewport());
    set.Release();
}

// Begin and End must alternate: ending an unopened scope, beginning an open one or ending twice
// each stops, naming the saved pointer it checks.
TEST_F(D3DServiceTest, MisusingTheScopeStops) {
    RenderTargetSet set;
    set.Create(device(), 8, 1);
    RenderTargetScope scope;
    EXPECT_STOP(scope.EndRenderToTarget(device()), "pOldBackBuffer");
    scope.BeginRenderToTarget(device(), set);
    EXPECT_STOP(scope.BeginRenderToTarget(device(), set), "NULL==pOldBackBuffer");
    scope.EndRenderToTarget(device());
    EXPECT_STOP(scope.EndRenderToTarget(device()), "pOldBackBuffer");

    // A scope begun where no depth surface was bound has nothing to put back.
    device().SetDepthSurface(SurfaceId::None);
    scope.BeginRenderToTarget(device(), set);
    // The saved target is present here, so the stop names the saved depth instead.
    EXPECT_STOP(scope.EndRenderToTarget(device()), "pOldZBuffer");
    set.Release();
}

// Given a set, DrawScreenQuad opens a scope on it, clears it, draws one fan of two triangles with
// the chosen pass and closes the scope again, in the order the log below shows.
TEST_F(D3DServiceTest, AScreenQuadIntoASetIsClearedDrawnAndScoped) {
    GraphicsEffect* effect = LoadEffect();
    ASSERT_NE(nullptr, effect);
    ASSERT_TRUE(effect->SetTechnique("tech03"));
    RenderTargetSet set;
    set.Create(device(), 16, 1);
    device().ClearDraws();
    TakeLog();
    // The arguments are corners (2, 3) and (10, 7), pass 9, texture rectangle (0.25, 0.5) to
    // (0.75, 1.0), and the vertex colour.
    DrawScreenQuad(&set, 2.0f, 3.0f, 10.0f, 7.0f, *effect, 9, 0.25f, 0.5f, 0.75f, 1.0f, 0x80ff0000, device(), 1);
    const std::string target = std::to_string(static_cast<unsigned>(set.GetSurface()));
    const std::string depth = std::to_string(static_cast<unsigned>(set.GetDepthSurface()));
    // The log ends with the target, depth surface and 64 × 48 viewport that were bound before the
    // call.
    EXPECT_EQ(
        (Log{"SetRenderTarget " + target, "SetDepthSurface " + depth, "SetViewport 0 0 16 16 0 1", "Clear 3 ff000000 1",
             "SetVertexFormat screen", "Effect Begin", "Effect BeginPass 9", "DrawPrimitive trianglefan 2",
             "Effect EndPass", "Effect End", "SetRenderTarget 1", "SetDepthSurface 2", "SetViewport 0 0 64 48 0 1"}),
        TakeLog());
    ASSERT_EQ(1u, device().draws().size());
    const NullDraw& draw = device().draws()[0];
    EXPECT_EQ("tech03", draw.technique);
    EXPECT_EQ(set.GetSurface(), draw.target);
    ASSERT_EQ(4u, draw.screenVertices.size());
    // Fan order runs top-left, top-right, bottom-right, bottom-left, pairing x0 and x1 with u0 and
    // u1, and y0 and y1 with v0 and v1.
    const float expected[4][4] = {{2, 3, 0.25f, 0.5f}, {10, 3, 0.75f, 0.5f}, {10, 7, 0.75f, 1.0f}, {2, 7, 0.25f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        const GfxScreenVertex& v = draw.screenVertices[static_cast<std::size_t>(i)];
        EXPECT_EQ(expected[i][0], v.x);
        EXPECT_EQ(expected[i][1], v.y);
        EXPECT_EQ(expected[i][2], v.u);
        EXPECT_EQ(expected[i][3], v.v);
        EXPECT_EQ(0.0f, v.z);
        EXPECT_EQ(1.0f, v.rhw);
        EXPECT_EQ(0x80ff0000u, v.colour);
    }
    std::vector<std::uint32_t> pixels;
    ASSERT_TRUE(device().ReadTexture(set.GetTexture(0), pixels));
    // Texel 0 holds the opaque black written by the quad's clear.
    EXPECT_EQ(0xff000000u, pixels[0]);  // cleared
    set.Release();
}

// Without a set there is no scope and no clear; only the vertex format and the effect's begin,
// pass, draw and end reach the device.
TEST_F(D3DServiceTest, AScreenQuadWithoutASetDrawsWhereverTheDeviceDraws) {
    GraphicsEffect* effect = LoadEffect();
    ASSERT_NE(nullptr, effect);
    effect->SetTechnique("tech03");
    TakeLog();
    DrawScreenQuad(nullptr, 0.0f, 0.0f, 4.0f, 4.0f, *effect, 2, 0, 0, 1, 1, 0xffffffff, device(), 1);
    EXPECT_EQ((Log{"SetVertexFormat screen", "Effect Begin", "Effect BeginPass 2", "DrawPrimitive trianglefan 2",
                   "Effect EndPass", "Effect End"}),
              TakeLog());
}

// Indices 16 and -1 lie outside 0 to INTENSITYMAP_MAX - 1. Setting or clearing them does nothing,
// while the getter stops on 16.
TEST_F(D3DServiceTest, IntensityMapsBeyondFifteenAreIgnoredAndAskingForOneStops) {
    TextureMaskingMaps maps;
    maps.Create(device());
    maps.SetIntensityMap(16, 0.1f, 0.2f, 0.3f, 0.4f);
    maps.ClearIntensityMap(16);
    maps.SetIntensityMap(-1, 0.1f, 0.2f, 0.3f, 0.4f);
    for (int n = 0; n < INTENSITYMAP_MAX; ++n) EXPECT_EQ(0, maps.GetMap(n).enabled) << n;
    EXPECT_STOP(maps.getIntensityMap(16), "no<INTENSITYMAP_MAX");
    // Each intensity map is a texture one texel wide, and the sun map is a set whose first texture
    // is SUNMAP_SIZE wide.
    EXPECT_NE(TextureId::None, maps.getIntensityMap(15));
    EXPECT_EQ(1, device().GetTextureSize(maps.getIntensityMap(15)).width);
    EXPECT_EQ(SUNMAP_SIZE, device().GetTextureSize(maps.GetSunMap().GetTexture(0)).width);

    // The arguments are left, top, right and bottom, so the third one lands in right.
    maps.SetIntensityMap(3, 0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(1, maps.GetMap(3).enabled);
    EXPECT_EQ(0.3f, maps.GetMap(3).right);
    maps.ClearIntensityMap(3);
    EXPECT_EQ(0, maps.GetMap(3).enabled);
    EXPECT_EQ(0.3f, maps.GetMap(3).right);  // the rectangle stays

    // A device reset makes every map again, disabled over the whole scene.
    maps.SetIntensityMap(7, 0.5f, 0.5f, 0.6f, 0.6f);
    maps.Release();
    maps.Create(device());
    EXPECT_EQ(0, maps.GetMap(7).enabled);
    EXPECT_EQ(0.0f, maps.GetMap(7).left);
    EXPECT_EQ(1.0f, maps.GetMap(7).bottom);
    maps.Release();
}

// RenderSunPass first sets technique tech03 and, with no map enabled, returns straight after, so
// the scene id passed here is never bound.
TEST_F(D3DServiceTest, WithNoMapEnabledTheSunPassOnlySetsTheTechnique) {
    GraphicsEffect* effect = LoadEffect();
    ASSERT_NE(nullptr, effect);
    TextureMaskingMaps maps;
    maps.Create(device());
    TakeLog();
    maps.RenderSunPass(device(), *effect, TextureId{5});
    EXPECT_EQ((Log{"Effect SetTechnique tech03"}), TakeLog());
    maps.Release();
}

// For the one enabled map, the pass binds the scene and draws a reduce quad of the map's rectangle
// into the sun map. It then binds the sun map once and draws one point per sun-map texel into that
// map's intensity texture.
TEST_F(D3DServiceTest, TheSunPassShrinksTheRegionThenGathersEveryTexelIntoTheMap) {
    GraphicsEffect* effect = LoadEffect();
    ASSERT_NE(nullptr, effect);
    TextureMaskingMaps maps;
    maps.Create(device());
    const TextureId scene = device().CreateRenderTargetTexture(64, 64);
    maps.SetIntensityMap(10, 0.25f, 0.5f, 0.75f, 1.0f);
    device().ClearDraws();
    TakeLog();
    maps.RenderSunPass(device(), *effect, scene);
    const Log log = TakeLog();
    const std::string sunMap = std::to_string(static_cast<unsigned>(maps.GetSunMap().GetTexture(0)));
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ("Effect SetTechnique tech03", log[0]);
    EXPECT_EQ("Effect SetTexture g_MeshTexture " + std::to_string(static_cast<unsigned>(scene)), log[1]);
    int sunMapSet = 0;
    for (const std::string& entry : log) sunMapSet += entry == "Effect SetTexture g_MeshTexture " + sunMap ? 1 : 0;
    EXPECT_EQ(1, sunMapSet);

    const auto& draws = device().draws();
    ASSERT_EQ(1u + SUNMAP_TEXELS, draws.size());
    const NullDraw& reduce = draws[0];
    EXPECT_EQ(SUNPASS_REDUCE, reduce.pass);
    EXPECT_EQ(device().GetTextureSurface(maps.GetSunMap().GetTexture(0)), reduce.target);
    // The reduce quad spans 16 × 16 pixels of the sun map and samples the scene over the map's
    // rectangle, from (0.25, 0.5) to (0.75, 1.0).
    EXPECT_EQ(16.0f, reduce.screenVertices[2].x);
    EXPECT_EQ(16.0f, reduce.screenVertices[2].y);
    EXPECT_EQ(0.25f, reduce.screenVertices[0].u);
    EXPECT_EQ(0.5f, reduce.screenVertices[0].v);
    EXPECT_EQ(0.75f, reduce.screenVertices[2].u);
    EXPECT_EQ(1.0f, reduce.screenVertices[2].v);
    for (int k = 0; k < SUNMAP_TEXELS; ++k) {
        const NullDraw& point = draws[static_cast<std::size_t>(1 + k)];
        ASSERT_EQ(PrimitiveType::PointList, point.type);
        EXPECT_EQ(SUNPASS_ACCUMULATE, point.pass);
        EXPECT_EQ(device().GetTextureSurface(maps.getIntensityMap(10)), point.target);
        EXPECT_EQ(0.0f, point.screenVertices[0].x);
        // Point k samples sun-map texel (k % 16, k / 16) at its corner. For k = 17 it reads u = v
        // = 1/16, and every point lands on x 0 of the one-texel-wide map.
        EXPECT_EQ(static_cast<float>(k % 16) / 16.0f, point.screenVertices[0].u);
        EXPECT_EQ(static_cast<float>(k / 16) / 16.0f, point.screenVertices[0].v);
    }
    EXPECT_EQ(device().GetBackBufferSurface(), device().GetRenderTarget());
    maps.Release();
}

// Creation makes the two fonts. Reset makes the render-text set at the render-target size, one
// sun-map texture and one texture per intensity map. Loss frees every texture and surface but
// keeps the fonts, and destruction frees the fonts.
TEST_F(D3DServiceTest, TheDeviceCallbacksMakeAndReleaseEveryObject) {
    SetDisplaySizes(256, 128);
    D3DServiceOnDeviceCreated(device());
    EXPECT_EQ(2, device().FontCount());
    EXPECT_EQ(DEFAULT_FONT_A_HEIGHT, gFontA.GetHeight());
    EXPECT_EQ(DEFAULT_FONT_B_HEIGHT, gFontB.GetHeight());
    D3DServiceOnDeviceReset(device());
    EXPECT_EQ(128, device().GetTextureSize(gRenderText.GetTexture(1)).width);
    EXPECT_EQ(RENDERTEXT_COUNT + 1 + INTENSITYMAP_MAX, device().TextureCount());
    D3DServiceOnDeviceLost();
    EXPECT_EQ(0, device().TextureCount());
    EXPECT_EQ(0, device().SurfaceCount());
    EXPECT_EQ(2, device().FontCount());  // fonts live from creation to destruction
    D3DServiceOnDeviceReset(device());
    D3DServiceOnDeviceLost();
    D3DServiceOnDeviceDestroyed();
    EXPECT_EQ(0, device().FontCount());
    EXPECT_FALSE(gFontA.IsCreated());
}

// EndMeshEffect ends the pass and the effect, then turns depth test and depth write on and sets
// counter-clockwise culling and solid fill, whatever they were before.
TEST_F(D3DServiceTest, TheEndOfAMeshDrawPutsTheStatesBackWhateverTheSpriteChanged) {
    GraphicsEffect* effect = LoadEffect();
    ASSERT_NE(nullptr, effect);
    effect->SetTechnique("tech01");
    effect->Begin(nullptr);
    effect->BeginPass(0);
    device().SetDepthWrite(false);
    device().SetCullMode(CullMode::None);
    device().SetFillMode(FillMode::Wireframe);
    TakeLog();
    EndMeshEffect(*effect, device());
    EXPECT_EQ((Log{"Effect EndPass", "Effect End", "SetDepthTest 1", "SetDepthWrite 1", "SetCullMode ccw",
                   "SetFillMode solid"}),
              TakeLog());
    ::testing::internal::CaptureStderr();
    EndMeshEffect(*effect, device());  // nothing begun: traced, and the states put back all the same
    const std::string trace = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, trace.find("g_pEffect->EndPass()"));
    EXPECT_NE(std::string::npos, trace.find("g_pEffect->End()"));
    // The log was emptied before this call, so one entry shows the second call restored the fill
    // mode once more.
    EXPECT_EQ(1, backend.log.Count("SetFillMode solid"));
}

// GetD3DDevice gives the installed backend's graphics only while its window is open, and null once
// no platform is installed.
TEST_F(D3DServiceTest, TheDeviceIsThereOnlyWhileTheWindowIsOpen) {
    EXPECT_EQ(&device(), GetD3DDevice());
    backend.window.Close();
    EXPECT_EQ(nullptr, GetD3DDevice());
    InstallPlatform(nullptr);
    EXPECT_EQ(nullptr, GetD3DDevice());
}

}  // namespace
