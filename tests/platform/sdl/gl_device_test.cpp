// The OpenGL device against the layer's conventions: render targets drawn into and read back top
// row first, viewports from the top on textures and on the back buffer, screen quads that cover
// exactly their pixels, points on the pixel of their corner, Direct3D's winding under the flip of
// texture targets, and clip depth 0..1.
#include "platform/sdl/gl_device.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/gl_test_support.h"
#include "system/file/test_folder.h"

namespace {

constexpr std::uint32_t kBlack = 0xff000000;
constexpr std::uint32_t kRed = 0xffff0000;
constexpr std::uint32_t kGreen = 0xff00ff00;
constexpr std::uint32_t kBlue = 0xff0000ff;

class GlDeviceTest : public SdlDeviceTest {
protected:
    void SetUp() override {
        SdlDeviceTest::SetUp();
        effect = device().CreateEffectFromFile(EffectFilePath());
        ASSERT_NE(nullptr, effect);
        target = device().CreateRenderTargetTexture(16, 12);
        depth = device().CreateDepthSurface(16, 12);
        ASSERT_NE(TextureId::None, target);
        ASSERT_NE(SurfaceId::None, depth);
    }

    void DrawIntoTarget() {
        ASSERT_TRUE(device().SetRenderTarget(device().GetTextureSurface(target)));
        ASSERT_TRUE(device().SetDepthSurface(depth));
    }
    void DrawIntoBackBuffer() {
        ASSERT_TRUE(device().SetRenderTarget(device().GetBackBufferSurface()));
        ASSERT_TRUE(device().SetDepthSurface(device().GetBackBufferDepthSurface()));
    }
    std::vector<std::uint32_t> ReadBack() {
        std::vector<std::uint32_t> pixels;
        EXPECT_TRUE(device().ReadBackBuffer(pixels));
        return pixels;
    }

    // Screen primitives in one colour through tech03 pass 2 (the plain colour, alpha 1).
    void DrawScreen(PrimitiveType type, int count, const std::vector<GfxScreenVertex>& vertices) {
        ASSERT_TRUE(effect->SetTechnique("tech03"));
        ASSERT_TRUE(effect->SetFloat("g_Alpha", 1.0f));
        int passes = 0;
        ASSERT_TRUE(effect->Begin(&passes));
        ASSERT_TRUE(effect->BeginPass(2));
        device().SetVertexFormat(VertexFormat::Screen);
        EXPECT_TRUE(device().DrawPrimitive(type, count, vertices.data(), sizeof(GfxScreenVertex)));
        effect->EndPass();
        effect->End();
    }
    static std::vector<GfxScreenVertex> Quad(float x0, float y0, float x1, float y1, std::uint32_t colour) {
        return {{x0, y0, 0.0f, 1.0f, colour, 0, 0},
                {x1, y0, 0.0f, 1.0f, colour, 1, 0},
                {x1, y1, 0.0f, 1.0f, colour, 1, 1},
                {x0, y1, 0.0f, 1.0f, colour, 0, 1}};
    }

    GraphicsEffect* effect = nullptr;
    TextureId target = TextureId::None;
    SurfaceId depth = SurfaceId::None;
};

TEST_F(GlDeviceTest, ARenderTargetIsClearedAndReadBackWithItsTopRowFirst) {
    DrawIntoTarget();
    device().Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0x80ff0000, 1.0f);
    device().SetViewport(Viewport{4, 0, 8, 3, 0.0f, 1.0f});
    device().Clear(CLEAR_TARGET, kBlue, 1.0f);
    const auto pixels = Read(target);
    ASSERT_EQ(16u * 12u, pixels.size());
    EXPECT_EQ(0x80ff0000u, pixels[0]);  // alpha kept in a texture
    EXPECT_EQ(kBlue, pixels[0 * 16 + 4]);
    EXPECT_EQ(kBlue, pixels[2 * 16 + 11]);
    EXPECT_EQ(0x80ff0000u, pixels[2 * 16 + 12]);
    EXPECT_EQ(0x80ff0000u, pixels[3 * 16 + 4]);
    EXPECT_EQ(0x80ff0000u, pixels[11 * 16 + 15]);
}

