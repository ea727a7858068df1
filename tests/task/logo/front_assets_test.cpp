// The generator's front-end assets, read back with the engine's own readers: the logo model,
// tree and motion fit one another and the logo screen's needs, and the pictures have the sizes
// and the pieces where the logo and title screens cut them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "system/file/byte_order.h"
#include "support/generated_world.h"
#include "system/file/test_folder.h"
#include "system/resource/bmp_reader.h"
#include "typesafeprocess/p_system/mcb.h"
#include "xgy/keyfile.h"
#include "xgy/mesh.h"
#include "xgy/motion_tree.h"

namespace {

class FrontAssets : public GeneratedWorldTest<> {
protected:
    void SetUp() override {
        GeneratedWorldTest::SetUp();
        if (HasFatalFailure()) return;
        mcb_.Init(memory_, memory_ + sizeof memory_, 7, 7, 7, 7);
    }
    static std::string File(const std::string& name) { return WorldFile(name); }

    // The colour 0xRRGGBB of pixel (x, y) from the top left of a 24-bit bitmap; its size in *w, *h.
    static std::uint32_t Pixel(const std::string& bytes, int x, int y, int* w = nullptr, int* h = nullptr) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
        const int width = static_cast<int>(GetLE32(p + 18)), height = static_cast<int>(GetLE32(p + 22));
        if (w != nullptr) *w = width;
        if (h != nullptr) *h = height;
        const std::size_t row = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
        const unsigned char* at = p + GetLE32(p + 10) + (height - 1 - y) * row + x * 3;
        return static_cast<std::uint32_t>(at[2]) << 16 | at[1] << 8 | at[0];
    }

    MCB mcb_;
    alignas(MCB_UNIT_SIZE) std::byte memory_[1u << 20];
};

constexpr std::uint32_t GREEN = 0x00ff00;

TEST_F(FrontAssets, TheLogoModelTreeAndMotionFitTogether) {
    MeshFile mesh;
    MotionTree tree;
    KeyFile keys;
    ASSERT_EQ(1, LoadMeshFile(mesh, File("common/logo.mgy").c_str(), mcb_));
    ASSERT_EQ(1, LoadMotionTree(tree, File("common/logo.tgy").c_str(), mcb_));
    ASSERT_EQ(1, LoadKeyFile(keys, File("common/logo.kgy").c_str(), mcb_));
    EXPECT_GE(mesh.GetNum(), 2);
    for (int i = 0; i < mesh.GetNum(); ++i) {
        EXPECT_GT(mesh.Get(i)->nFacesNum, 20) << i;
        EXPECT_NE(0u, mesh.Get(i)->pVertices[0].color) << "vertex colours";
    }
    EXPECT_GE(keys.GetNum(), 2);
    EXPECT_GE(keys.GetNum(), tree.GetNum());
    EXPECT_EQ(60, keys.GetLength());
    int faultNode = 0;
    EXPECT_EQ(nullptr, FindMotionTreeFault(tree, &faultNode));
    ASSERT_EQ(1, LoadMeshFile(mesh, File("common/title.mgy").c_str(), mcb_));
    EXPECT_GE(mesh.GetNum(), 1);
    ReleaseKeyFile(keys, mcb_);
    ReleaseMotionTree(tree, mcb_);
    mesh.Release(mcb_);
}

TEST_F(FrontAssets, PicturesHaveTheirSizesAndPieces) {
    for (const char* name : {"common/spheremaps.bmp", "common/spheremaps2.bmp", "common/title.bmp", "common/effect.bmp"}) {
        int w = 0, h = 0;
        Pixel(TestFolder::Read(File(name)), 0, 0, &w, &h);
        EXPECT_EQ(256, w) << name;
        EXPECT_EQ(256, h) << name;
    }
    // Every sphere map shows a lit sphere in its cell's middle on a darker ground.
    for (const char* name : {"common/spheremaps.bmp", "common/spheremaps2.bmp"}) {
        const std::string bytes = TestFolder::Read(File(name));
        for (int k = 0; k < 16; ++k) {
            const int x = 64 * (k % 4), y = 64 * (k / 4);
            EXPECT_NE(Pixel(bytes, x + 24, y + 24), Pixel(bytes, x + 1, y + 1)) << name << " " << k;
        }
    }
    const std::string title = TestFolder::Read(File("common/title.bmp"));
    EXPECT_EQ(GREEN, Pixel(title, 2, 194)) << "the title picture's ground is transparent";
    EXPECT_NE(GREEN, Pixel(title, 216, 28)) << "the icicle under the name";
    EXPECT_EQ(GREEN, Pixel(title, 200, 4)) << "clear where the column lies over the name";
    EXPECT_EQ(0x000000u, Pixel(title, 1, 241)) << "the prompt's black ground";
    EXPECT_EQ(0x000000u, Pixel(title, 65, 241));
    int letters = 0;
    for (int x = 0; x < 256; ++x) letters += Pixel(title, x, 216) != GREEN ? 1 : 0;
    EXPECT_GT(letters, 60) << "the name crosses the middle of the title picture";
    for (int j = 0; j < 9; ++j) {
        int ink = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 160; x < 176; ++x) ink += Pixel(title, x, 16 * j + y) != GREEN ? 1 : 0;
        EXPECT_GT(ink, 0) << "drop frame " << j;
    }
    BmpImage effect;
    ASSERT_TRUE(LoadBmpFile(File("common/effect.bmp").c_str(), effect));
    const auto at = [&effect](int x, int y) { return effect.pixels[static_cast<std::size_t>(y) * effect.width + x]; };
    for (int f = 0; f < 4; ++f) EXPECT_NE(0u, at(32 * f + 16, 80) & 0xffffffu) << "sparkle frame " << f;
    // The blob shadow's cell: opaque in the middle, its alpha falling steadily to nothing at the rim.
    EXPECT_EQ(0xffu, at(16, 192) >> 24) << "the middle";
    std::uint32_t last = 0xff;
    for (int x = 17; x < 32; ++x) {
        const std::uint32_t alpha = at(x, 192) >> 24;
        EXPECT_LE(alpha, last) << "no step up at " << x;
        last = alpha;
    }
    EXPECT_GT(at(24, 192) >> 24, 0x20u) << "half-way out";
    EXPECT_LT(at(24, 192) >> 24, 0xe0u) << "half-way out";
    for (int k = 0; k < 32; ++k) {
        EXPECT_EQ(0u, at(k, 176) >> 24) << "the top edge at " << k;
        EXPECT_EQ(0u, at(0, 176 + k) >> 24) << "the left edge at " << k;
    }
}

}  // namespace
