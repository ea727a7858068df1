// The recording device: textures and surfaces as records with pixels, effects checked against
// their file like the real device's, and every draw kept for the drawers' tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/null/null_backend.h"

namespace {

using Log = std::vector<std::string>;

class NullGraphicsTest : public ::testing::Test {
protected:
    // Every test starts with an 8 by 6 windowed back buffer and an empty log, so expected logs
    // hold only the test's own calls.
    void SetUp() override {
        ASSERT_TRUE(backend.window.Open("t", 8, 6, false));
        backend.log.Clear();
    }
    NullGraphics& device() { return backend.graphics; }
    // Returns the entries so far and clears the log, letting a test check its calls in stages.
    Log TakeLog() {
        Log entries = backend.log.entries();
        backend.log.Clear();
        return entries;
    }
    NullBackend backend;
};

TEST_F(NullGraphicsTest, RenderTargetsAreClearedInsideTheViewportWithTheirAlpha) {
    const TextureId target = device().CreateRenderTargetTexture(4, 2);
    const SurfaceId surface = device().GetTextureSurface(target);
    ASSERT_TRUE(device().SetRenderTarget(surface));
    // Setting a render target resets the viewport to that target's full size, here 4 by 2.
    EXPECT_EQ((Viewport{0, 0, 4, 2, 0.0f, 1.0f}), device().GetViewport());
    device().Clear(CLEAR_TARGET, 0x80112233, 1.0f);
    device().SetViewport(Viewport{1, 1, 2, 1, 0.0f, 1.0f});
    device().Clear(CLEAR_TARGET, 0xff000000, 1.0f);
    std::vector<std::uint32_t> pixels;
    ASSERT_TRUE(device().ReadTexture(target, pixels));
    // Pixels run row by row, 4 to a row. The viewport {1, 1, 2, 1} covers columns 1 and 2 of row
    // 1, which are indices 1*4+1 = 5 and 6. The other pixels keep the first clear, alpha 0x80
    // included, since render-target clears keep their alpha.
    EXPECT_EQ((std::vector<std::uint32_t>{0x80112233, 0x80112233, 0x80112233, 0x80112233, 0x80112233, 0xff000000,
                                          0xff000000, 0x80112233}),
              pixels);
    EXPECT_EQ((Log{"CreateRenderTargetTexture 4x2 -> 1", "SetRenderTarget 3", "Clear 1 80112233 1",
                   "SetViewport 1 1 2 1 0 1", "Clear 1 ff000000 1"}),
              TakeLog());

    // A depth surface and an unknown surface id are both refused as render targets. Switching back
    // to the back buffer restores its 8 by 6 viewport.
    EXPECT_FALSE(device().SetRenderTarget(device().CreateDepthSurface(4, 2)));
    EXPECT_FALSE(device().SetRenderTarget(SurfaceId{99}));
    EXPECT_TRUE(device().SetDepthSurface(SurfaceId::None));
    EXPECT_TRUE(device().SetRenderTarget(device().GetBackBufferSurface()));
    EXPECT_EQ((Viewport{0, 0, 8, 6, 0.0f, 1.0f}), device().GetViewport());
    device().ReleaseTexture(target);
    // Releasing a texture also drops its surface, and its pixels can no longer be read.
    EXPECT_EQ(SurfaceId::None, device().GetTextureSurface(target));
    EXPECT_FALSE(device().ReadTexture(target, pixels));
}

TEST_F(NullGraphicsTest, EffectCallsAreCheckedAgainstTheirFile) {
    GraphicsEffect* effect = device().CreateEffectFromFile(VM_SOURCE_ROOT "content/Quillmesh3.fx");
    ASSERT_NE(nullptr, effect);
    EXPECT_EQ(nullptr, device().CreateEffectFromFile("/no/such/file.fx"));
    TakeLog();
    // tech02 is not in the file, so SetTechnique fails. Refused calls are still logged, with
    // failed at the end.
    EXPECT_FALSE(effect->SetTechnique("tech02"));
    EXPECT_FALSE(effect->BeginPass(0));  // before Begin
    EXPECT_TRUE(effect->SetTechnique("tech01"));
    int passes = 0;
    EXPECT_TRUE(effect->Begin(&passes));
    // Begin writes the technique's pass count through the pointer.
    EXPECT_EQ(18, passes);
    EXPECT_FALSE(effect->BeginPass(2));  // tech01 has no pass 2
    EXPECT_TRUE(effect->BeginPass(13));
    // Setters check the kind the file declares, so SetFloat fails on g_Color while g_Alpha accepts
    // it.
    EXPECT_FALSE(effect->SetFloat("g_Color", 1.0f));  // a vector
    EXPECT_TRUE(effect->SetFloat("g_Alpha", 0.5f));
    const float fog[2] = {2.0f, -0.5f};
    EXPECT_TRUE(effect->SetFloatArray("g_Fog", fog, 2));
    EXPECT_TRUE(effect->SetTexture("g_MeshTexture", TextureId::None));
    EXPECT_TRUE(effect->EndPass());
    EXPECT_TRUE(effect->End());
    // Floats are logged in short form (0.5, and 2 -0.5 for the fog pair). Textures are logged by
    // id, with TextureId::None shown as 0.
    EXPECT_EQ(
        (Log{"Effect SetTechnique tech02 failed", "Effect BeginPass 0 failed", "Effect SetTechnique tech01",
             "Effect Begin", "Effect BeginPass 2 failed", "Effect BeginPass 13", "Effect SetFloat g_Color 1 failed",
             "Effect SetFloat g_Alpha 0.5", "Effect SetFloatArray g_Fog 2 -0.5", "Effect SetTexture g_MeshTexture 0",
             "Effect EndPass", "Effect End"}),
        TakeLog());
}

TEST_F(NullGraphicsTest, EffectCallsByHandleAreCheckedAndLoggedAsByName) {
    GraphicsEffect* effect = device().CreateEffectFromFile(VM_SOURCE_ROOT "content/Quillmesh3.fx");
    ASSERT_NE(nullptr, effect);
    // Handles are looked up once by name. An unknown name or a null pointer gives the None handle
    // instead of a failure.
    const EffectTechniqueHandle tech03 = effect->GetTechnique("tech03");
    const EffectParamHandle alpha = effect->GetParameter("g_Alpha");
    const EffectParamHandle colour = effect->GetParameter("g_Color");
    const EffectParamHandle world = effect->GetParameter("g_mWorld");
    const EffectParamHandle texture = effect->GetParameter("g_MeshTexture");
    EXPECT_EQ(EffectTechniqueHandle::None, effect->GetTechnique("tech02"));
    EXPECT_EQ(EffectParamHandle::None, effect->GetParameter("g_Nothing"));
    EXPECT_EQ(EffectParamHandle::None, effect->GetParameter(nullptr));
    TakeLog();
    const float c[4] = {1, 0.5f, 0, 1};
    // None and an out-of-range handle both fail and are logged as (none); bad parameter handles
    // below are logged the same way.
    EXPECT_FALSE(effect->SetTechnique(EffectTechniqueHandle::None));
    EXPECT_FALSE(effect->SetTechnique(static_cast<EffectTechniqueHandle>(99)));
    EXPECT_TRUE(effect->SetTechnique(tech03));
    EXPECT_TRUE(effect->SetFloat(alpha, 0.25f));
    EXPECT_FALSE(effect->SetFloat(colour, 1.0f));  // a vector
    EXPECT_TRUE(effect->SetVector(colour, c));
    // Four values for the vec4 g_Color are accepted, and two are refused.
    EXPECT_TRUE(effect->SetFloatArray(colour, c, 4));
    EXPECT_FALSE(effect->SetFloatArray(colour, c, 2));
    // Matrices are logged as all 16 values, here those of the identity.
    EXPECT_TRUE(effect->SetMatrix(world, Matrix4::Identity()));
    // A texture cannot be set into the float g_Alpha, while id 7 is accepted for g_MeshTexture.
    EXPECT_FALSE(effect->SetTexture(alpha, TextureId::None));
    EXPECT_TRUE(effect->SetTexture(texture, static_cast<TextureId>(7)));
    EXPECT_FALSE(effect->SetFloat(EffectParamHandle::None, 1.0f));
    EXPECT_FALSE(effect->SetFloat(static_cast<EffectParamHandle>(1000), 1.0f));
    EXPECT_EQ((Log{"Effect SetTechnique (none) failed", "Effect SetTechnique (none) failed",
                   "Effect SetTechnique tech03", "Effect SetFloat g_Alpha 0.25", "Effect SetFloat g_Color 1 failed",
                   "Effect SetVector g_Color 1 0.5 0 1", "Effect SetFloatArray g_Color 1 0.5 0 1",
                   "Effect SetFloatArray g_Color 1 0.5 failed",
                   "Effect SetMatrix g_mWorld 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1",
                   "Effect SetTexture g_Alpha 0 failed", "Effect SetTexture g_MeshTexture 7",
                   "Effect SetFloat (none) 1 failed", "Effect SetFloat (none) 1 failed"}),
              TakeLog());
}

TEST_F(NullGraphicsTest, WithTheLogOffNothingIsRecordedButCallsStillAnswer) {
    GraphicsEffect* effect = device().CreateEffectFromFile(VM_SOURCE_ROOT "content/Quillmesh3.fx");
    ASSERT_NE(nullptr, effect);
    TakeLog();
    // Turning recording off silences both the log and the draw list, but every call still answers
    // as before and clears still reach the pixels.
    backend.log.SetRecording(false);
    const GfxScreenVertex quad[4] = {};
    EXPECT_FALSE(effect->SetTechnique("tech02"));
    EXPECT_TRUE(effect->SetTechnique("tech03"));
    EXPECT_TRUE(effect->Begin(nullptr));
    EXPECT_TRUE(effect->BeginPass(2));
    device().SetVertexFormat(VertexFormat::Screen);
    EXPECT_TRUE(device().DrawPrimitive(PrimitiveType::TriangleFan, 2, quad, sizeof quad[0]));
    const std::uint16_t beyond[3] = {0, 1, 4};
    // With four vertices passed, index 4 lies past them, so the indexed draw is refused.
    EXPECT_FALSE(device().DrawIndexedPrimitive(PrimitiveType::TriangleList, 4, 1, beyond, quad, sizeof quad[0]));
    effect->EndPass();
    effect->End();
    device().Clear(CLEAR_TARGET, 0xff102030, 1.0f);
    backend.log.SetRecording(true);
    EXPECT_TRUE(TakeLog().empty());
    // The fan draw succeeded, but it was not kept either, since recording was off.
    EXPECT_TRUE(device().draws().empty());
    std::vector<std::uint32_t> pixels;
    ASSERT_TRUE(device().ReadBackBuffer(pixels));
    EXPECT_EQ(0xff102030u, pixels[0]);  // the clear itself still happened
}

TEST_F(NullGraphicsTest, EachDrawIsKeptWithItsVerticesTargetPassAndStates) {
    GraphicsEffect* effect = device().CreateEffectFromFile(VM_SOURCE_ROOT "content/Quillmesh3.fx");
    ASSERT_NE(nullptr, effect);
    const GfxMeshVertex vertices[3] = {
        {0, 0, 0, 0, 1, 0, 0xff00ff00, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 1, 0}, {0, 1, 0, 0, 1, 0, 0, 0, 1}};
    const std::uint16_t indices[3] = {0, 2, 1};
    device().SetVertexFormat(VertexFormat::Mesh);
    // Without an active pass a draw is refused. Refused draws are never kept, so only one draw
    // ends up in the list below.
    EXPECT_FALSE(device().DrawIndexedPrimitive(PrimitiveType::TriangleList, 3, 1, indices, vertices, 36));  // no pass
    effect->SetTechnique("tech01");
    effect->Begin(nullptr);
    effect->BeginPass(16);
    // Render states set before the draw are copied into its record; depth testing stays at its
    // default of on.
    device().SetDepthWrite(false);
    device().SetCullMode(CullMode::None);
    EXPECT_TRUE(device().DrawIndexedPrimitive(PrimitiveType::TriangleList, 3, 1, indices, vertices, 36));
    const std::uint16_t beyond[3] = {0, 1, 3};
    // Index 3 lies past the three vertices given, so this draw is refused.
    EXPECT_FALSE(device().DrawIndexedPrimitive(PrimitiveType::TriangleList, 3, 1, beyond, vertices, 36));
    EXPECT_FALSE(device().DrawPrimitive(PrimitiveType::TriangleList, 1, vertices, 28));  // stride below the layout
    effect->EndPass();
    effect->End();
    ASSERT_EQ(1u, device().draws().size());
    const NullDraw& draw = device().draws()[0];
    EXPECT_EQ("tech01", draw.technique);
    EXPECT_EQ(16, draw.pass);
    // The record holds the surface drawn into, here the back buffer, since no render target was
    // set.
    EXPECT_EQ(device().GetBackBufferSurface(), draw.target);
    EXPECT_EQ((std::vector<std::uint16_t>{0, 2, 1}), draw.indices);
    ASSERT_EQ(3u, draw.meshVertices.size());
    EXPECT_EQ(0xff00ff00u, draw.meshVertices[0].colour);
    EXPECT_EQ(1.0f, draw.meshVertices[2].v);
    EXPECT_FALSE(draw.depthWrite);
    EXPECT_EQ(CullMode::None, draw.cull);
    EXPECT_TRUE(draw.depthTest);
}

TEST_F(NullGraphicsTest, FontsMeasureHalfCellsForLatinAndWholeCellsForTheRest) {
    // Text is measured in cells of the font's size, 20 here; a size of 0 gives no font.
    const FontId font = device().CreateFont(20);
    ASSERT_NE(FontId::None, font);
    EXPECT_EQ(FontId::None, device().CreateFont(0));
    TextRect rect{3, 4, 0, 0};
    // With TEXT_CALCRECT the text is measured. ab is two half cells, 20 wide, and ゲーム is three
    // whole cells, 60 wide. The wider line sets right to 3 + 60, and two lines of 20 set bottom to
    // 4 + 40 and the returned height to 40.
    EXPECT_EQ(40, device().DrawText(font, L"ab\nゲーム", &rect, TEXT_CALCRECT, 0));
    EXPECT_EQ(3 + 60, rect.right);
    EXPECT_EQ(4 + 40, rect.bottom);
    device().ReleaseFont(font);
    // A released font draws nothing and returns 0.
    EXPECT_EQ(0, device().DrawText(font, L"ab", &rect, TEXT_NOCLIP, 0xffffffff));
}

}  // namespace