TEST_F(GlDeviceTest, ViewportsCountRowsFromTheTopOnTheBackBufferToo) {
    DrawIntoBackBuffer();
    device().Clear(CLEAR_TARGET | CLEAR_ZBUFFER, kBlack, 1.0f);
    device().SetViewport(Viewport{0, 0, kWindowWidth, 4, 0.0f, 1.0f});
    device().Clear(CLEAR_TARGET, kRed, 1.0f);
    const auto pixels = ReadBack();
    EXPECT_EQ(kRed, pixels[3 * kWindowWidth + 63]);
    EXPECT_EQ(kBlack, pixels[4 * kWindowWidth]);
}

TEST_F(GlDeviceTest, SettingATargetResetsTheViewportToAllOfIt) {
    DrawIntoTarget();
    EXPECT_EQ((Viewport{0, 0, 16, 12, 0.0f, 1.0f}), device().GetViewport());
    DrawIntoBackBuffer();
    EXPECT_EQ((Viewport{0, 0, kWindowWidth, kWindowHeight, 0.0f, 1.0f}), device().GetViewport());
    EXPECT_FALSE(device().SetRenderTarget(SurfaceId::None));
    EXPECT_FALSE(device().SetRenderTarget(depth));  // a depth surface is no colour target
    EXPECT_EQ(device().GetBackBufferSurface(), device().GetRenderTarget());
}

TEST_F(GlDeviceTest, AScreenQuadCoversExactlyItsPixelsOnBothKindsOfTarget) {
    for (bool backBuffer : {false, true}) {
        SCOPED_TRACE(backBuffer ? "back buffer" : "texture");
        if (backBuffer)
            DrawIntoBackBuffer();
        else
            DrawIntoTarget();
        device().Clear(CLEAR_TARGET | CLEAR_ZBUFFER, kBlack, 1.0f);
        DrawScreen(PrimitiveType::TriangleFan, 2, Quad(2, 3, 10, 7, kGreen));
        const auto pixels = backBuffer ? ReadBack() : Read(target);
        const int width = backBuffer ? kWindowWidth : 16;
        const int height = backBuffer ? kWindowHeight : 12;
        int wrong = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const bool inside = x >= 2 && x < 10 && y >= 3 && y < 7;
                const std::uint32_t expected = inside ? kGreen : kBlack;
                if ((pixels[static_cast<std::size_t>(y * width + x)] | 0xff000000u) != expected) ++wrong;
            }
        EXPECT_EQ(0, wrong);
    }
}

// Every pixel of a surface its own colour and alpha, so that a copy that slipped a row or a
// column, turned the picture over or filtered neighbours together would show.
void FillWithPattern(GraphicsDevice& device, int width, int height) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            device.SetViewport(Viewport{x, y, 1, 1, 0.0f, 1.0f});
            const std::uint32_t colour = static_cast<std::uint32_t>((x * 29 + y * 7) & 0xff) << 24 |
                                         static_cast<std::uint32_t>((x * 37 + y * 11) & 0xff) << 16 |
                                         static_cast<std::uint32_t>((x * 5 + y * 53) & 0xff) << 8 |
                                         static_cast<std::uint32_t>((x * y * 13 + 7) & 0xff);
            device.Clear(CLEAR_TARGET, colour, 1.0f);
        }
    device.SetViewport(Viewport{0, 0, width, height, 0.0f, 1.0f});
}

