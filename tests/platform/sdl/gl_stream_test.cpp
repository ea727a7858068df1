// What the device keeps between draws, checked by the pictures it draws: vertices and indices
// streamed through rings that wrap, wait only when one frame fills them, and grow, effect values given to each program only when they
// changed since that program last got them, and one framebuffer per pair of surfaces that goes
// with either surface.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "platform/sdl/gl_device.h"
#include "platform/sdl/gl_effect.h"
#include "platform/sdl/gl_geometry.h"
#include "platform/sdl/gl_test_support.h"

namespace {

constexpr int kSize = 16;
constexpr std::uint32_t kRed = 0xffff0000;
constexpr std::uint32_t kGreen = 0xff00ff00;
constexpr std::uint32_t kBlue = 0xff0000ff;
constexpr std::uint32_t kBlack = 0xff000000;

class GlStreamTest : public SdlDeviceTest {
protected:
    void SetUp() override {
        SdlDeviceTest::SetUp();
        gl = dynamic_cast<GlGraphicsDevice*>(&device());
        ASSERT_NE(nullptr, gl);
        effect = dynamic_cast<GlEffect*>(device().CreateEffectFromFile(EffectFilePath()));
        ASSERT_NE(nullptr, effect);
        target = device().CreateRenderTargetTexture(kSize, kSize);
        ASSERT_NE(TextureId::None, target);
        UseTarget(target);
    }
    void UseTarget(TextureId texture) {
        ASSERT_TRUE(device().SetRenderTarget(device().GetTextureSurface(texture)));
        ASSERT_TRUE(device().SetDepthSurface(SurfaceId::None));
        device().Clear(CLEAR_TARGET, kBlack, 1.0f);
    }
    // Column x of the target (one pixel wide) as the viewport.
    void Column(int x) { device().SetViewport(Viewport{x, 0, 1, kSize, 0.0f, 1.0f}); }
    // A screen quad over column x, in one colour (tech03 pass 2), its four corners the last of
    // `padding` + 4 vertices.
    void DrawQuad(int x, std::uint32_t colour, int padding, int stride = sizeof(GfxScreenVertex)) {
        Column(x);
        const float x0 = static_cast<float>(x);
        const int count = padding + 4;
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count) * static_cast<std::size_t>(stride));
        const GfxScreenVertex corners[4] = {{x0, 0, 0, 1, colour, 0, 0},
                                            {x0 + 1, 0, 0, 1, colour, 1, 0},
                                            {x0 + 1, kSize, 0, 1, colour, 1, 1},
                                            {x0, kSize, 0, 1, colour, 0, 1}};
        for (int i = 0; i < 4; ++i)
            std::memcpy(&bytes[static_cast<std::size_t>(padding + i) * static_cast<std::size_t>(stride)], &corners[i],
                        sizeof corners[i]);
        const auto p = static_cast<std::uint16_t>(padding);
        const std::uint16_t indices[6] = {p, static_cast<std::uint16_t>(p + 1), static_cast<std::uint16_t>(p + 2),
                                          p, static_cast<std::uint16_t>(p + 2), static_cast<std::uint16_t>(p + 3)};
        ASSERT_TRUE(effect->SetTechnique("tech03"));
        ASSERT_TRUE(effect->SetFloat("g_Alpha", 1.0f));
        ASSERT_TRUE(effect->Begin(nullptr));
        ASSERT_TRUE(effect->BeginPass(2));
        device().SetVertexFormat(VertexFormat::Screen);
        EXPECT_TRUE(device().DrawIndexedPrimitive(PrimitiveType::TriangleList, count, 2, indices, bytes.data(), stride));
        effect->EndPass();
        effect->End();
    }
    // A mesh quad over the viewport through tech01 `pass` with the effect colour (white vertices).
    void DrawMeshPass(int pass, const float* colour, bool setWhileRunning = false) {
        const std::uint32_t white = 0xffffffff;
        const GfxMeshVertex quad[4] = {{-1, 1, 0.5f, 0, 0, -1, white, 0, 0},
                                       {1, 1, 0.5f, 0, 0, -1, white, 1, 0},
                                       {1, -1, 0.5f, 0, 0, -1, white, 1, 1},
                                       {-1, -1, 0.5f, 0, 0, -1, white, 0, 1}};
        const std::uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        ASSERT_TRUE(effect->SetTechnique("tech01"));
        ASSERT_TRUE(effect->SetMatrix("g_mWorldViewProjection", Matrix4::Identity()));
        ASSERT_TRUE(effect->SetFloat("g_Alpha", 1.0f));
        if (!setWhileRunning) {
            ASSERT_TRUE(effect->SetVector("g_Color", colour));
        }
        ASSERT_TRUE(effect->Begin(nullptr));
        ASSERT_TRUE(effect->BeginPass(pass));
        if (setWhileRunning) {
            ASSERT_TRUE(effect->SetVector("g_Color", colour));
        }
        device().SetVertexFormat(VertexFormat::Mesh);
        EXPECT_TRUE(device().DrawIndexedPrimitive(PrimitiveType::TriangleList, 4, 2, indices, quad, sizeof quad[0]));
        effect->EndPass();
        effect->End();
    }
    std::uint32_t At(TextureId texture, int x, int y) {
        const std::vector<std::uint32_t> pixels = Read(texture);
        return pixels.empty() ? 0 : pixels[static_cast<std::size_t>(y * kSize + x)] | 0xff000000u;
    }

    GlGraphicsDevice* gl = nullptr;
    GlEffect* effect = nullptr;
    TextureId target = TextureId::None;
};

