// Every pass of the game's effect on the real device: a quad drawn with it over a known
// background must give, at the middle of each quadrant of its texture, the blend the pass's
// table line implies, and the whole 32 × 32 picture must match its golden image.
//
// The texture's quadrants: opaque red, white at half alpha, transparent black (what the colour
// key leaves) and opaque blue. The mask texture is white on its left half, grey (128) on its
// right; the sun texture one grey pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/sdl/gl_test_support.h"

namespace {

constexpr int kSize = 32;
// ToWord packs red into bits 16–23, green into 8–15 and blue into 0–7, so kBackground is read with
// that layout wherever results are compared.
constexpr std::uint32_t kBackground = 0xff336699;
constexpr std::uint32_t kVertexColour = 0xff80ff40;  // mesh vertices
// Its alpha byte, 0x40 = 64/255 ≈ 0.251, is the factor Picture uses to mix the texel toward this
// colour.
constexpr std::uint32_t kQuadColour = 0x40ff8000;    // screen vertices: orange covering a quarter
constexpr float kAlpha = 0.75f;
constexpr float kColor[4] = {1.0f, 0.5f, 0.25f, 1.0f};
constexpr float kCount = 0.5f;

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};
Rgba FromWord(std::uint32_t c) {
    return {Red(c) / 255.0f, Green(c) / 255.0f, Blue(c) / 255.0f, Alpha(c) / 255.0f};
}
// Mul, Scale and Mix combine only the colour channels and keep the first argument's alpha; the
// alpha that drives blending travels separately in Outcome.
Rgba Mul(Rgba x, Rgba y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a}; }
Rgba Scale(Rgba x, float s) { return {x.r * s, x.g * s, x.b * s, x.a}; }
Rgba Mix(Rgba x, Rgba y, float t) { return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a}; }