// The copy of a whole surface shows, on a render target and on the back buffer, exactly what the
// plain picture (tech03 pass 9, untinted, opaque) of it draws over the whole target: every texel
// on its pixel, alpha 1.
TEST_F(GlDeviceTest, ACopyOfASurfaceShowsWhatItsPlainPictureDraws) {
    for (bool backBuffer : {false, true}) {
        SCOPED_TRACE(backBuffer ? "onto the back buffer" : "onto a render target");
        const int width = backBuffer ? kWindowWidth : 16;
        const int height = backBuffer ? kWindowHeight : 12;
        const TextureId source = device().CreateRenderTargetTexture(width, height);
        ASSERT_NE(TextureId::None, source);
        ASSERT_TRUE(device().SetRenderTarget(device().GetTextureSurface(source)));
        ASSERT_TRUE(device().SetDepthSurface(SurfaceId::None));
        FillWithPattern(device(), width, height);

        std::vector<std::uint32_t> drawn;
        std::vector<std::uint32_t> copied;
        for (bool copy : {false, true}) {
            if (backBuffer)
                DrawIntoBackBuffer();
            else
                DrawIntoTarget();
            device().Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0x20406080, 1.0f);
            if (copy) {
                ASSERT_TRUE(device().CopySurfaceOpaque(device().GetTextureSurface(source)));
            } else {
                ASSERT_TRUE(effect->SetTechnique("tech03"));
                ASSERT_TRUE(effect->SetFloat("g_Alpha", 1.0f));
                ASSERT_TRUE(effect->SetTexture("g_MeshTexture", source));
                int passes = 0;
                ASSERT_TRUE(effect->Begin(&passes));
                ASSERT_TRUE(effect->BeginPass(9));
                device().SetVertexFormat(VertexFormat::Screen);
                const auto quad = Quad(0, 0, static_cast<float>(width), static_cast<float>(height), 0x00ffffff);
                EXPECT_TRUE(device().DrawPrimitive(PrimitiveType::TriangleFan, 2, quad.data(), sizeof(GfxScreenVertex)));
                effect->EndPass();
                effect->End();
            }
            (copy ? copied : drawn) = backBuffer ? ReadBack() : Read(target);
        }
        ASSERT_EQ(drawn.size(), copied.size());
        int wrong = 0;
        for (std::size_t i = 0; i < drawn.size(); ++i)
            if (drawn[i] != copied[i] && wrong++ == 0)
                ADD_FAILURE() << "first difference at pixel " << i << ": drawn " << std::hex << drawn[i] << ", copied "
                              << copied[i];
        EXPECT_EQ(0, wrong);
        if (!backBuffer) {
            EXPECT_EQ(0xffu, copied[5] >> 24) << "opaque";
        }
        device().ReleaseTexture(source);
    }
}

// The copy is the same whatever the engine left set for its draws: a depth test that every pixel
// fails, culling of either winding, wireframe.
TEST_F(GlDeviceTest, ACopyIgnoresTheRenderStatesSetForDraws) {
    const TextureId source = device().CreateRenderTargetTexture(16, 12);
    ASSERT_NE(TextureId::None, source);
    ASSERT_TRUE(device().SetRenderTarget(device().GetTextureSurface(source)));
    ASSERT_TRUE(device().SetDepthSurface(SurfaceId::None));
    FillWithPattern(device(), 16, 12);
    const std::vector<std::uint32_t> pattern = Read(source);
    for (CullMode cull : {CullMode::Clockwise, CullMode::CounterClockwise}) {
        DrawIntoTarget();
        device().Clear(CLEAR_TARGET | CLEAR_ZBUFFER, kBlue, 0.0f);
        device().SetDepthTest(true);
        device().SetDepthWrite(true);
        device().SetCullMode(cull);
        device().SetFillMode(FillMode::Wireframe);
        DrawScreen(PrimitiveType::PointList, 1, {{5, 2, 0, 1, kRed, 0, 0}});  // the states reach OpenGL
        ASSERT_TRUE(device().CopySurfaceOpaque(device().GetTextureSurface(source)));
        const std::vector<std::uint32_t> copied = Read(target);
        ASSERT_EQ(pattern.size(), copied.size());
        for (std::size_t i = 0; i < copied.size(); ++i)
            ASSERT_EQ(pattern[i] | 0xff000000u, copied[i]) << "pixel " << i;
    }
    device().SetFillMode(FillMode::Solid);
    device().ReleaseTexture(source);
}

// Copies the device cannot make exactly are refused and change nothing: another size, a viewport
// over part of the target, the target itself, no surface or a depth surface.
TEST_F(GlDeviceTest, ACopyThatCannotBeExactIsRefusedAndDrawsNothing) {
    const TextureId smaller = device().CreateRenderTargetTexture(8, 12);
    const TextureId same = device().CreateRenderTargetTexture(16, 12);
    ASSERT_NE(TextureId::None, smaller);
    ASSERT_NE(TextureId::None, same);
    for (TextureId t : {smaller, same}) {
        ASSERT_TRUE(device().SetRenderTarget(device().GetTextureSurface(t)));
        device().Clear(CLEAR_TARGET, kRed, 1.0f);
    }
    DrawIntoTarget();
    device().Clear(CLEAR_TARGET | CLEAR_ZBUFFER, kBlue, 1.0f);
    EXPECT_FALSE(device().CopySurfaceOpaque(device().GetTextureSurface(smaller)));
    EXPECT_FALSE(device().CopySurfaceOpaque(device().GetTextureSurface(target)));
    EXPECT_FALSE(device().CopySurfaceOpaque(SurfaceId::None));
    EXPECT_FALSE(device().CopySurfaceOpaque(depth));
    device().SetViewport(Viewport{0, 0, 16, 11, 0.0f, 1.0f});
    EXPECT_FALSE(device().CopySurfaceOpaque(device().GetTextureSurface(same)));
    for (std::uint32_t pixel : Read(target)) ASSERT_EQ(kBlue, pixel);
    device().SetViewport(Viewport{0, 0, 16, 12, 0.0f, 1.0f});
    EXPECT_TRUE(device().CopySurfaceOpaque(device().GetTextureSurface(same)));
    for (std::uint32_t pixel : Read(target)) ASSERT_EQ(kRed, pixel);
}

