// Fans drawn one after another with nothing changed in between reach OpenGL as one draw call,
// drawing exactly the pixels they draw one by one; whatever comes between two fans (a value, a
// texture, a target, another kind of draw, a clear, a read-back) is honoured in its place.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/sdl/gl_device.h"
#include "platform/sdl/gl_test_support.h"

namespace {

constexpr int kSize = 32;
constexpr std::uint32_t kRed = 0xffff0000;
constexpr std::uint32_t kGreen = 0xff00ff00;
constexpr std::uint32_t kBlue = 0xff0000ff;
constexpr std::uint32_t kBlack = 0xff000000;

class GlFanRunsTest : public SdlDeviceTest {
protected:
    void SetUp() override {
        SdlDeviceTest::SetUp();
        gl = dynamic_cast<GlGraphicsDevice*>(&device());
        ASSERT_NE(nullptr, gl);
        effect = device().CreateEffectFromFile(EffectFilePath());
        ASSERT_NE(nullptr, effect);
        target = NewTarget();
    }
    TextureId NewTarget() {
        const TextureId texture = device().CreateRenderTargetTexture(kSize, kSize);
        EXPECT_NE(TextureId::None, texture);
        UseTarget(texture);
        device().Clear(CLEAR_TARGET, kBlack, 1.0f);
        return texture;
    }
    void UseTarget(TextureId texture) {
        ASSERT_TRUE(device().SetRenderTarget(device().GetTextureSurface(texture)));
        ASSERT_TRUE(device().SetDepthSurface(SurfaceId::None));
    }
    TextureId Plain(std::uint32_t argb) { return device().CreateTexture(1, 1, &argb, false); }

    // A fan through tech03 `pass`, begun and ended around it as the game's screen quads are.
    void DrawFan(int pass, const std::vector<GfxScreenVertex>& corners) {
        ASSERT_TRUE(effect->SetTechnique("tech03"));
        ASSERT_TRUE(effect->Begin(nullptr));
        ASSERT_TRUE(effect->BeginPass(pass));
        device().SetVertexFormat(VertexFormat::Screen);
        EXPECT_TRUE(device().DrawPrimitive(PrimitiveType::TriangleFan, static_cast<int>(corners.size()) - 2,
                                           corners.data(), sizeof(GfxScreenVertex)));
        effect->EndPass();
        effect->End();
    }
    // A plain-coloured rectangle (tech03 pass 2) from column x0 to x1, all rows.
    void DrawBand(float x0, float x1, std::uint32_t colour) {
        DrawFan(2, {{x0, 0, 0, 1, colour, 0, 0},
                    {x1, 0, 0, 1, colour, 1, 0},
                    {x1, kSize, 0, 1, colour, 1, 1},
                    {x0, kSize, 0, 1, colour, 0, 1}});
    }
    std::uint32_t At(TextureId texture, int x, int y) {
        const std::vector<std::uint32_t> pixels = Read(texture);
        return pixels.empty() ? 0 : pixels[static_cast<std::size_t>(y * kSize + x)] | 0xff000000u;
    }