TEST_F(GlStreamTest, DrawsThatFillTheRingsManyTimesOverKeepTheirOwnVertices) {
    // 40,000 vertices of 36 bytes each: the vertex ring is full every three draws, and a large
    // stride takes one draw beyond its size. No frame is presented in between: a ring that comes
    // round to space its own frame wrote must wait for the driver first.
    const std::uint32_t colours[3] = {kRed, kGreen, kBlue};
    for (int x = 0; x < kSize; ++x) DrawQuad(x, colours[x % 3], x == 9 ? 65000 : 40000, x == 9 ? 100 : 36);
    EXPECT_GE(gl->streamWraps(), 5);
    EXPECT_GE(gl->streamWaits(), 1);
    for (int x = 0; x < kSize; ++x)
        for (int y : {0, kSize - 1}) EXPECT_EQ(colours[x % 3], At(target, x, y)) << "column " << x << " row " << y;
}

// Frames streamed at the game's pace: once a frame is presented the frame before it is drawn, so
// its space in the rings is free again. Over many presented frames the rings come round again and
// again without ever waiting for the driver, and each frame draws its own vertices.
TEST_F(GlStreamTest, PresentedFramesGoRoundTheRingsWithoutWaiting) {
    const std::uint32_t colours[3] = {kRed, kGreen, kBlue};
    const int wraps = gl->streamWraps();
    for (int frame = 0; frame < 20; ++frame) {
        UseTarget(target);
        // 16 draws of 2,004 screen vertices of 28 bytes: nearly a megabyte a frame.
        for (int x = 0; x < kSize; ++x) DrawQuad(x, colours[(x + frame) % 3], 2000);
        device().Present();
    }
    EXPECT_GE(gl->streamWraps() - wraps, 3);
    EXPECT_EQ(0, gl->streamWaits());
    for (int x = 0; x < kSize; ++x) EXPECT_EQ(colours[(x + 19) % 3], At(target, x, 7)) << "column " << x;
}

TEST_F(GlStreamTest, AnIndexBeyondTheVerticesIsRefusedAndTheNextDrawIsWhole) {
    Column(0);
    const GfxScreenVertex quad[4] = {};
    const std::uint16_t beyond[6] = {0, 1, 2, 0, 2, 4};
    ASSERT_TRUE(effect->SetTechnique("tech03"));
    ASSERT_TRUE(effect->Begin(nullptr));
    ASSERT_TRUE(effect->BeginPass(2));
    device().SetVertexFormat(VertexFormat::Screen);
    EXPECT_FALSE(device().DrawIndexedPrimitive(PrimitiveType::TriangleList, 4, 2, beyond, quad, sizeof quad[0]));
    effect->EndPass();
    effect->End();
    DrawQuad(1, kGreen, 0);
    EXPECT_EQ(kBlack, At(target, 0, 5));
    EXPECT_EQ(kGreen, At(target, 1, 5));
}

