// Shared pieces of the real device's tests: an installed SDL backend with a small window open
// (headless with SDL_VIDEODRIVER=offscreen), the game's effect file, pixel helpers and the
// comparison with golden images kept in tests/data/golden/ (24-bit BMP). A comparison that fails
// writes the actual picture into the build folder as "test-output/golden/<name>.actual.bmp" (the
// sources stay as they are); a missing reference fails the same way, so a new golden is made by
// checking that file and copying it into tests/data/golden/ as "<name>.bmp".
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "common/math3d.h"
#include "platform/graphics.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"
#include "system/resource/bmp_reader.h"
#include "system/resource/bmp_writer.h"

inline const char* EffectFilePath() { return VM_SOURCE_ROOT "content/Quillmesh3.fx"; }
inline std::string GoldenPath(const std::string& name) { return std::string(VM_TEST_DATA_DIR) + "/golden/" + name; }
// Where a failed comparison leaves the picture it drew.
inline std::string ActualPicturePath(const std::string& name) {
    return std::string(VM_TEST_OUTPUT_DIR) + "/golden/" + name + ".actual.bmp";
}

// Channels of 0xAARRGGBB words.
inline int Red(std::uint32_t c) { return static_cast<int>((c >> 16) & 0xff); }
inline int Green(std::uint32_t c) { return static_cast<int>((c >> 8) & 0xff); }
inline int Blue(std::uint32_t c) { return static_cast<int>(c & 0xff); }
inline int Alpha(std::uint32_t c) { return static_cast<int>(c >> 24); }

// The largest difference of red, green and blue.
inline int ColourDistance(std::uint32_t a, std::uint32_t b) {
    int d = std::abs(Red(a) - Red(b));
    d = std::max(d, std::abs(Green(a) - Green(b)));
    return std::max(d, std::abs(Blue(a) - Blue(b)));
}

// Compares red, green and blue of `pixels` (rows top-down) with the golden picture `name`.bmp,
// each channel within `tolerance`.
inline ::testing::AssertionResult MatchesGolden(const std::string& name, int width, int height,
                                                const std::vector<std::uint32_t>& pixels, int tolerance) {
    const std::string reference = GoldenPath(name + ".bmp");
    const std::string actual = ActualPicturePath(name);
    BmpImage golden;
    std::string problem;
    if (!LoadBmpFile(reference.c_str(), golden)) {
        problem = "no golden picture " + reference;
    } else if (golden.width != width || golden.height != height || pixels.size() != golden.pixels.size()) {
        problem = "the golden picture is " + std::to_string(golden.width) + " x " + std::to_string(golden.height);
    } else {
        int worst = 0;
        int wrong = 0;
        std::size_t first = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const int d = ColourDistance(pixels[i], golden.pixels[i]);
            if (d > tolerance && wrong++ == 0) first = i;
            worst = std::max(worst, d);
        }
        if (wrong == 0) {
            std::remove(actual.c_str());
            return ::testing::AssertionSuccess();
        }
        char text[160];
        std::snprintf(text, sizeof text,
                      "%d pixels differ by more than %d (worst %d), first at (%d, %d): %06x, golden %06x", wrong,
                      tolerance, worst, static_cast<int>(first % static_cast<std::size_t>(width)),
                      static_cast<int>(first / static_cast<std::size_t>(width)), pixels[first] & 0xffffff,
                      golden.pixels[first] & 0xffffff);
        problem = text;
    }
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(actual).parent_path(), ignored);
    WriteBmp24(actual, width, height, pixels.data());
    return ::testing::AssertionFailure() << name << ": " << problem << "; the picture drawn is in " << actual;
}

// The game's title on a small window of the given client size (full screen stays 640 x 480).
inline WindowSettings SmallWindow(int width, int height) {
    WindowSettings settings;
    settings.title = "Velmora 3D";
    settings.windowedWidth = width;
    settings.windowedHeight = height;
    settings.fullScreenWidth = 640;
    settings.fullScreenHeight = 480;
    return settings;
}

// The SDL backend installed with a window open; the platform is uninstalled afterwards.
class SdlDeviceTest : public ::testing::Test {
protected:
    static constexpr int kWindowWidth = 64;
    static constexpr int kWindowHeight = 48;

    void SetUp() override {
        ASSERT_TRUE(backend.Initialize());
        InstallPlatform(&backend.platform());
        ASSERT_TRUE(app().OpenWindow(SmallWindow(kWindowWidth, kWindowHeight)));
    }
    void TearDown() override {
        app().CloseWindow();
        app().SetCallbacks(nullptr);
        InstallPlatform(nullptr);
    }

    Application& app() { return backend.platform().GetApplication(); }
    GraphicsDevice& device() { return backend.platform().GetGraphics(); }

    // Level 0 of a texture, ARGB rows top-down; empty when it cannot be read.
    std::vector<std::uint32_t> Read(TextureId texture) {
        std::vector<std::uint32_t> pixels;
        EXPECT_TRUE(device().ReadTexture(texture, pixels));
        return pixels;
    }

    // A mesh quad over the whole target at depth z in one colour (tech01 pass 17: vertex colour).
    void DrawMeshQuad(GraphicsEffect& effect, float z, std::uint32_t colour) {
        const GfxMeshVertex quad[4] = {{-1, 1, z, 0, 0, -1, colour, 0, 0},
                                       {1, 1, z, 0, 0, -1, colour, 1, 0},
                                       {1, -1, z, 0, 0, -1, colour, 1, 1},
                                       {-1, -1, z, 0, 0, -1, colour, 0, 1}};
        const std::uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        ASSERT_TRUE(effect.SetTechnique("tech01"));
        ASSERT_TRUE(effect.SetMatrix("g_mWorldViewProjection", Matrix4::Identity()));
        ASSERT_TRUE(effect.SetFloat("g_Alpha", 1.0f));
        ASSERT_TRUE(effect.Begin(nullptr));
        ASSERT_TRUE(effect.BeginPass(17));
        device().SetVertexFormat(VertexFormat::Mesh);
        EXPECT_TRUE(
            device().DrawIndexedPrimitive(PrimitiveType::TriangleList, 4, 2, indices, quad, sizeof(GfxMeshVertex)));
        effect.EndPass();
        effect.End();
    }

    SdlBackend backend;
};
