// Fonts on the real device: the Japanese Gothic face measured at the cell heights the game uses,
// lines drawn unclipped and clipped, compared with a golden image, and the pictures of lines kept
// between draws: a frame of lines drawn as before uploads nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "d3dservice.h"
#include "platform/sdl/gl_device.h"
#include "platform/sdl/gl_test_support.h"
#include "platform/sdl/gl_text_cache.h"

namespace {

const wchar_t* const kQuestion = L"「ゲームを終了しますか？」";
constexpr int kWidth = 400;
constexpr int kHeight = 40;

class GlTextTest : public SdlDeviceTest {
protected:
    void SetUp() override {
        SdlDeviceTest::SetUp();
        // The text service is started for the device here and stopped in TearDown, so each test
        // draws its fonts on a freshly started service.
        D3DServiceOnDeviceCreated(device());
        target = device().CreateRenderTargetTexture(kWidth, kHeight);
        ASSERT_TRUE(device().SetRenderTarget(device().GetTextureSurface(target)));
        ASSERT_TRUE(device().SetDepthSurface(SurfaceId::None));  // the back buffer's is smaller
        device().Clear(CLEAR_TARGET, 0xff000000, 1.0f);
    }
    void TearDown() override {
        device().SetDepthSurface(device().GetBackBufferDepthSurface());
        D3DServiceOnDeviceDestroyed();
        // Puts back the display sizes, which the measuring test changes to 512, so that later
        // tests measure and draw at the default scale.
        SetDisplaySizes(DEFAULT_WINDOW_SIZE, DEFAULT_RENDERTARGET_SIZE);
        SdlDeviceTest::TearDown();
    }
    // The lit pixels' bounding box.
    struct Box {
        // The box starts inverted, so the first lit pixel sets all four edges through min and max;
        // with no lit pixel, lit stays 0 and right stays left of left.
        int left = kWidth, top = kHeight, right = -1, bottom = -1, lit = 0;
    };
    Box LitBox() {
        Box box;
        const auto pixels = Read(target);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // Only the red channel is read: a pixel counts as lit from a red of 64. White and
                // red text both qualify, and the cleared black background does not.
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
    // A full-width glyph is at least three quarters of the cell height and at most the whole cell;
    // a height of 16 allows 12 to 16 pixels.
    EXPECT_GE(one, DEFAULT_FONT_B_HEIGHT * 3 / 4);
    EXPECT_LE(one, DEFAULT_FONT_B_HEIGHT);
    EXPECT_EQ(13 * one, width);

    MeasureTextFontA(&width, &height, L"ゲーム\n終了", 0);
    // The newline splits the text into two lines, so the height is two cells of font A.
    EXPECT_EQ(2 * DEFAULT_FONT_A_HEIGHT, height);
    SetDisplaySizes(512, DEFAULT_RENDERTARGET_SIZE);
    int scaled = 0;
    // With the display size at 512 and the last argument 1, the expected width and height are half
    // the unscaled ones.
    MeasureTextFontB(&scaled, &height, kQuestion, 1);
    EXPECT_EQ(13 * one / 2, scaled);
    EXPECT_EQ(DEFAULT_FONT_B_HEIGHT / 2, height);
}

TEST_F(GlTextTest, TheQuestionIsDrawnInsideItsMeasureAndMatchesItsGolden) {
    int width = 0;
    int height = 0;
    MeasureTextFontB(&width, &height, kQuestion, 0);
    // A width of -1 and a height of 0 draw the line unclipped.
    EXPECT_EQ(D3D_OK, gFontB.DrawTextLine(kQuestion, 10, 5, -1, 0, 0xffffffff));
    const Box box = LitBox();
    EXPECT_GT(box.lit, 400);  // thirteen glyphs' worth of strokes
    EXPECT_GE(box.left, 10);
    EXPECT_GE(box.top, 5);
    EXPECT_LT(box.right, 10 + width);
    EXPECT_LT(box.bottom, 5 + height);
    // No glyph is wider than a cell, so a right edge past the last cell's start shows that the
    // thirteenth glyph was drawn.
    EXPECT_GT(box.right, 10 + width - DEFAULT_FONT_B_HEIGHT);  // the last glyph is there
    EXPECT_TRUE(MatchesGolden("text_question", kWidth, kHeight, Read(target), 32));
}

TEST_F(GlTextTest, AClippedLineStaysInsideItsBox) {
    // The clip box spans x 10 to 109 and y 5 to 24, which gives the bounds checked below.
    EXPECT_EQ(D3D_OK, gFontB.DrawTextLine(kQuestion, 10, 5, 100, 20, 0xffffffff));
    const Box box = LitBox();
    EXPECT_GT(box.lit, 50);
    EXPECT_LT(box.right, 110);
    EXPECT_LT(box.bottom, 25);
}

TEST_F(GlTextTest, TextTakesItsColourAndAlpha) {
    EXPECT_EQ(D3D_OK, gFontB.DrawTextLine(L"■", 0, 0, -1, 0, 0x80ff0000));  // a filled square
    const auto pixels = Read(target);
    // Pixel (15, 15) lies inside the square; alpha 0x80 is 128 of 255, so red 255 over black
    // blends to about 128.
    const std::uint32_t middle = pixels[static_cast<std::size_t>(15 * kWidth + 15)];
    EXPECT_NEAR(128, Red(middle), 2);  // half of the red over black
    EXPECT_EQ(0, Green(middle));
    EXPECT_EQ(0, Blue(middle));
}

class GlTextCacheTest : public GlTextTest {
protected:
    void SetUp() override {
        GlTextTest::SetUp();
        // The upload counter exists only on the GL device, so the fixture fails at once on any
        // other device.
        gl = dynamic_cast<GlGraphicsDevice*>(&device());
        ASSERT_NE(nullptr, gl);
    }
    // Pictures uploaded by drawing the line (into the cleared target).
    std::uint64_t UploadsOf(Font& font, const wchar_t* text, int x = 0, int y = 0, int width = -1, int height = 0,
                            std::uint32_t colour = 0xffffffff) {
        const std::uint64_t before = gl->textUploads();
        EXPECT_EQ(D3D_OK, font.DrawTextLine(text, x, y, width, height, colour));
        // Uploads are counted as the rise in the device's counter across this one draw.
        return gl->textUploads() - before;
    }
    std::vector<std::uint32_t> DrawAlone(Font& font, const wchar_t* text, std::uint32_t colour = 0xffffffff) {
        // The target is cleared before each draw, so the pixels read back show this line alone.
        device().Clear(CLEAR_TARGET, 0xff000000, 1.0f);
        EXPECT_EQ(D3D_OK, font.DrawTextLine(text, 10, 5, -1, 0, colour));
        return Read(target);
    }

