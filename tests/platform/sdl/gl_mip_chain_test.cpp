// Mip chains made as textures are uploaded: every level of a picture equals, word for word, the
// level the driver's own glGenerateMipmap makes from the same picture, for sides that halve
// evenly (made on the CPU) and for those that do not (left to the driver).
#include "platform/sdl/gl_mip_chain.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/sdl/gl_state.h"
#include "platform/sdl/gl_surfaces.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_window.h"

namespace {

struct Size {
    int width;
    int height;
};

class GlMipChainTest : public ::testing::TestWithParam<Size> {
protected:
    void SetUp() override {
        ASSERT_TRUE(backend.Initialize());
        ASSERT_TRUE(window.Open("Velmora 3D", 64, 48, false));
        surfaces.OnContextCreated();
    }
    void TearDown() override {
        surfaces.OnContextDestroying();
        window.Close();
    }
    const GlFunctions& gl() { return window.gl(); }

    // Every level of the bound texture, from 0 to the 1 × 1 one.
    std::vector<std::vector<std::uint32_t>> Levels(GLuint texture, int width, int height) {
        std::vector<std::vector<std::uint32_t>> levels;
        state.EditTexture(texture);
        gl().PixelStorei(GL_PACK_ALIGNMENT, 4);
        for (int level = 0;; ++level) {
            levels.emplace_back(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
            gl().GetTexImage(GL_TEXTURE_2D, level, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, levels.back().data());
            if (width == 1 && height == 1) return levels;
            width = HalfSide(width);
            height = HalfSide(height);
        }
    }

    // The driver's chain of the picture.
    GLuint DriverTexture(int width, int height, const std::vector<std::uint32_t>& picture) {
        GLuint texture = 0;
        gl().GenTextures(1, &texture);
        state.EditTexture(texture);
        gl().PixelStorei(GL_UNPACK_ALIGNMENT, 4);
        gl().TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                        picture.data());
        gl().GenerateMipmap(GL_TEXTURE_2D);
        return texture;
    }

    SdlBackend backend;
    SdlWindow window;
    GlState state{window.gl()};
    GlSurfaces surfaces{window.gl(), state};
};

TEST_P(GlMipChainTest, EveryLevelIsTheDriversOwn) {
    const Size size = GetParam();
    std::mt19937 random(static_cast<unsigned>(size.width * 1000 + size.height));
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height));
    for (std::uint32_t& word : picture) word = random();
    const TextureId made = surfaces.CreateTexture(size.width, size.height, picture.data(), true);
    ASSERT_NE(TextureId::None, made);
    GLuint driver = DriverTexture(size.width, size.height, picture);
    const auto expected = Levels(driver, size.width, size.height);
    const auto actual = Levels(surfaces.Name(made), size.width, size.height);
    state.ForgetTexture(driver);
    gl().DeleteTextures(1, &driver);
    ASSERT_EQ(GL_NO_ERROR, gl().GetError());
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t level = 0; level < expected.size(); ++level) {
        int wrong = 0;
        for (std::size_t i = 0; i < expected[level].size(); ++i) wrong += expected[level][i] != actual[level][i];
        EXPECT_EQ(0, wrong) << "level " << level << " of " << expected[level].size() << " texels";
    }
}

// Powers of two (square, wide, tall, one texel high or wide) are made on the CPU; sides that meet
// an odd halving are the driver's.
INSTANTIATE_TEST_SUITE_P(Sizes, GlMipChainTest,
                         ::testing::Values(Size{256, 256}, Size{64, 32}, Size{8, 128}, Size{16, 1}, Size{1, 16},
                                           Size{2, 2}, Size{1, 1}, Size{12, 4}, Size{6, 6}, Size{5, 7}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST(MipChain, OnlySidesThatArePowersOfTwoHalveEvenly) {
    const struct {
        int width;
        int height;
        bool even;
    } cases[] = {{1, 1, true}, {256, 256, true}, {512, 1, true}, {1, 64, true}, {12, 4, false},
                 {4, 12, false}, {3, 1, false}, {0, 4, false}, {-4, 4, false}};
    for (const auto& c : cases) EXPECT_EQ(c.even, HalvesEvenly(c.width, c.height)) << c.width << " x " << c.height;
}

}  // namespace