TEST_F(GlDeviceTest, APointLightsThePixelWhoseCornerItIs) {
    DrawIntoTarget();
    device().Clear(CLEAR_TARGET | CLEAR_ZBUFFER, kBlack, 1.0f);
    DrawScreen(PrimitiveType::PointList, 1, {{5, 2, 0, 1, kRed, 0, 0}});
    const auto pixels = Read(target);
    int lit = 0;
    for (std::uint32_t p : pixels) lit += (p | 0xff000000u) == kRed ? 1 : 0;
    EXPECT_EQ(1, lit);
    EXPECT_EQ(kRed, pixels[2 * 16 + 5] | 0xff000000u);
}

// Direct3D's default culls triangles that appear counter-clockwise on screen; the y flip of
// texture targets must not turn that round.
TEST_F(GlDeviceTest, CullModesHideTheSameOnScreenWindingOnEveryTarget) {
    // Top-left, top-right, bottom-left: clockwise as the screen shows it.
    const std::vector<GfxScreenVertex> clockwise = {
        {0, 0, 0, 1, kGreen, 0, 0}, {8, 0, 0, 1, kGreen, 0, 0}, {0, 8, 0, 1, kGreen, 0, 0}};
    const std::vector<GfxScreenVertex> counter = {clockwise[0], clockwise[2], clockwise[1]};
    struct Case {
        CullMode mode;
        bool clockwiseShown;
        bool counterShown;
    };
    for (const Case c : {Case{CullMode::CounterClockwise, true, false}, Case{CullMode::Clockwise, false, true},
                         Case{CullMode::None, true, true}}) {
        for (bool backBuffer : {false, true}) {
            SCOPED_TRACE(std::string(backBuffer ? "back buffer" : "texture") + " cull " +
                         std::to_string(static_cast<int>(c.mode)));
            if (backBuffer)
                DrawIntoBackBuffer();
            else
                DrawIntoTarget();
            device().SetCullMode(c.mode);
            for (int which = 0; which < 2; ++which) {
                device().Clear(CLEAR_TARGET | CLEAR_ZBUFFER, kBlack, 1.0f);
                DrawScreen(PrimitiveType::TriangleList, 1, which == 0 ? clockwise : counter);
                const auto pixels = backBuffer ? ReadBack() : Read(target);
                const int width = backBuffer ? kWindowWidth : 16;
                const bool shown = (pixels[static_cast<std::size_t>(1 * width + 1)] | 0xff000000u) == kGreen;
                EXPECT_EQ(which == 0 ? c.clockwiseShown : c.counterShown, shown)
                    << (which == 0 ? "clockwise" : "counter");
            }
        }
    }
    device().SetCullMode(CullMode::CounterClockwise);
}

TEST_F(GlDeviceTest, ClipDepthRunsFromZeroAtTheNearPlaneToOneAtTheFar) {
    DrawIntoTarget();
    device().Clear(CLEAR_TARGET | CLEAR_ZBUFFER, kBlack, 0.5f);
    DrawMeshQuad(*effect, 0.6f, kRed);  // behind the cleared depth: hidden
    EXPECT_EQ(kBlack, Read(target)[0] | 0xff000000u);
    DrawMeshQuad(*effect, 0.4f, kGreen);  // in front of it
    EXPECT_EQ(kGreen, Read(target)[0] | 0xff000000u);
    DrawMeshQuad(*effect, 0.45f, kBlue);  // behind the green quad's 0.4
    EXPECT_EQ(kGreen, Read(target)[0] | 0xff000000u);
    device().SetDepthTest(false);
    DrawMeshQuad(*effect, 0.9f, kBlue);
    EXPECT_EQ(kBlue, Read(target)[0] | 0xff000000u);
    device().SetDepthTest(true);
}