    GlGraphicsDevice* gl = nullptr;
    GraphicsEffect* effect = nullptr;
    TextureId target = TextureId::None;
};

// Fans of 3 to 7 corners at odd angles, partly off the target, overlapping, with colours, alphas
// and texture coordinates that differ at every corner, blended over each other.
std::vector<std::vector<GfxScreenVertex>> AwkwardFans() {
    std::uint32_t seed = 12345;
    const auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(range));
    };
    std::vector<std::vector<GfxScreenVertex>> fans;
    for (int f = 0; f < 40; ++f) {
        const float cx = static_cast<float>(next(40 * 8) - 4 * 8) / 8.0f;
        const float cy = static_cast<float>(next(40 * 8) - 4 * 8) / 8.0f;
        const int corners = 3 + next(5);
        std::vector<GfxScreenVertex> fan;
        // Convex: corners in order round the centre at growing angles.
        for (int c = 0; c < corners; ++c) {
            const float angle = (static_cast<float>(c) + static_cast<float>(next(50)) / 100.0f) * 6.2831853f /
                                static_cast<float>(corners);
            const float radius = 3.0f + static_cast<float>(next(90)) / 10.0f;
            const auto high = static_cast<std::uint32_t>(next(1 << 16));
            const std::uint32_t colour = high << 16 | static_cast<std::uint32_t>(next(1 << 16));
            const float u = static_cast<float>(next(300)) / 100.0f - 1.0f;
            const float v = static_cast<float>(next(300)) / 100.0f - 1.0f;
            fan.push_back({cx + radius * std::cos(angle), cy + radius * std::sin(angle), 0, 1, colour, u, v});
        }
        fans.push_back(fan);
    }
    return fans;
}

TEST_F(GlFanRunsTest, ARunOfFansIsOneDrawCallWithTheSamePixelsAsTheFansOneByOne) {
    std::vector<std::uint32_t> noise(8 * 8);
    std::uint32_t seed = 7;
    for (std::uint32_t& texel : noise) texel = seed = seed * 2654435761u + 97u;
    const TextureId texture = device().CreateTexture(8, 8, noise.data(), false);
    ASSERT_NE(TextureId::None, texture);
    ASSERT_TRUE(effect->SetTexture("g_MeshTexture", texture));
    ASSERT_TRUE(effect->SetFloat("g_Alpha", 0.75f));
    const auto fans = AwkwardFans();

    const long before = gl->drawCalls();
    for (const auto& fan : fans) DrawFan(0, fan);
    const std::vector<std::uint32_t> merged = Read(target);
    EXPECT_EQ(1, gl->drawCalls() - before);

    const TextureId apart = NewTarget();
    const TextureId scratch = Plain(kRed);
    std::vector<std::uint32_t> ignored;
    for (const auto& fan : fans) {
        DrawFan(0, fan);
        ASSERT_TRUE(device().ReadTexture(scratch, ignored));  // each fan drawn before the next
    }
    EXPECT_EQ(static_cast<long>(fans.size()) + 1, gl->drawCalls() - before);
    const std::vector<std::uint32_t> oneByOne = Read(apart);
    ASSERT_EQ(oneByOne.size(), merged.size());
    int differ = 0;
    for (std::size_t i = 0; i < merged.size(); ++i) differ += merged[i] != oneByOne[i] ? 1 : 0;
    EXPECT_EQ(0, differ);
    int drawn = 0;
    for (std::uint32_t pixel : merged) drawn += (pixel & 0xffffff) != 0 ? 1 : 0;
    EXPECT_GT(drawn, kSize * kSize / 2) << "the fans cover most of the target";
}

