// Where the back buffer's picture sits in the window, how window pixels lead back to it, and
// which displays vertical sync paces.
#include "platform/presentation.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

TEST(FitPicture, LargestRectangleOfTheBufferAspectCentred) {
    const struct {
        int bufferWidth, bufferHeight, windowWidth, windowHeight;
        PictureRect expected;
    } cases[] = {
        {640, 480, 640, 480, {0, 0, 640, 480}},          // same size
        {640, 480, 1024, 768, {0, 0, 1024, 768}},        // same aspect, scaled up
        {640, 480, 1920, 1080, {240, 0, 1440, 1080}},    // wider window: bars left and right
        {481, 481, 640, 480, {80, 0, 480, 480}},         // square buffer in a 4:3 window
        {640, 480, 640, 1000, {0, 260, 640, 480}},       // taller window: bars above and below
        {64, 48, 64, 51, {0, 2, 64, 48}},                // odd bar row goes above (OpenGL's bottom)
        {0, 480, 640, 480, {}},
        {640, 480, 640, 0, {}},
        {640, -1, 640, 480, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bufferWidth << "x" << c.bufferHeight << " in " << c.windowWidth << "x"
                                        << c.windowHeight);
        const PictureRect rect = FitPicture(c.bufferWidth, c.bufferHeight, c.windowWidth, c.windowHeight);
        EXPECT_EQ(c.expected.left, rect.left);
        EXPECT_EQ(c.expected.top, rect.top);
        EXPECT_EQ(c.expected.width, rect.width);
        EXPECT_EQ(c.expected.height, rect.height);
    }
}

TEST(WindowToBackBuffer, WindowPixelsLeadToTheBufferPixelUnderThem) {
    const struct {
        int x, y, windowWidth, windowHeight, bufferWidth, bufferHeight;
        bool hit;
        int bx, by;
    } cases[] = {
        {0, 0, 481, 481, 481, 481, true, 0, 0},                // 1:1
        {480, 480, 481, 481, 481, 481, true, 480, 480},
        {481, 0, 481, 481, 481, 481, false, 0, 0},              // outside the window
        {0, 481, 481, 481, 481, 481, false, 0, 0},
        {-1, 0, 481, 481, 481, 481, false, 0, 0},
        {0, -1, 481, 481, 481, 481, false, 0, 0},
        {0, 0, 1024, 768, 640, 480, true, 0, 0},               // scaled by 1.6
        {512, 384, 1024, 768, 640, 480, true, 320, 240},
        {1023, 767, 1024, 768, 640, 480, true, 639, 479},
        {239, 500, 1920, 1080, 640, 480, false, 0, 0},          // left bar
        {240, 0, 1920, 1080, 640, 480, true, 0, 0},             // first picture column
        {1679, 1079, 1920, 1080, 640, 480, true, 639, 479},     // last picture pixel
        {1680, 500, 1920, 1080, 640, 480, false, 0, 0},         // right bar
        {100, 259, 640, 1000, 640, 480, false, 0, 0},           // bar above
        {100, 260, 640, 1000, 640, 480, true, 100, 0},
        {100, 739, 640, 1000, 640, 480, true, 100, 479},
        {100, 740, 640, 1000, 640, 480, false, 0, 0},           // bar below
        {1, 1, 2, 2, 640, 480, true, 480, 240},                 // a window smaller than the buffer
        {0, 0, 1, 1, 640, 480, false, 0, 0},                    // too small to show a row
        {INT_MAX - 1, INT_MAX - 1, INT_MAX, INT_MAX, 640, 480, false, 0, 0},
        {INT_MAX - 1, 268435456, INT_MAX, INT_MAX, 640, 480, true, 639, 0},
        {0, 0, 640, 480, 0, 0, false, 0, 0},                    // no buffer
        {0, 0, 0, 0, 640, 480, false, 0, 0},                    // no window
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ") in " << c.windowWidth << "x"
                                        << c.windowHeight << " showing " << c.bufferWidth << "x" << c.bufferHeight);
        BackBufferPoint point{-7, -7};
        EXPECT_EQ(c.hit, WindowToBackBuffer(c.x, c.y, c.windowWidth, c.windowHeight, c.bufferWidth, c.bufferHeight,
                                            point));
        EXPECT_EQ(c.hit ? c.bx : -7, point.x);
        EXPECT_EQ(c.hit ? c.by : -7, point.y);
    }
}

// Every window pixel of the picture leads to a buffer pixel inside the buffer, and every buffer
// pixel is reached when the picture is at least as large as the buffer.
TEST(WindowToBackBuffer, PicturePixelsCoverTheBufferExactly) {
    constexpr int kBufferWidth = 64;
    constexpr int kBufferHeight = 48;
    for (const auto& window : {PictureRect{0, 0, 100, 75}, PictureRect{0, 0, 333, 100}, PictureRect{0, 0, 70, 200}}) {
        SCOPED_TRACE(testing::Message() << window.width << "x" << window.height);
        const PictureRect picture = FitPicture(kBufferWidth, kBufferHeight, window.width, window.height);
        std::vector<int> hits(kBufferWidth * kBufferHeight, 0);
        int outside = 0;
        for (int y = 0; y < window.height; ++y) {
            for (int x = 0; x < window.width; ++x) {
                BackBufferPoint point;
                const bool in = x >= picture.left && x < picture.left + picture.width && y >= picture.top &&
                                y < picture.top + picture.height;
                ASSERT_EQ(in, WindowToBackBuffer(x, y, window.width, window.height, kBufferWidth, kBufferHeight, point))
                    << x << ", " << y;
                if (!in) continue;
                ASSERT_TRUE(point.x >= 0 && point.x < kBufferWidth && point.y >= 0 && point.y < kBufferHeight);
                ++hits[point.y * kBufferWidth + point.x];
            }
        }
        if (picture.width >= kBufferWidth) {
            for (int h : hits) outside += h == 0 ? 1 : 0;
            EXPECT_EQ(0, outside) << "buffer pixels no window pixel reaches";
        }
    }
}

}  // namespace
