// The back buffer's copy onto the window: 1:1 when the sizes match, scaled with black bars
// when they do not.
#include "platform/sdl/gl_back_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_window.h"

namespace {

class GlBackBufferTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(backend.Initialize());
        ASSERT_TRUE(window.Open("Velmora 3D", 64, 48, false));
    }
    void TearDown() override {
        buffer.Destroy(window.gl());
        window.Close();
    }

    // Clears the bound framebuffer's rectangle (OpenGL rows, from the bottom) to an RGB colour.
    void Fill(int x, int y, int width, int height, float r, float g, float b) {
        const GlFunctions& gl = window.gl();
        gl.Enable(GL_SCISSOR_TEST);
        gl.Scissor(x, y, width, height);
        gl.ClearColor(r, g, b, 1.0f);
        gl.Clear(GL_COLOR_BUFFER_BIT);
        gl.Disable(GL_SCISSOR_TEST);
    }

    // The window's framebuffer, rows bottom-up, 0xRRGGBB.
    std::vector<std::uint32_t> ReadWindow() {
        const GlFunctions& gl = window.gl();
        std::vector<std::uint8_t> rgba(64 * 48 * 4);
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
        gl.ReadPixels(0, 0, 64, 48, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        std::vector<std::uint32_t> pixels(64 * 48);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = std::uint32_t{rgba[i * 4]} << 16 | std::uint32_t{rgba[i * 4 + 1]} << 8 | rgba[i * 4 + 2];
        return pixels;
    }

    SdlBackend backend;
    SdlWindow window;
    GlBackBuffer buffer;
};

TEST_F(GlBackBufferTest, SameSizeCopiesEveryPixelInPlace) {
    ASSERT_TRUE(buffer.Create(window.gl(), 64, 48));
    Fill(0, 0, 64, 48, 0.0f, 0.0f, 1.0f);
    Fill(0, 24, 32, 24, 1.0f, 0.0f, 0.0f);  // upper-left quarter
    buffer.CopyToWindow(window.gl(), 64, 48);
    const auto pixels = ReadWindow();
    EXPECT_EQ(0xff0000u, pixels[47 * 64 + 0]);
    EXPECT_EQ(0xff0000u, pixels[24 * 64 + 31]);
    EXPECT_EQ(0x0000ffu, pixels[24 * 64 + 32]);
    EXPECT_EQ(0x0000ffu, pixels[23 * 64 + 0]);
    EXPECT_EQ(0x0000ffu, pixels[0]);
}

TEST_F(GlBackBufferTest, OtherAspectIsCentredBetweenBlackBars) {
    // A 32 × 48 buffer in the 64 × 48 window: 16 columns of bar on each side.
    Fill(0, 0, 64, 48, 1.0f, 1.0f, 1.0f);  // the window's old contents must not show
    ASSERT_TRUE(buffer.Create(window.gl(), 32, 48));
    Fill(0, 0, 32, 48, 0.0f, 1.0f, 0.0f);
    buffer.CopyToWindow(window.gl(), 64, 48);
    const auto pixels = ReadWindow();
    for (int y : {0, 47}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(0x000000u, pixels[y * 64 + 0]);
        EXPECT_EQ(0x000000u, pixels[y * 64 + 15]);
        EXPECT_EQ(0x00ff00u, pixels[y * 64 + 16]);
        EXPECT_EQ(0x00ff00u, pixels[y * 64 + 47]);
        EXPECT_EQ(0x000000u, pixels[y * 64 + 48]);
        EXPECT_EQ(0x000000u, pixels[y * 64 + 63]);
    }
}

TEST_F(GlBackBufferTest, RefusesAnEmptySize) {
    EXPECT_FALSE(buffer.Create(window.gl(), 0, 48));
    EXPECT_EQ(0u, buffer.framebuffer());
    EXPECT_EQ(0, buffer.width());
}

}  // namespace
