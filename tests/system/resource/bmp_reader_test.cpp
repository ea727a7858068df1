// The BMP reader: the writer's 24-bit pictures come back pixel for pixel, its 32-bit ones with
// their alpha; 8-bit palettes, 32-bit pixels and top-down rows read as they should; every malformed image is refused with the file's
// name and nothing read past its end.
#include "system/resource/bmp_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/report.h"
#include "platform/file.h"
#include "system/resource/bmp_writer.h"
#include "xgy/xgy_test_support.h"

namespace {

void PutU16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t v) {
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void PutU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Headers for a picture of the size and depth; pixel data (and palette) to be appended.
std::vector<std::uint8_t> Headers(std::int32_t width, std::int32_t height, std::uint16_t bits,
                                  std::uint32_t paletteColours) {
    std::vector<std::uint8_t> out(54, 0);
    out[0] = 'B';
    out[1] = 'M';
    PutU32(out, 10, 54 + paletteColours * 4);
    PutU32(out, 14, 40);
    PutU32(out, 18, static_cast<std::uint32_t>(width));
    PutU32(out, 22, static_cast<std::uint32_t>(height));
    PutU16(out, 26, 1);
    PutU16(out, 28, bits);
    PutU32(out, 46, paletteColours);
    return out;
}

BmpImage Decode(const std::vector<std::uint8_t>& bytes, bool expectOk = true) {
    BmpImage image;
    EXPECT_EQ(expectOk, DecodeBmp(bytes.data(), bytes.size(), "test.bmp", image));
    return image;
}

TEST(BmpReader, ReadsTheWritersPicturesBack) {
    // 3 × 2: odd width, so every row carries padding.
    const std::uint32_t pixels[6] = {0xff112233, 0xff445566, 0xff778899, 0xffaabbcc, 0xffddeeff, 0xff010203};
    const BmpImage image = Decode(EncodeBmp24(3, 2, pixels));
    EXPECT_EQ(3, image.width);
    EXPECT_EQ(2, image.height);
    EXPECT_EQ(std::vector<std::uint32_t>(pixels, pixels + 6), image.pixels);
}

TEST(BmpReader, ReadsPaletteIndicesThirtyTwoBitPixelsAndTopDownRows) {
    // 8 bits, 2 × 2, bottom-up, three palette colours.
    std::vector<std::uint8_t> bytes = Headers(2, 2, 8, 3);
    for (std::uint32_t rgb : {0xff0000u, 0x00ff00u, 0x0000ffu}) {  // red, green, blue; stored B, G, R, 0
        bytes.push_back(static_cast<std::uint8_t>(rgb));
        bytes.push_back(static_cast<std::uint8_t>(rgb >> 8));
        bytes.push_back(static_cast<std::uint8_t>(rgb >> 16));
        bytes.push_back(0);
    }
    for (std::uint8_t v : {2, 1, 0, 0, 0, 2, 0, 0}) bytes.push_back(v);  // bottom row, then top row, padded
    BmpImage image = Decode(bytes);
    EXPECT_EQ((std::vector<std::uint32_t>{0xffff0000, 0xff0000ff, 0xff0000ff, 0xff00ff00}), image.pixels);

    // 32 bits, 1 × 2, top-down; the fourth byte is not alpha.
    bytes = Headers(1, -2, 32, 0);
    for (std::uint8_t v : {0x10, 0x20, 0x30, 0x00, 0x40, 0x50, 0x60, 0x7f}) bytes.push_back(v);
    image = Decode(bytes);
    EXPECT_EQ((std::vector<std::uint32_t>{0xff302010, 0xff605040}), image.pixels);
}

TEST(BmpReader, KeepsTheAlphaOfMaskedThirtyTwoBitPicturesOnly) {
    // The writer's alpha pictures (V4 header with the A8R8G8B8 masks) come back with their alpha.
    const std::uint32_t pixels[6] = {0x00ffffff, 0x80112233, 0xff445566, 0x01778899, 0x7faabbcc, 0xffddeeff};
    BmpImage image = Decode(EncodeBmp32(3, 2, pixels));
    EXPECT_EQ(std::vector<std::uint32_t>(pixels, pixels + 6), image.pixels);

    // A 40-byte header with the three colour masks after it has no alpha mask: opaque.
    std::vector<std::uint8_t> bytes = Headers(1, 1, 32, 3);  // room for three mask words
    PutU32(bytes, 30, 3);                                    // BI_BITFIELDS
    bytes.resize(54);
    for (std::uint32_t mask : {0x00ff0000u, 0x0000ff00u, 0x000000ffu})
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(mask >> (8 * i)));
    for (std::uint8_t v : {0x10, 0x20, 0x30, 0x40}) bytes.push_back(v);
    image = Decode(bytes);
    EXPECT_EQ((std::vector<std::uint32_t>{0xff302010}), image.pixels);

    // Masks of another layout, or masks past the file's end, are refused naming the file.
    const struct {
        const char* what;
        std::size_t at;  // of the mask word changed in the writer's V4 header
        std::uint32_t value;
    } refused[] = {{"red and blue swapped", 54, 0x000000ffu},
                   {"five-bit green", 58, 0x000007e0u},
                   {"alpha in the low byte", 66, 0x000000ffu}};
    for (const auto& c : refused) {
        bytes = EncodeBmp32(3, 2, pixels);
        PutU32(bytes, c.at, c.value);
        ClearFileError();
        EXPECT_FALSE(DecodeBmp(bytes.data(), bytes.size(), "masks.bmp", image)) << c.what;
        EXPECT_NE(std::string::npos, FileErrorText().find("masks.bmp")) << c.what;
    }
    bytes = Headers(1, 1, 32, 0);
    PutU32(bytes, 30, 3);
    bytes.resize(58);  // the file ends inside the masks
    EXPECT_FALSE(DecodeBmp(bytes.data(), bytes.size(), "masks.bmp", image));
    // An info header longer than 40 bytes but too short to hold the three masks: they are not
    // looked for past its end, even where bytes that would do follow it.
    for (std::uint32_t infoSize : {41u, 44u, 51u}) {
        bytes = Headers(1, 1, 32, 0);
        PutU32(bytes, 14, infoSize);
        PutU32(bytes, 30, 3);
        for (std::uint32_t mask : {0x00ff0000u, 0x0000ff00u, 0x000000ffu})
            for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(mask >> (8 * i)));
        PutU32(bytes, 10, static_cast<std::uint32_t>(bytes.size()));
        for (std::uint8_t v : {0x10, 0x20, 0x30, 0x40}) bytes.push_back(v);
        ClearFileError();
        EXPECT_FALSE(DecodeBmp(bytes.data(), bytes.size(), "masks.bmp", image)) << infoSize;
        EXPECT_NE(std::string::npos, FileErrorText().find("masks.bmp")) << infoSize;
        bytes.resize(14 + infoSize);  // the file ends with the header
        EXPECT_FALSE(DecodeBmp(bytes.data(), bytes.size(), "masks.bmp", image)) << infoSize;
    }
    // Masks belong to 32-bit pictures only.
    const std::uint32_t pixel = 0xff00ff00;
    bytes = EncodeBmp24(1, 1, &pixel);
    PutU32(bytes, 30, 3);
    EXPECT_FALSE(DecodeBmp(bytes.data(), bytes.size(), "masks.bmp", image));
}

