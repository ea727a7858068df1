// The colour-keyed texture loader on the recording device, which keeps the pixels it was given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "d3dservice.h"
#include "d3dservice_fixture.h"
#include "support/stop_matchers.h"
#include "system/resource/bmp_writer.h"
#include "xgy/xgy_test_support.h"

namespace {

class ColourKeyTest : public NullDeviceTest {
protected:
    // Each test gets a bitmap path inside its own temporary folder.
    void SetUp() override {
        NullDeviceTest::SetUp();
        path = folder.File("colour_key.bmp");
    }
    TempFolder folder;
    std::string path;
};

TEST_F(ColourKeyTest, OpaquePureGreenBecomesTransparentBlackAtTheBitmapsOwnSize) {
    // 3 × 2, not a power of two; only exact 0x00ff00 is the key.
    const std::uint32_t pixels[6] = {0xff00ff00, 0xff102030, 0xff00fe00, 0xff01ff00, 0xff00ff00, 0xffffffff};
    ASSERT_TRUE(WriteBmp24(path, 3, 2, pixels));
    TextureId texture = TextureId::None;
    ASSERT_TRUE(LoadTextureColorKey(&texture, path.c_str()));
    ASSERT_NE(TextureId::None, texture);
    EXPECT_EQ(3, device().GetTextureSize(texture).width);
    EXPECT_EQ(2, device().GetTextureSize(texture).height);
    std::vector<std::uint32_t> loaded;
    ASSERT_TRUE(device().ReadTexture(texture, loaded));
    // Positions 0 and 4 held the key and come back as 0; the near misses at 2 and 3 are kept as
    // written.
    EXPECT_EQ((std::vector<std::uint32_t>{0x00000000, 0xff102030, 0xff00fe00, 0xff01ff00, 0x00000000, 0xffffffff}),
              loaded);
    // The texture is created exactly once, at the bitmap's 3 × 2 size with mips.
    EXPECT_EQ(1, backend.log.Count("CreateTexture 3x2 mips -> " + std::to_string(static_cast<unsigned>(texture))));
}

// A missing file, and a file that starts with the bitmap signature but is cut short, both return
// false without touching the id passed in.
TEST_F(ColourKeyTest, AFileThatCannotBeReadLeavesTheTextureAsItWas) {
    TextureId texture{77};
    EXPECT_FALSE(LoadTextureColorKey(&texture, "/no/such/folder/picture.bmp"));
    EXPECT_EQ(TextureId{77}, texture);
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(nullptr, file);
        std::fputs("BMnot really", file);
        std::fclose(file);
    }
    EXPECT_FALSE(LoadTextureColorKey(&texture, path.c_str()));
    EXPECT_EQ(TextureId{77}, texture);
}

// With the window closed there is no device, and the loader stops on it.
TEST_F(ColourKeyTest, WithoutADeviceItStops) {
    backend.window.Close();
    TextureId texture = TextureId::None;
    EXPECT_STOP(LoadTextureColorKey(&texture, path.c_str()), "pd3dDevice");
}

}  // namespace