// The back buffer's clear waits for the back buffer's next use: whatever is drawn meanwhile, the
// back buffer and its depth are as cleared when next drawn with or read.
TEST_F(GlDeviceTest, TheBackBuffersClearHoldsForItsNextUseWhateverIsDrawnBetween) {
    DrawIntoBackBuffer();
    device().Clear(CLEAR_ZBUFFER, kBlack, 0.0f);
    ReadBack();  // the back buffer's depth is 0 now
    device().Clear(CLEAR_TARGET | CLEAR_ZBUFFER, kBlue, 1.0f);
    DrawIntoTarget();  // another target in between, with its own depth
    device().Clear(CLEAR_TARGET | CLEAR_ZBUFFER, kBlack, 1.0f);
    DrawMeshQuad(*effect, 0.9f, kGreen);
    EXPECT_EQ(kGreen, Read(target)[0] | 0xff000000u);
    // The target drawing with the back buffer's depth: that depth is already the cleared 1.
    ASSERT_TRUE(device().SetDepthSurface(device().GetBackBufferDepthSurface()));
    DrawMeshQuad(*effect, 0.6f, kRed);
    EXPECT_EQ(kRed, Read(target)[0] | 0xff000000u);
    DrawIntoBackBuffer();
    DrawScreen(PrimitiveType::TriangleFan, 2, Quad(0, 0, 8, 8, kRed));  // over part of the clear
    const auto pixels = ReadBack();
    EXPECT_EQ(kRed, pixels[0]);
    EXPECT_EQ(kBlue, pixels[kWindowWidth - 1]);
    EXPECT_EQ(kBlue, pixels[pixels.size() - 1]);
    // A clear followed by nothing but the read-back.
    device().Clear(CLEAR_TARGET, kGreen, 1.0f);
    EXPECT_EQ(kGreen, ReadBack()[0]);
}

TEST_F(GlDeviceTest, DepthWritesOffLeaveTheDepthAsItWas) {
    DrawIntoTarget();
    device().Clear(CLEAR_TARGET | CLEAR_ZBUFFER, kBlack, 1.0f);
    device().SetDepthWrite(false);
    DrawMeshQuad(*effect, 0.2f, kGreen);
    device().SetDepthWrite(true);
    DrawMeshQuad(*effect, 0.5f, kRed);  // the green quad left no depth behind
    EXPECT_EQ(kRed, Read(target)[0] | 0xff000000u);
}

// Fog is a pair of device states the mesh programs read with the effect's g_Fog pair.
TEST_F(GlDeviceTest, FogTurnsMeshColoursTowardTheFogColourOnlyWhileEnabled) {
    DrawIntoTarget();
    const float fog[2] = {1.0f, -0.5f};  // at the identity's distance w = 1: factor 0.5
    ASSERT_TRUE(effect->SetFloatArray("g_Fog", fog, 2));
    device().SetFogColour(0xff0000ff);
    device().SetFogEnable(true);
    device().Clear(CLEAR_TARGET | CLEAR_ZBUFFER, kBlack, 1.0f);
    DrawMeshQuad(*effect, 0.5f, 0xffffffff);
    const std::uint32_t fogged = Read(target)[0];
    EXPECT_NEAR(128, Red(fogged), 2);
    EXPECT_NEAR(128, Green(fogged), 2);
    EXPECT_EQ(255, Blue(fogged));
    device().SetFogEnable(false);
    device().Clear(CLEAR_TARGET | CLEAR_ZBUFFER, kBlack, 1.0f);
    DrawMeshQuad(*effect, 0.5f, 0xffffffff);
    EXPECT_EQ(0xffffffffu, Read(target)[0]);
}

TEST_F(GlDeviceTest, TexturesKeepTheirSizeAndPixels) {
    std::vector<std::uint32_t> picture(5 * 3);
    for (std::size_t i = 0; i < picture.size(); ++i)
        picture[i] = 0x01000000u * static_cast<std::uint32_t>(i) | 0x102030u;
    const TextureId texture = device().CreateTexture(5, 3, picture.data(), true);
    ASSERT_NE(TextureId::None, texture);
    EXPECT_EQ(5, device().GetTextureSize(texture).width);
    EXPECT_EQ(3, device().GetTextureSize(texture).height);
    EXPECT_EQ(picture, Read(texture));
    EXPECT_EQ(SurfaceId::None, device().GetTextureSurface(texture));  // not a render target
    device().ReleaseTexture(texture);
    EXPECT_EQ(0, device().GetTextureSize(texture).width);
    std::vector<std::uint32_t> none;
    EXPECT_FALSE(device().ReadTexture(texture, none));
}