    GlGraphicsDevice* gl = nullptr;
};

TEST_F(GlTextCacheTest, AFrameOfLinesDrawnAsBeforeUploadsNothing) {
    const auto frame = [this] {
        device().Clear(CLEAR_TARGET, 0xff000000, 1.0f);
        std::uint64_t uploads = UploadsOf(gFontB, kQuestion, 10, 5);
        uploads += UploadsOf(gFontA, L"はい", 20, 20, -1, 0, 0xffffff00);
        uploads += UploadsOf(gFontA, L"いいえ", 120, 20, -1, 0, 0xff808080);
        device().Present();
        return uploads;
    };
    // Each of the three lines is new on the first frame. On the second frame all three are found
    // again, and the pixels match.
    EXPECT_EQ(3u, frame());
    const auto first = Read(target);
    EXPECT_EQ(0u, frame());
    EXPECT_EQ(first, Read(target));
}

TEST_F(GlTextCacheTest, ALineIsUploadedAgainOnlyWhenItsPictureDiffers) {
    ASSERT_EQ(1u, UploadsOf(gFontB, kQuestion));
    struct Case {
        const char* what;
        Font* font;
        const wchar_t* text;
        int x, y, width, height;
        std::uint32_t colour;
        std::uint64_t uploads;
    };
    // The cases run in order, and each expectation depends on what the earlier draws kept.
    // Position and colour never cost an upload, a clip does once, and a shared beginning is still
    // a different line.
    const Case cases[] = {
        {"the same line elsewhere in another colour", &gFontB, kQuestion, 30, 10, -1, 0, 0x80ff0000, 0},
        {"the same line clipped", &gFontB, kQuestion, 0, 0, 100, 20, 0xffffffff, 1},
        {"the same line clipped again, elsewhere", &gFontB, kQuestion, 50, 3, 100, 20, 0xffffffff, 0},
        {"the same line in the other font", &gFontA, kQuestion, 0, 0, -1, 0, 0xffffffff, 1},
        {"a line that begins as it does", &gFontB, L"「ゲーム", 0, 0, -1, 0, 0xffffffff, 1},
        {"the first line once more", &gFontB, kQuestion, 0, 0, -1, 0, 0xffffffff, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.uploads, UploadsOf(*c.font, c.text, c.x, c.y, c.width, c.height, c.colour)) << c.what;
}

TEST_F(GlTextCacheTest, AKeptLineDrawsTheSamePixelsAndNeverAnotherLinesPicture) {
    const auto question = DrawAlone(gFontB, kQuestion);
    const auto game = DrawAlone(gFontB, L"ゲーム");
    // The two pictures must differ, or the equalities below could not tell the lines apart.
    ASSERT_NE(question, game);
    EXPECT_EQ(question, DrawAlone(gFontB, kQuestion));
    EXPECT_EQ(game, DrawAlone(gFontB, L"ゲーム"));
    EXPECT_TRUE(MatchesGolden("text_question", kWidth, kHeight, DrawAlone(gFontB, kQuestion), 32));
}

TEST_F(GlTextCacheTest, AFullCacheGivesUpTheLeastRecentlyDrawnLine) {
    std::vector<std::wstring> lines;
    // This makes one line more than the cache has slots: "1000" up to "1000" plus the slot count.
    for (int i = 0; i <= GL_TEXT_CACHE_SLOTS; ++i) lines.push_back(std::to_wstring(1000 + i));
    for (int i = 0; i < GL_TEXT_CACHE_SLOTS; ++i) ASSERT_EQ(1u, UploadsOf(gFontA, lines[i].c_str()));
    ASSERT_EQ(0u, UploadsOf(gFontA, lines[0].c_str()));  // now the most recent
    // The extra line must evict the least recently drawn line, which is now lines[1] and no longer
    // lines[0].
    ASSERT_EQ(1u, UploadsOf(gFontA, lines[GL_TEXT_CACHE_SLOTS].c_str()));
    EXPECT_EQ(0u, UploadsOf(gFontA, lines[0].c_str()));
    // Drawing lines[1] again evicts the next least recent line, lines[2], so lines[0] and the
    // extra line stay cached.
    EXPECT_EQ(1u, UploadsOf(gFontA, lines[1].c_str()));  // the least recent gave way
    EXPECT_EQ(0u, UploadsOf(gFontA, lines[GL_TEXT_CACHE_SLOTS].c_str()));
}

TEST_F(GlTextCacheTest, ALineLongerThanASlotIsDrawnWholeEveryTime) {
    // The line is as long as the slot character limit, so the cache never keeps it and every draw
    // uploads.
    std::wstring line(GL_TEXT_CACHE_CHARS, L'.');
    line.replace(0, 3, L"ゲーム");
    const auto first = DrawAlone(gFontA, line.c_str());
    EXPECT_EQ(1u, UploadsOf(gFontA, line.c_str(), 10, 5));
    device().Clear(CLEAR_TARGET, 0xff000000, 1.0f);
    EXPECT_EQ(1u, UploadsOf(gFontA, line.c_str(), 10, 5));
    // An uploaded-every-time line still draws the same pixels as the first draw at the same place.
    EXPECT_EQ(first, Read(target));
    line.back() = L'!';  // differs only past what a slot could hold
    EXPECT_EQ(1u, UploadsOf(gFontA, line.c_str(), 10, 5));
}

}  // namespace