// Fan A over the whole target in red, something in between, then fan B over the right half in
// green: what lies between must act after A and before B.
TEST_F(GlFanRunsTest, WhatComesBetweenTwoFansActsAfterTheFirstAndBeforeTheSecond) {
    const float half = kSize / 2.0f;
    const float full = kSize;
    struct Case {
        const char* what;
        std::function<void()> between;
        std::uint32_t left;   // expected at the left half
        std::uint32_t right;  // and the right half
    };
    const Case cases[] = {
        {"a value changed", [this] { ASSERT_TRUE(effect->SetFloat("g_Alpha", 0.0f)); }, kRed, kRed},
        {"a clear", [this] { device().Clear(CLEAR_TARGET, kBlue, 1.0f); }, kBlue, kGreen},
        {"a read-back",
         [this] { EXPECT_EQ(kRed, At(target, kSize - 1, 0)) << "the read sees the first fan"; }, kRed,
         kGreen},
        {"an indexed draw",
         [this] {
             const GfxScreenVertex quad[4] = {{0, 0, 0, 1, kBlue, 0, 0},
                                              {kSize, 0, 0, 1, kBlue, 1, 0},
                                              {kSize, kSize, 0, 1, kBlue, 1, 1},
                                              {0, kSize, 0, 1, kBlue, 0, 1}};
             const std::uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
             ASSERT_TRUE(effect->Begin(nullptr));
             ASSERT_TRUE(effect->BeginPass(2));
             EXPECT_TRUE(device().DrawIndexedPrimitive(PrimitiveType::TriangleList, 4, 2, indices, quad,
                                                         sizeof quad[0]));
             effect->EndPass();
             effect->End();
         },
         kBlue, kGreen},
        {"a kept geometry drawn",
         [this] {
             const GfxMeshVertex quad[4] = {{-1, 1, 0.5f, 0, 0, -1, kBlue, 0, 0},
                                            {1, 1, 0.5f, 0, 0, -1, kBlue, 1, 0},
                                            {1, -1, 0.5f, 0, 0, -1, kBlue, 1, 1},
                                            {-1, -1, 0.5f, 0, 0, -1, kBlue, 0, 1}};
             const std::uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
             const GeometryId kept = device().CreateGeometry(quad, 4, indices, 6);
             ASSERT_NE(GeometryId::None, kept);
             ASSERT_TRUE(effect->SetTechnique("tech01"));
             ASSERT_TRUE(effect->SetMatrix("g_mWorldViewProjection", Matrix4::Identity()));
             ASSERT_TRUE(effect->Begin(nullptr));
             ASSERT_TRUE(effect->BeginPass(17));
             device().SetVertexFormat(VertexFormat::Mesh);
             EXPECT_TRUE(device().DrawGeometry(PrimitiveType::TriangleList, kept, 0, 2));
             effect->EndPass();
             effect->End();
             device().ReleaseGeometry(kept);
         },
         kBlue, kGreen},
        {"another target drawn into",
         [this] {
             const TextureId other = device().CreateRenderTargetTexture(kSize, kSize);
             UseTarget(other);
             device().Clear(CLEAR_TARGET, kBlack, 1.0f);
             DrawBand(0, kSize, kBlue);
             UseTarget(target);
             EXPECT_EQ(kBlue, At(other, 0, 0));
         },
         kRed, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device().Clear(CLEAR_TARGET, kBlack, 1.0f);
        ASSERT_TRUE(effect->SetFloat("g_Alpha", 1.0f));
        DrawBand(0, full, kRed);
        c.between();
        DrawBand(half, full, kGreen);
        EXPECT_EQ(c.left, At(target, 0, kSize / 2));
        EXPECT_EQ(c.right, At(target, kSize - 1, kSize / 2));
    }
}

// A texture changed between two fans that sample it: the first keeps the texture it was drawn
// with (tech03 pass 0 shows the texture where the vertex colour's alpha is 0).
TEST_F(GlFanRunsTest, ATextureChangedBetweenTwoFansReachesOnlyTheSecond) {
    const TextureId red = Plain(kRed);
    const TextureId green = Plain(kGreen);
    ASSERT_TRUE(effect->SetFloat("g_Alpha", 1.0f));
    const auto band = [this](float x0, float x1) {
        const std::uint32_t clear = 0x00000000;
        DrawFan(0, {{x0, 0, 0, 1, clear, 0, 0},
                    {x1, 0, 0, 1, clear, 1, 0},
                    {x1, kSize, 0, 1, clear, 1, 1},
                    {x0, kSize, 0, 1, clear, 0, 1}});
    };
    ASSERT_TRUE(effect->SetTexture("g_MeshTexture", red));
    band(0, kSize);
    ASSERT_TRUE(effect->SetTexture("g_MeshTexture", green));
    band(kSize / 2.0f, kSize);
    EXPECT_EQ(kRed, At(target, 0, 0));
    EXPECT_EQ(kGreen, At(target, kSize - 1, 0));
}

}  // namespace