// What the blends of the effect file do to the background.
enum class Blend { Alpha, Add, AddAlpha, Discard };
// Alpha moves the background toward the source by alpha, Add sums the two, AddAlpha sums the
// source scaled by alpha, and Discard leaves the background. Sums can pass 1: Add with back red
// 0x33/255 ≈ 0.2 and source red 0.9 gives 1.1, which ToWord clamps to 255.
Rgba Blended(Blend blend, Rgba source, float alpha, Rgba back) {
    switch (blend) {
        case Blend::Alpha:
            return Mix(back, source, alpha);
        case Blend::Add:
            return {back.r + source.r, back.g + source.g, back.b + source.b, 1};
        case Blend::AddAlpha:
            return {back.r + source.r * alpha, back.g + source.g * alpha, back.b + source.b * alpha, 1};
        case Blend::Discard:
            break;
    }
    return back;
}
// Each channel is clamped to [0, 1] and rounded to the nearest byte, and alpha is forced to 0xff,
// so expected words never carry the target's alpha.
std::uint32_t ToWord(Rgba c) {
    const auto byte = [](float v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return 0xff000000u | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

// One quadrant's inputs: the texel the pass samples there, the mask's red there, the background.
struct Inputs {
    Rgba texel;
    // A mask of 1 leaves the pass's alpha unchanged.
    float mask = 1;
    Rgba back;
};
struct Outcome {
    Blend blend;
    Rgba source;
    // Add outcomes leave this at 1; Blended ignores alpha for Add.
    float alpha = 1;
};

struct PassCase {
    const char* technique;
    int pass;
    // expect maps one quadrant's inputs to the blend, source and alpha the pass should produce
    // there.
    std::function<Outcome(const Inputs&)> expect;
    float startU = 0;  // g_StartU for the scroll and atlas passes
    float scale = 1;   // g_Scale
};

const Rgba V = FromWord(kVertexColour);
const Rgba C{kColor[0], kColor[1], kColor[2], kColor[3]};
const Rgba Q = FromWord(kQuadColour);
const float kIntensity = 128.0f / 255.0f;  // grey sun: the same in every channel

// A texel with zero alpha (the bottom-left quadrant) discards and leaves the background. Otherwise
// the colour is alpha-blended at texel alpha × g_Alpha; for the top-right white texel that is
// 128/255 × 0.75 ≈ 0.376.
Outcome TexturedMesh(const Inputs& in, Rgba colour) {
    if (in.texel.a <= 0) return {Blend::Discard, {}, 0};
    return {Blend::Alpha, colour, in.texel.a * kAlpha};
}
// The texel is moved toward the quad colour by the quad's alpha, about 0.251, and keeps its own
// alpha.
Rgba Picture(const Inputs& in) { return Mix(in.texel, Q, Q.a); }

// Rows that give 0.5 as the fourth value shift sampling by half the texture; pass 7 also halves
// g_Scale.
const PassCase kPasses[] = {
    {"tech01", 0, [](const Inputs& in) { return TexturedMesh(in, in.texel); }},
    {"tech01", 1, [](const Inputs& in) { return TexturedMesh(in, in.texel); }, 0.5f},
    {"tech01", 4, [](const Inputs& in) { return Outcome{Blend::Add, Scale(Mul(in.texel, V), kCount)}; }},
    {"tech01", 5,
     [](const Inputs& in) {
         Outcome o = TexturedMesh(in, Mul(in.texel, V));
         // Pass 5 also scales its alpha by the mask, so the right-hand quadrants blend at 128/255
         // of the usual weight.
         o.alpha *= in.mask;
         return o;
     }},
    {"tech01", 7, [](const Inputs& in) { return TexturedMesh(in, Mul(in.texel, V)); }, 0.5f, 0.5f},
    {"tech01", 8, [](const Inputs& in) { return TexturedMesh(in, Mul(in.texel, V)); }},
    {"tech01", 10, [](const Inputs& in) { return TexturedMesh(in, Mul(Mul(in.texel, V), C)); }},
    {"tech01", 12, [](const Inputs&) { return Outcome{Blend::Alpha, C, kAlpha}; }},
    {"tech01", 13, [](const Inputs& in) { return Outcome{Blend::Add, Scale(Mul(in.texel, V), kAlpha)}; }},
    {"tech01", 14,
     [](const Inputs& in) {
         // Pass 14 discards transparent texels like TexturedMesh but adds instead of blending.
         if (in.texel.a <= 0) return Outcome{Blend::Discard, {}, 0};
         return Outcome{Blend::AddAlpha, Mul(Mul(in.texel, V), C), in.texel.a * kAlpha};
     }},
    {"tech01", 15, [](const Inputs&) { return Outcome{Blend::Alpha, Mul(V, C), kAlpha}; }},
    {"tech01", 16, [](const Inputs& in) { return TexturedMesh(in, Mul(in.texel, C)); }},
    {"tech01", 17, [](const Inputs&) { return Outcome{Blend::Alpha, V, kAlpha}; }},
    {"tech03", 0, [](const Inputs& in) { return Outcome{Blend::Alpha, Picture(in), in.texel.a * kAlpha}; }},
    {"tech03", 1, [](const Inputs& in) { return Outcome{Blend::Add, Scale(Picture(in), kAlpha)}; }},
    {"tech03", 2, [](const Inputs&) { return Outcome{Blend::Alpha, Q, kAlpha}; }},
    {"tech03", 3, [](const Inputs& in) { return Outcome{Blend::AddAlpha, Picture(in), in.texel.a * kAlpha}; }},
    {"tech03", 8, [](const Inputs& in) { return Outcome{Blend::Alpha, Mul(in.texel, Q), in.texel.a * kAlpha}; }},
    {"tech03", 9, [](const Inputs& in) { return Outcome{Blend::Alpha, Picture(in), kAlpha}; }},
    {"tech03", 12,
     [](const Inputs& in) { return Outcome{Blend::AddAlpha, Picture(in), in.texel.a * kAlpha * kIntensity}; }},
    {"tech03", 13, [](const Inputs& in) { return Outcome{Blend::Alpha, Picture(in), kAlpha * in.mask}; }},
};

// gtest calls this to name a case in failure output instead of dumping the struct's bytes.
void PrintTo(const PassCase& c, std::ostream* os) { *os << c.technique << " pass " << c.pass; }

// Top-left opaque red, top-right white at alpha 0x80, bottom-left fully transparent black,
// bottom-right opaque blue.
std::uint32_t TexturePixel(int x, int y) {
    const bool right = x >= kSize / 2;
    const bool bottom = y >= kSize / 2;
    if (!bottom) return right ? 0x80ffffffu : 0xffff0000u;
    return right ? 0xff2040c0u : 0x00000000u;
}

class GlEffectPassTest : public SdlDeviceTest, public ::testing::WithParamInterface<PassCase> {
protected:
    // A failing ASSERT here stops the test before Draw runs, so the checks below may rely on the
    // effect and every resource existing.
    void SetUp() override {
        SdlDeviceTest::SetUp();
        effect = device().CreateEffectFromFile(EffectFilePath());
        ASSERT_NE(nullptr, effect);
        std::vector<std::uint32_t> picture(kSize * kSize);
        std::vector<std::uint32_t> mask(kSize * kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                picture[static_cast<std::size_t>(y * kSize + x)] = TexturePixel(x, y);
                // The left half is white and the right half is 0x80 grey, which is why the test
                // uses 128/255 as the mask for right-hand pixels.
                mask[static_cast<std::size_t>(y * kSize + x)] = x < kSize / 2 ? 0xffffffffu : 0xff808080u;
            }
        const std::uint32_t sun = 0xff808080u;
        texture = device().CreateTexture(kSize, kSize, picture.data(), true);
        maskTexture = device().CreateTexture(kSize, kSize, mask.data(), true);
        sunTexture = device().CreateTexture(1, 1, &sun, false);
        target = device().CreateRenderTargetTexture(kSize, kSize);
        depth = device().CreateDepthSurface(kSize, kSize);
        // Draws go into the target texture, which the test later reads back with Read.
        ASSERT_TRUE(device().SetRenderTarget(device().GetTextureSurface(target)));
        ASSERT_TRUE(device().SetDepthSurface(depth));
    }

    void Draw(const PassCase& c) {
        // Every draw starts from kBackground, the back value the expectations assume.
        device().Clear(CLEAR_TARGET | CLEAR_ZBUFFER, kBackground, 1.0f);
        ASSERT_TRUE(effect->SetTechnique(c.technique));
        ASSERT_TRUE(effect->SetTexture("g_MeshTexture", texture));
        ASSERT_TRUE(effect->SetTexture("g_MaskTexture", maskTexture));
        ASSERT_TRUE(effect->SetTexture("g_SunTexture", sunTexture));
        // With identity matrices the mesh positions, −1 to 1, span the whole target.
        ASSERT_TRUE(effect->SetMatrix("g_mWorldViewProjection", Matrix4::Identity()));
        ASSERT_TRUE(effect->SetMatrix("g_mWorld", Matrix4::Identity()));
        ASSERT_TRUE(effect->SetFloat("g_Alpha", kAlpha));
        ASSERT_TRUE(effect->SetVector("g_Color", kColor));
        ASSERT_TRUE(effect->SetFloat("g_Count", kCount));
        ASSERT_TRUE(effect->SetFloat("g_Scale", c.scale));
        ASSERT_TRUE(effect->SetFloat("g_StartU", c.startU));
        ASSERT_TRUE(effect->SetFloat("g_StartV", 0.0f));
        // Begin reports the technique's pass count, which is not checked; BeginPass picks the pass
        // under test.
        int passes = 0;
        ASSERT_TRUE(effect->Begin(&passes));
        ASSERT_TRUE(effect->BeginPass(c.pass));
        const float edge = static_cast<float>(kSize);
        // tech01 passes get mesh vertices in clip space carrying kVertexColour; tech03 passes get
        // screen vertices in pixel coordinates 0 to 32 carrying kQuadColour. Both map texture
        // coordinates 0 to 1 across the quad.
        if (std::string(c.technique) == "tech01") {
            const GfxMeshVertex quad[4] = {{-1, 1, 0.5f, 0, 0, -1, kVertexColour, 0, 0},
                                           {1, 1, 0.5f, 0, 0, -1, kVertexColour, 1, 0},
                                           {1, -1, 0.5f, 0, 0, -1, kVertexColour, 1, 1},
                                           {-1, -1, 0.5f, 0, 0, -1, kVertexColour, 0, 1}};
            // Two triangles, 0-1-2 and 0-2-3, cover the quad.
            const std::uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
            device().SetVertexFormat(VertexFormat::Mesh);
            EXPECT_TRUE(
                device().DrawIndexedPrimitive(PrimitiveType::TriangleList, 4, 2, indices, quad, sizeof quad[0]));
        } else {
            const GfxScreenVertex quad[4] = {{0, 0, 0, 1, kQuadColour, 0, 0},
                                             {edge, 0, 0, 1, kQuadColour, 1, 0},
                                             {edge, edge, 0, 1, kQuadColour, 1, 1},
                                             {0, edge, 0, 1, kQuadColour, 0, 1}};
            device().SetVertexFormat(VertexFormat::Screen);
            // Four vertices as a fan make two triangles.
            EXPECT_TRUE(device().DrawPrimitive(PrimitiveType::TriangleFan, 2, quad, sizeof quad[0]));
        }
        EXPECT_TRUE(effect->EndPass());
        EXPECT_TRUE(effect->End());
    }

    GraphicsEffect* effect = nullptr;
    TextureId texture = TextureId::None;
    TextureId maskTexture = TextureId::None;
    TextureId sunTexture = TextureId::None;
    TextureId target = TextureId::None;
    SurfaceId depth = SurfaceId::None;
};

TEST_P(GlEffectPassTest, BlendsAsItsTableLineSaysAndMatchesItsGolden) {
    const PassCase& c = GetParam();
    Draw(c);
    const std::vector<std::uint32_t> pixels = Read(target);
    ASSERT_EQ(static_cast<std::size_t>(kSize * kSize), pixels.size());
    for (int qy = 0; qy < 2; ++qy) {
        for (int qx = 0; qx < 2; ++qx) {
            // The sample point is the middle of the quadrant: 8 or 24 on each axis.
            const int x = qx * kSize / 2 + kSize / 4;
            const int y = qy * kSize / 2 + kSize / 4;
            // The texel this pixel samples: shifted by g_StartU, or one cell of the atlas.
            const float u = (static_cast<float>(x) + 0.5f) / kSize * c.scale + c.startU;
            const float v = (static_cast<float>(y) + 0.5f) / kSize * c.scale;
            // The modulo wraps u past 1 back into the texture, matching a repeating texture
            // address.
            const int tx = static_cast<int>(std::floor(u * kSize)) % kSize;
            const int ty = static_cast<int>(std::floor(v * kSize)) % kSize;
            Inputs in;
            in.texel = FromWord(TexturePixel(tx, ty));
            // The mask is taken at the screen pixel's x, not the shifted texel's.
            in.mask = x < kSize / 2 ? 1.0f : 128.0f / 255.0f;
            in.back = FromWord(kBackground);
            const Outcome o = c.expect(in);
            const std::uint32_t expected = ToWord(Blended(o.blend, o.source, o.alpha, in.back));
            const std::uint32_t got = pixels[static_cast<std::size_t>(y * kSize + x)];
            // A ColourDistance up to 2 is accepted for rounding differences. The message prints
            // both colours in hex without alpha.
            EXPECT_LE(ColourDistance(expected, got), 2)
                << c.technique << " pass " << c.pass << " at (" << x << ", " << y << "): " << std::hex
                << (got & 0xffffff) << ", expected " << (expected & 0xffffff);
        }
    }
    // Beyond the four sample points, the whole 32 × 32 picture is compared with a golden image
    // named after the case, using a tolerance of 3.
    EXPECT_TRUE(MatchesGolden(std::string(c.technique) + "_pass" + std::to_string(c.pass), kSize, kSize, pixels, 3));
}

// Builds test names like tech01_pass5, which gtest requires to be made only of letters, digits and
// underscores.
std::string PassName(const ::testing::TestParamInfo<PassCase>& info) {
    return std::string(info.param.technique) + "_pass" + std::to_string(info.param.pass);
}

// One test runs per row of kPasses.
INSTANTIATE_TEST_SUITE_P(EveryPass, GlEffectPassTest, ::testing::ValuesIn(kPasses), PassName);

}  // namespace
