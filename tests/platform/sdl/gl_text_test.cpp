// Fonts on the real device: the Japanese Gothic face measured at the cell heights the game uses,
// and lines drawn unclipped and clipped, compared with a golden image.
#include <gtest/gtest.h>

#include <vector>

#include "d3dservice.h"
#include "platform/sdl/gl_test_support.h"

namespace {

const wchar_t* const kQuestion = L"「ゲームを終了しますか？」";
constexpr int kWidth = 400;
constexpr int kHeight = 40;

class GlTextTest : public SdlDeviceTest {
protected:
    void SetUp() override {
        SdlDeviceTest::SetUp();
        D3DServiceOnDeviceCreated(device());
        target = device().CreateRenderTargetTexture(kWidth, kHeight);
        ASSERT_TRUE(device().SetRenderTarget(device().GetTextureSurface(target)));
        ASSERT_TRUE(device().SetDepthSurface(SurfaceId::None));  // the back buffer's is smaller
        device().Clear(CLEAR_TARGET, 0xff000000, 1.0f);
    }
    void TearDown() override {
        device().SetDepthSurface(device().GetBackBufferDepthSurface());
        D3DServiceOnDeviceDestroyed();
        SetDisplaySizes(DEFAULT_WINDOW_SIZE, DEFAULT_RENDERTARGET_SIZE);
        SdlDeviceTest::TearDown();
    }
    // The lit pixels' bounding box.
    struct Box {
        int left = kWidth, top = kHeight, right = -1, bottom = -1, lit = 0;
    };
    Box LitBox() {
        Box box;
        const auto pixels = Read(target);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                if (Red(pixels[static_cast<std::size_t>(y * kWidth + x)]) < 64) continue;
                ++box.lit;
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
        return box;
    }

    TextureId target = TextureId::None;
};

TEST_F(GlTextTest, TheQuestionIsMeasuredAtTheCellHeightInWholeCells) {
    int width = 0;
    int height = 0;
    MeasureTextFontB(&width, &height, kQuestion, 0);
    EXPECT_EQ(DEFAULT_FONT_B_HEIGHT, height);
    // Thirteen full-width characters, each as wide as any other.
    int one = 0;
    MeasureTextFontB(&one, &height, L"ゲ", 0);
    EXPECT_GE(one, DEFAULT_FONT_B_HEIGHT * 3 / 4);
    EXPECT_LE(one, DEFAULT_FONT_B_HEIGHT);
    EXPECT_EQ(13 * one, width);

    MeasureTextFontA(&width, &height, L"ゲーム\n終了", 0);
    EXPECT_EQ(2 * DEFAULT_FONT_A_HEIGHT, height);
    SetDisplaySizes(512, DEFAULT_RENDERTARGET_SIZE);
    int scaled = 0;
    MeasureTextFontB(&scaled, &height, kQuestion, 1);
    EXPECT_EQ(13 * one / 2, scaled);
    EXPECT_EQ(DEFAULT_FONT_B_HEIGHT / 2, height);
}

TEST_F(GlTextTest, TheQuestionIsDrawnInsideItsMeasureAndMatchesItsGolden) {
    int width = 0;
    int height = 0;
    MeasureTextFontB(&width, &height, kQuestion, 0);
    EXPECT_EQ(D3D_OK, gFontB.DrawTextLine(kQuestion, 10, 5, -1, 0, 0xffffffff));
    const Box box = LitBox();
    EXPECT_GT(box.lit, 400);  // thirteen glyphs' worth of strokes
    EXPECT_GE(box.left, 10);
    EXPECT_GE(box.top, 5);
    EXPECT_LT(box.right, 10 + width);
    EXPECT_LT(box.bottom, 5 + height);
    EXPECT_GT(box.right, 10 + width - DEFAULT_FONT_B_HEIGHT);  // the last glyph is there
    EXPECT_TRUE(MatchesGolden("text_question", kWidth, kHeight, Read(target), 32));
}

TEST_F(GlTextTest, AClippedLineStaysInsideItsBox) {
    EXPECT_EQ(D3D_OK, gFontB.DrawTextLine(kQuestion, 10, 5, 100, 20, 0xffffffff));
    const Box box = LitBox();
    EXPECT_GT(box.lit, 50);
    EXPECT_LT(box.right, 110);
    EXPECT_LT(box.bottom, 25);
}

TEST_F(GlTextTest, TextTakesItsColourAndAlpha) {
    EXPECT_EQ(D3D_OK, gFontB.DrawTextLine(L"■", 0, 0, -1, 0, 0x80ff0000));  // a filled square
    const auto pixels = Read(target);
    const std::uint32_t middle = pixels[static_cast<std::size_t>(15 * kWidth + 15)];
    EXPECT_NEAR(128, Red(middle), 2);  // half of the red over black
    EXPECT_EQ(0, Green(middle));
    EXPECT_EQ(0, Blue(middle));
}

}  // namespace
