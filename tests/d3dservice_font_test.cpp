// The fonts of the Direct3D service on the recording device, whose fonts advance half a cell for
// characters below U+0100 and a whole cell for the others.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "d3dservice.h"
#include "d3dservice_fixture.h"
#include "support/stop_matchers.h"

namespace {

using Log = std::vector<std::string>;

class D3DServiceFontTest : public NullDeviceTest {
protected:
    void SetUp() override {
        NullDeviceTest::SetUp();
        D3DServiceOnDeviceCreated(device());
        TakeLog();
    }
};

TEST_F(D3DServiceFontTest, MeasuringInFontBScalesToThe256UnitScreen) {
    const wchar_t* text = L"ゲー";  // two whole cells of font B: 60 pixels
    const struct {
        int windowSize;
        int scale;
        int width;
        int height;
    } cases[] = {{256, 1, 60, 30}, {512, 1, 30, 15}, {512, 0, 60, 30}, {128, 1, 120, 60}};
    for (const auto& c : cases) {
        SetDisplaySizes(c.windowSize, DEFAULT_RENDERTARGET_SIZE);
        int width = -1;
        int height = -1;
        MeasureTextFontB(&width, &height, text, c.scale);
        EXPECT_EQ(c.width, width) << c.windowSize << " " << c.scale;
        EXPECT_EQ(c.height, height) << c.windowSize << " " << c.scale;
    }
    // A window size of 0 would divide by zero: the measure stays in pixels.
    SetDisplaySizes(0, DEFAULT_RENDERTARGET_SIZE);
    int unscaled = 0;
    MeasureTextFontB(&unscaled, nullptr, text, 1);
    EXPECT_EQ(60, unscaled);
    SetDisplaySizes(256, DEFAULT_RENDERTARGET_SIZE);
    int width = 0;
    int height = 0;
    MeasureTextFontA(&width, &height, L"ab", 1);
    EXPECT_EQ(14, width);  // two half cells of 15, rounded down
    EXPECT_EQ(15, height);
}

TEST_F(D3DServiceFontTest, ALineIsDrawnUnclippedWithWidthMinusOneAndClippedOtherwise) {
    EXPECT_EQ(D3D_OK, gFontA.DrawTextLine(L"abc", 10, 20, -1, 0, 0xffffff00));
    EXPECT_EQ(D3D_OK, gFontB.DrawTextLine(L"abc", 10, 20, 100, 20, 0x80ffffff));
    EXPECT_EQ((Log{"DrawText 1 10 20 0 0 noclip ffffff00 \"abc\"", "DrawText 2 10 20 110 40 clip 80ffffff \"abc\""}),
              TakeLog());
}

TEST_F(D3DServiceFontTest, WithoutAFontDrawingTracesAndMeasuringStops) {
    Font font;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(D3DERR_INVALIDARG, font.DrawTextLine(L"x", 0, 0, -1, 0, 0xffffffff));
    EXPECT_NE(std::string::npos, ::testing::internal::GetCapturedStderr().find("DrawTextLine"));
    EXPECT_STOP(font.Measure(L"x", 0, 0, -1, 0), "pFont_");
}

TEST_F(D3DServiceFontTest, AFontThatCannotBeMadeStops) {
    Font font;
    EXPECT_STOP(font.Create(0, device()), "SUCCEEDED(hr)");
}

TEST_F(D3DServiceFontTest, MeasureGivesTheRectangleByTheSameRule) {
    // Unclipped: the widest line ("ゲーム", three cells of 30) and two lines.
    const TextRect free = gFontB.Measure(L"ab\nゲーム", 5, 6, -1, 0);
    EXPECT_EQ(5, free.left);
    EXPECT_EQ(6, free.top);
    EXPECT_EQ(5 + 90, free.right);
    EXPECT_EQ(6 + 60, free.bottom);
    EXPECT_EQ(1, backend.log.Count("MeasureText 2 5 6 0 0 \"ab\nゲーム\""));
}

TEST_F(D3DServiceFontTest, ChangingAHeightMakesTheFontAgain) {
    SetFontHeight(true, 20);
    EXPECT_EQ(20, GetFontAHeight());
    EXPECT_EQ(20, gFontA.GetHeight());
    EXPECT_TRUE(gFontA.IsCreated());
    EXPECT_EQ(2, device().FontCount());
    SetFontHeight(true, DEFAULT_FONT_A_HEIGHT);
}

}  // namespace