TEST_F(GlDeviceTest, DrawsWithoutAPassOrWithBadIndicesAreRefused) {
    DrawIntoTarget();
    const auto quad = Quad(0, 0, 4, 4, kRed);
    device().SetVertexFormat(VertexFormat::Screen);
    EXPECT_FALSE(device().DrawPrimitive(PrimitiveType::TriangleFan, 2, quad.data(), sizeof(GfxScreenVertex)));
    ASSERT_TRUE(effect->SetTechnique("tech03"));
    ASSERT_TRUE(effect->Begin(nullptr));
    ASSERT_TRUE(effect->BeginPass(2));
    const std::uint16_t beyond[3] = {0, 1, 4};
    EXPECT_FALSE(
        device().DrawIndexedPrimitive(PrimitiveType::TriangleList, 4, 1, beyond, quad.data(), sizeof(GfxScreenVertex)));
    EXPECT_FALSE(device().DrawPrimitive(PrimitiveType::TriangleFan, 0, quad.data(), sizeof(GfxScreenVertex)));
    EXPECT_FALSE(device().DrawPrimitive(PrimitiveType::TriangleFan, 2, quad.data(), 8));  // stride too small
    EXPECT_FALSE(effect->BeginPass(3));  // a pass is running
    effect->EndPass();
    EXPECT_FALSE(effect->BeginPass(5));  // tech03 has no pass 5
    effect->End();
}

// An effect's programs are built as their passes first begin: a program that does not compile
// fails its own passes, every time, and nothing else.
TEST_F(GlDeviceTest, AnEffectProgramIsBuiltWhenItsPassFirstBegins) {
    TestFolder folder;
    const std::string path = folder.Write("lazy.fx",
                                          "@vertex screen\n"
                                          "in vec4 a_position;\n"
                                          "in vec4 a_colour;\n"
                                          "out vec4 v_colour;\n"
                                          "void main() { gl_Position = vm_ClipFromScreen(a_position); v_colour = a_colour; }\n"
                                          "@fragment plain\n"
                                          "in vec4 v_colour;\n"
                                          "out vec4 o_colour;\n"
                                          "void main() { o_colour = v_colour; }\n"
                                          "@fragment broken\n"
                                          "void main() { this is not a program }\n"
                                          "@technique t\n"
                                          "@pass 0 screen plain opaque\n"
                                          "@pass 1 screen broken opaque\n");
    GraphicsEffect* lazy = device().CreateEffectFromFile(path.c_str());
    ASSERT_NE(nullptr, lazy);
    DrawIntoTarget();
    device().Clear(CLEAR_TARGET, kBlack, 1.0f);
    ASSERT_TRUE(lazy->SetTechnique("t"));
    const auto quad = Quad(0, 0, 4, 4, kGreen);
    device().SetVertexFormat(VertexFormat::Screen);
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(lazy->Begin(nullptr));
        EXPECT_FALSE(lazy->BeginPass(1)) << "round " << round;
        ASSERT_TRUE(lazy->BeginPass(0)) << "round " << round;
        EXPECT_TRUE(device().DrawPrimitive(PrimitiveType::TriangleFan, 2, quad.data(), sizeof(GfxScreenVertex)));
        EXPECT_TRUE(lazy->EndPass());
        EXPECT_TRUE(lazy->End());
    }
    const auto pixels = Read(target);
    EXPECT_EQ(kGreen, pixels[0] | 0xff000000u);
    EXPECT_EQ(kBlack, pixels[5] | 0xff000000u);
    device().ReleaseEffect(lazy);
}

TEST_F(GlDeviceTest, TheWindowClosingTakesEveryDeviceObjectWithIt) {
    app().CloseWindow();
    EXPECT_FALSE(device().IsReady());
    EXPECT_EQ(0, device().GetTextureSize(target).width);
    EXPECT_EQ(TextureId::None, device().CreateTexture(1, 1, &kRed, false));
}

}  // namespace
