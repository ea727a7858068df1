// The BMP writer against hand-computed bytes.
#include "system/resource/bmp_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// 3 × 2 pixels, rows top-down; the alpha bytes must not reach the file.
const std::uint32_t kPixels[] = {0x00112233, 0xff445566, 0x80778899,   // top row
                                 0xffaabbcc, 0x12ddeeff, 0x00010203};  // bottom row

// 54 header bytes, then the bottom row first, blue-green-red, each row padded from 9 to 12 bytes.
const std::vector<std::uint8_t> kExpected = {
    'B', 'M', 0x4e, 0x00, 0x00, 0x00,  // file size 78
    0x00, 0x00, 0x00, 0x00,            // reserved
    0x36, 0x00, 0x00, 0x00,            // pixel offset 54
    0x28, 0x00, 0x00, 0x00,            // info header size 40
    0x03, 0x00, 0x00, 0x00,            // width 3
    0x02, 0x00, 0x00, 0x00,            // height 2 (bottom-up)
    0x01, 0x00, 0x18, 0x00,            // 1 plane, 24 bits
    0x00, 0x00, 0x00, 0x00,            // no compression
    0x18, 0x00, 0x00, 0x00,            // image size 24
    0x13, 0x0b, 0x00, 0x00,            // 2835 pixels per metre
    0x13, 0x0b, 0x00, 0x00,            //
    0x00, 0x00, 0x00, 0x00,            // colours used
    0x00, 0x00, 0x00, 0x00,            // important colours
    0xcc, 0xbb, 0xaa, 0xff, 0xee, 0xdd, 0x03, 0x02, 0x01, 0x00, 0x00, 0x00,  // bottom row
    0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0x99, 0x88, 0x77, 0x00, 0x00, 0x00,  // top row
};

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class BmpWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) /
              ("bmp_writer_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST(BmpEncode, HeaderAndRowsMatchHandComputedBytes) {
    EXPECT_EQ(kExpected, EncodeBmp24(3, 2, kPixels));
}

TEST(BmpEncode, RowsArePaddedToFourBytes) {
    const std::uint32_t pixels[5 * 2] = {};
    const struct {
        int width;
        std::uint32_t rowSize;
    } cases[] = {{1, 4}, {2, 8}, {3, 12}, {4, 12}, {5, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const auto bytes = EncodeBmp24(c.width, 2, pixels);
        ASSERT_EQ(BMP_HEADER_SIZE + 2 * c.rowSize, bytes.size());
        EXPECT_EQ(bytes.size(), bytes[2] | bytes[3] << 8 | bytes[4] << 16 | static_cast<std::uint32_t>(bytes[5]) << 24);
    }
}

TEST(BmpEncode, RefusesSizesTheFormatCannotHold) {
    const std::uint32_t pixel = 0;
    EXPECT_TRUE(EncodeBmp24(0, 1, &pixel).empty());
    EXPECT_TRUE(EncodeBmp24(1, 0, &pixel).empty());
    EXPECT_TRUE(EncodeBmp24(-1, 1, &pixel).empty());
    EXPECT_TRUE(EncodeBmp24(1, 1, nullptr).empty());
    // More than 4 GiB of rows: refused before a pixel is read.
    EXPECT_TRUE(EncodeBmp24(0x7fffffff, 2, &pixel).empty());
}

TEST_F(BmpWriterTest, WritesTheFileAndLeavesNoTemporary) {
    const fs::path path = dir / "out.bmp";
    ASSERT_TRUE(WriteBmp24(path.string(), 3, 2, kPixels));
    EXPECT_EQ(kExpected, ReadFile(path));
    EXPECT_FALSE(fs::exists(dir / "out.bmp.tmp"));
}

TEST_F(BmpWriterTest, ReplacesAnExistingFileWhole) {
    const fs::path path = dir / "out.bmp";
    std::ofstream(path, std::ios::binary) << std::string(500, 'x');
    ASSERT_TRUE(WriteBmp24(path.string(), 3, 2, kPixels));
    EXPECT_EQ(kExpected, ReadFile(path));
}

TEST_F(BmpWriterTest, FailsWithoutLeavingFilesBehind) {
    // A folder that does not exist, and a path that is a folder.
    EXPECT_FALSE(WriteBmp24((dir / "missing" / "out.bmp").string(), 3, 2, kPixels));
    EXPECT_FALSE(fs::exists(dir / "missing"));
    fs::create_directories(dir / "taken.bmp");
    EXPECT_FALSE(WriteBmp24((dir / "taken.bmp").string(), 3, 2, kPixels));
    EXPECT_TRUE(fs::is_directory(dir / "taken.bmp"));
    EXPECT_FALSE(fs::exists(dir / "taken.bmp.tmp"));
    // A refused size writes nothing.
    EXPECT_FALSE(WriteBmp24((dir / "empty.bmp").string(), 0, 2, kPixels));
    EXPECT_FALSE(fs::exists(dir / "empty.bmp"));
    EXPECT_FALSE(fs::exists(dir / "empty.bmp.tmp"));
}

}  // namespace