TEST_F(GlStreamTest, EachProgramGetsTheValuesChangedSinceItLastRan) {
    const float red[4] = {1, 0, 0, 1};
    const float green[4] = {0, 1, 0, 1};
    const float blue[4] = {0, 0, 1, 1};
    // Passes 12 and 15 of tech01 are two programs that both read g_Color.
    struct Step {
        int pass;
        const float* colour;
        bool whileRunning;
        std::uint32_t expected;
    };
    const Step steps[] = {
        {12, red, false, kRed},      // program A gets red
        {15, green, false, kGreen},  // program B gets green
        {12, green, false, kGreen},  // A last got red: green must reach it too
        {15, green, false, kGreen},  // nothing changed for B
        {12, blue, true, kBlue},     // set while A's pass runs
        {15, blue, false, kBlue},    // B gets the value set while A ran
    };
    for (int i = 0; i < static_cast<int>(std::size(steps)); ++i) {
        Column(i);
        DrawMeshPass(steps[i].pass, steps[i].colour, steps[i].whileRunning);
    }
    for (int i = 0; i < static_cast<int>(std::size(steps)); ++i)
        EXPECT_EQ(steps[i].expected, At(target, i, 8)) << "step " << i;
}

TEST_F(GlStreamTest, ValuesSetAgainUnchangedAreNotUploadedAgain) {
    const float red[4] = {1, 0, 0, 1};
    Column(0);
    DrawMeshPass(12, red);
    const std::uint64_t uploads = effect->uploads();
    for (int i = 1; i < 4; ++i) {
        Column(i);
        DrawMeshPass(12, red);
    }
    EXPECT_EQ(uploads, effect->uploads());
    EXPECT_EQ(kRed, At(target, 3, 8));
}

TEST_F(GlStreamTest, SwitchingBetweenTargetsReusesTheirFramebuffers) {
    const TextureId other = device().CreateRenderTargetTexture(kSize, kSize);
    const SurfaceId depth = device().CreateDepthSurface(kSize, kSize);
    ASSERT_NE(SurfaceId::None, depth);
    const int before = gl->framebuffersMade();
    for (int round = 0; round < 4; ++round) {
        for (TextureId texture : {target, other}) {
            ASSERT_TRUE(device().SetRenderTarget(device().GetTextureSurface(texture)));
            ASSERT_TRUE(device().SetDepthSurface(depth));
            device().Clear(CLEAR_TARGET | CLEAR_ZBUFFER, texture == target ? kRed : kBlue, 1.0f);
        }
    }
    EXPECT_EQ(before + 2, gl->framebuffersMade());
    EXPECT_EQ(kRed, At(target, 3, 3));
    EXPECT_EQ(kBlue, At(other, 3, 3));
}

TEST_F(GlStreamTest, ATargetMadeAfterAReleaseDrawsIntoItselfNotAStaleFramebuffer) {
    // OpenGL may give the new texture and depth buffer the old ones' names.
    const SurfaceId depth = device().CreateDepthSurface(kSize, kSize);
    ASSERT_TRUE(device().SetDepthSurface(depth));
    device().Clear(CLEAR_TARGET, kRed, 1.0f);
    ASSERT_TRUE(device().SetRenderTarget(device().GetBackBufferSurface()));
    device().ReleaseTexture(target);
    device().ReleaseSurface(depth);
    const TextureId next = device().CreateRenderTargetTexture(kSize, kSize);
    const SurfaceId nextDepth = device().CreateDepthSurface(kSize, kSize);
    ASSERT_TRUE(device().SetRenderTarget(device().GetTextureSurface(next)));
    ASSERT_TRUE(device().SetDepthSurface(nextDepth));
    device().Clear(CLEAR_TARGET | CLEAR_ZBUFFER, kGreen, 1.0f);
    DrawQuad(2, kBlue, 0);
    EXPECT_EQ(kGreen, At(next, 0, 0));
    EXPECT_EQ(kBlue, At(next, 2, 0));
}