TEST(BmpReader, RefusesMalformedImagesNamingTheFile) {
    const std::uint32_t pixel = 0xff00ff00;
    const std::vector<std::uint8_t> good = EncodeBmp24(1, 1, &pixel);
    const struct {
        const char* what;
        void (*spoil)(std::vector<std::uint8_t>&);
    } cases[] = {
        {"too short", [](std::vector<std::uint8_t>& b) { b.resize(40); }},
        {"not BM", [](std::vector<std::uint8_t>& b) { b[1] = 'A'; }},
        {"info header beyond the file", [](std::vector<std::uint8_t>& b) { PutU32(b, 14, 1000); }},
        {"info header too small", [](std::vector<std::uint8_t>& b) { PutU32(b, 14, 12); }},
        {"zero width", [](std::vector<std::uint8_t>& b) { PutU32(b, 18, 0); }},
        {"negative width", [](std::vector<std::uint8_t>& b) { PutU32(b, 18, 0xffffffffu); }},
        {"zero height", [](std::vector<std::uint8_t>& b) { PutU32(b, 22, 0); }},
        {"huge height", [](std::vector<std::uint8_t>& b) { PutU32(b, 22, 0x80000000u); }},
        {"two planes", [](std::vector<std::uint8_t>& b) { PutU16(b, 26, 2); }},
        {"16 bits", [](std::vector<std::uint8_t>& b) { PutU16(b, 28, 16); }},
        {"run-length compressed", [](std::vector<std::uint8_t>& b) { PutU32(b, 30, 1); }},
        {"rows beyond the end", [](std::vector<std::uint8_t>& b) { b.pop_back(); }},
        {"pixel offset beyond the end", [](std::vector<std::uint8_t>& b) { PutU32(b, 10, 0xfffffff0u); }},
        {"pixel offset inside the headers", [](std::vector<std::uint8_t>& b) { PutU32(b, 10, 20); }},
        {"more rows than bytes", [](std::vector<std::uint8_t>& b) { PutU32(b, 22, 8000); }},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bytes = good;
        c.spoil(bytes);
        ClearFileError();
        BmpImage image;
        EXPECT_FALSE(DecodeBmp(bytes.data(), bytes.size(), "spoilt.bmp", image)) << c.what;
        EXPECT_TRUE(image.pixels.empty()) << c.what;
        EXPECT_NE(std::string::npos, FileErrorText().find("spoilt.bmp")) << c.what << ": " << FileErrorText();
    }
}