// Kept geometry: drawn as the same vertices from memory would be, between streamed draws that
// leave the rings' bindings in between; refused with a bad index or range; a released id names
// nothing, even once its slot holds another geometry.
TEST_F(GlStreamTest, KeptGeometryDrawsItsRangesAmongStreamedDrawsAndItsReleasedIdNamesNothing) {
    const std::uint32_t white = 0xffffffff;
    // Two quads side by side over the left and the right half of the target.
    const GfxMeshVertex vertices[8] = {{-1, 1, 0.5f, 0, 0, -1, white, 0, 0}, {0, 1, 0.5f, 0, 0, -1, white, 0, 0},
                                       {0, -1, 0.5f, 0, 0, -1, white, 0, 0}, {-1, -1, 0.5f, 0, 0, -1, white, 0, 0},
                                       {0, 1, 0.5f, 0, 0, -1, white, 0, 0},  {1, 1, 0.5f, 0, 0, -1, white, 0, 0},
                                       {1, -1, 0.5f, 0, 0, -1, white, 0, 0}, {0, -1, 0.5f, 0, 0, -1, white, 0, 0}};
    const std::uint16_t indices[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    const std::uint16_t beyond[3] = {0, 1, 8};
    EXPECT_EQ(GeometryId::None, device().CreateGeometry(vertices, 8, beyond, 3));
    const GeometryId kept = device().CreateGeometry(vertices, 8, indices, 12);
    ASSERT_NE(GeometryId::None, kept);
    EXPECT_EQ(1, gl->geometriesKept());

    const auto drawKept = [&](int firstIndex, int count, const float* colour) {
        device().SetViewport(Viewport{0, 0, kSize, kSize, 0.0f, 1.0f});
        EXPECT_TRUE(effect->SetTechnique("tech01"));
        EXPECT_TRUE(effect->SetMatrix("g_mWorldViewProjection", Matrix4::Identity()));
        EXPECT_TRUE(effect->SetFloat("g_Alpha", 1.0f));
        EXPECT_TRUE(effect->SetVector("g_Color", colour));
        EXPECT_TRUE(effect->Begin(nullptr));
        EXPECT_TRUE(effect->BeginPass(12));
        device().SetVertexFormat(VertexFormat::Mesh);
        const bool drawn = device().DrawGeometry(PrimitiveType::TriangleList, kept, firstIndex, count);
        effect->EndPass();
        effect->End();
        return drawn;
    };
    const float red[4] = {1, 0, 0, 1};
    const float green[4] = {0, 1, 0, 1};
    EXPECT_TRUE(drawKept(6, 2, green));  // the right half
    DrawQuad(0, kBlue, 3);               // streamed, between the kept draws
    EXPECT_TRUE(drawKept(0, 2, red));    // the left half
    EXPECT_FALSE(drawKept(6, 3, red)) << "a range beyond the indices";
    EXPECT_EQ(kRed, At(target, 0, 3));
    EXPECT_EQ(kRed, At(target, kSize / 2 - 1, 3));
    EXPECT_EQ(kGreen, At(target, kSize / 2, 3));
    EXPECT_EQ(kGreen, At(target, kSize - 1, 12));

    device().ReleaseGeometry(kept);
    EXPECT_EQ(0, gl->geometriesKept());
    const GeometryId next = device().CreateGeometry(vertices, 8, indices, 12);  // takes the freed slot
    ASSERT_NE(GeometryId::None, next);
    EXPECT_NE(kept, next);
    EXPECT_FALSE(drawKept(0, 2, green)) << "the released id";
    EXPECT_EQ(kRed, At(target, 0, 3));
    device().ReleaseGeometry(next);
}

}  // namespace