TEST(BmpReader, RefusesPaletteFaults) {
    std::vector<std::uint8_t> bytes = Headers(1, 1, 8, 300);  // more than 256 colours
    bytes.resize(bytes.size() + 4 * 300 + 4);
    BmpImage image;
    EXPECT_FALSE(DecodeBmp(bytes.data(), bytes.size(), "p.bmp", image));

    bytes = Headers(1, 1, 8, 2);  // the palette runs past the end
    bytes.resize(bytes.size() + 4);
    EXPECT_FALSE(DecodeBmp(bytes.data(), bytes.size(), "p.bmp", image));

    bytes = Headers(2, 1, 8, 2);  // index 2 of a two-colour palette
    bytes.resize(bytes.size() + 8);
    for (std::uint8_t v : {1, 2, 0, 0}) bytes.push_back(v);
    EXPECT_FALSE(DecodeBmp(bytes.data(), bytes.size(), "p.bmp", image));
    EXPECT_NE(std::string::npos, FileErrorText().find("palette index 2 of 2"));
}

TEST(BmpReader, TheFileFormNamesAMissingFile) {
    ClearFileError();
    BmpImage image;
    EXPECT_FALSE(LoadBmpFile("/no/such/folder/picture.bmp", image));
    EXPECT_NE(std::string::npos, FileErrorText().find("picture.bmp"));

    TempFolder folder;
    const std::string path = folder.File("picture.bmp");
    const std::uint32_t pixels[4] = {0xff000001, 0xff000002, 0xff000003, 0xff000004};
    ASSERT_TRUE(WriteBmp24(path, 2, 2, pixels));
    ASSERT_TRUE(LoadBmpFile(path.c_str(), image));
    EXPECT_EQ(std::vector<std::uint32_t>(pixels, pixels + 4), image.pixels);
}

}  // namespace
