/*
 * Encodes pictures given as 32-bit words, rows top-down, into BMP bytes and writes them to disk.
 * Headers builds both headers for either depth and reserves the whole file. EncodeBmp24 and
 * EncodeBmp32 then append the pixel rows bottom-up after those headers. WriteBmp24 and WriteBmp32
 * hand the bytes to WriteBmpBytes, which treats an empty result as a refused size and writes
 * through a temporary file.
 */
#include "system/resource/bmp_writer.h"

#include <cstdio>
#include <fstream>

#include "platform/debug_output.h"

namespace {

constexpr std::uint32_t BMP_INFO_HEADER_SIZE = 40;
// 2835 pixels per metre times 0.0254 metres per inch gives about 72.
constexpr std::uint32_t BMP_PIXELS_PER_METRE = 2835;  // 72 dots per inch

// Little-endian, as every BMP field is: 0x1234 goes out as 0x34, then 0x12.
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xff));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Four bytes, least significant first.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xff));
}

}  // namespace

namespace {

constexpr std::uint32_t BMP_V4_HEADER_SIZE = 108;  // BITMAPV4HEADER: masks and colour space
constexpr std::uint32_t BMP_BITFIELDS = 3;
constexpr std::uint32_t BMP_COLOUR_SPACE_SRGB = 0x73524742;  // "sRGB"

// The file header and the info header of a picture whose rows take `imageSize` bytes; empty
// when the file would not fit the format's 32-bit sizes.
std::vector<std::uint8_t> Headers(int width, int height, int bits, std::uint64_t imageSize) {
    std::vector<std::uint8_t> out;
    // 32-bit pictures need the V4 header to carry the alpha mask; 24-bit ones use the plain
    // 40-byte header.
    const std::uint32_t infoSize = bits == 32 ? BMP_V4_HEADER_SIZE : BMP_INFO_HEADER_SIZE;
    // Pixel rows start after the 14-byte file header and the info header: 54 for 24 bits
    // (BMP_HEADER_SIZE), 122 for 32 bits.
    const std::uint64_t pixelOffset = 14 + infoSize;
    const std::uint64_t fileSize = pixelOffset + imageSize;
    // The sum is taken in 64 bits so that a huge width × height cannot wrap. A file over 4 GiB
    // cannot state its size in the 32-bit field, so the empty vector signals refusal.
    if (fileSize > 0xffffffffu) return out;
    // The encoders append every pixel byte to this vector, so reserving the full file size here
    // avoids any reallocation while they fill it.
    out.reserve(static_cast<std::size_t>(fileSize));
    // BITMAPFILEHEADER
    out.push_back('B');
    out.push_back('M');
    PutU32(out, static_cast<std::uint32_t>(fileSize));
    PutU16(out, 0);  // reserved
    PutU16(out, 0);
    PutU32(out, static_cast<std::uint32_t>(pixelOffset));
    // BITMAPINFOHEADER, or its V4 form with the channel masks (alpha in the high byte)
    PutU32(out, infoSize);
    PutU32(out, static_cast<std::uint32_t>(width));
    PutU32(out, static_cast<std::uint32_t>(height));  // positive: rows bottom-up
    PutU16(out, 1);                                   // planes
    PutU16(out, static_cast<std::uint16_t>(bits));
    // 3 tells readers to use the masks that follow; 0 means plain uncompressed BGR.
    PutU32(out, bits == 32 ? BMP_BITFIELDS : 0);  // else BI_RGB, uncompressed
    // Fits in 32 bits because the whole file size was checked above.
    PutU32(out, static_cast<std::uint32_t>(imageSize));
    PutU32(out, BMP_PIXELS_PER_METRE);
    PutU32(out, BMP_PIXELS_PER_METRE);
    PutU32(out, 0);  // colours used
    PutU32(out, 0);  // important colours
    if (bits == 32) {
        // Red, green, blue, then alpha. This matches the byte order EncodeBmp32 writes: blue,
        // green, red, alpha.
        for (std::uint32_t mask : {0x00ff0000u, 0x0000ff00u, 0x000000ffu, 0xff000000u}) PutU32(out, mask);
        PutU32(out, BMP_COLOUR_SPACE_SRGB);
        // The V4 header is 108 bytes. The 40 basic bytes, 16 of masks and 4 of colour space make
        // 60, so 48 zero bytes complete it.
        out.insert(out.end(), BMP_V4_HEADER_SIZE - 60, 0);  // end points and gamma, unused
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp24(int width, int height, const std::uint32_t* pixels) {
    if (width <= 0 || height <= 0 || pixels == nullptr) return {};
    // Each row of 3-byte pixels is rounded up to a multiple of 4. For example, width 3 gives 9
    // bytes, padded to 12; width 4 gives exactly 12.
    const std::uint64_t rowSize = (static_cast<std::uint64_t>(width) * 3 + 3) / 4 * 4;
    std::vector<std::uint8_t> out = Headers(width, height, 24, rowSize * static_cast<std::uint64_t>(height));
    if (out.empty()) return out;
    // The zero bytes appended after each row: 3 for width 3, 0 for width 4.
    const std::size_t padding = static_cast<std::size_t>(rowSize) - static_cast<std::size_t>(width) * 3;
    // The input is top-down and the header's positive height means bottom-up, so the last input
    // row is written first.
    for (int y = height - 1; y >= 0; --y) {
        const std::uint32_t* row = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) {
            out.push_back(static_cast<std::uint8_t>(row[x] & 0xff));          // blue
            out.push_back(static_cast<std::uint8_t>((row[x] >> 8) & 0xff));   // green
            out.push_back(static_cast<std::uint8_t>((row[x] >> 16) & 0xff));  // red
        }
        out.insert(out.end(), padding, 0);
    }
    return out;
}

std::vector<std::uint8_t> EncodeBmp32(int width, int height, const std::uint32_t* pixels) {
    if (width <= 0 || height <= 0 || pixels == nullptr) return {};
    // Four bytes per pixel are always a multiple of 4, so 32-bit rows need no padding.
    const std::uint64_t imageSize = static_cast<std::uint64_t>(width) * 4 * static_cast<std::uint64_t>(height);
    std::vector<std::uint8_t> out = Headers(width, height, 32, imageSize);
    if (out.empty()) return out;
    // Bottom-up as for 24 bits; each word is written low byte first, which gives blue, green, red,
    // alpha.
    for (int y = height - 1; y >= 0; --y) {
        const std::uint32_t* row = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x)
            for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>((row[x] >> shift) & 0xff));
    }
    return out;
}

namespace {

// The bytes written to a temporary file renamed into place.
bool WriteBmpBytes(const std::string& path, int width, int height, const std::vector<std::uint8_t>& bytes) {
    // Both encoders return empty for a non-positive size, a null pixel pointer or an oversized
    // file, so that is reported here.
    if (bytes.empty()) {
        DebugPrintf("\"%s\": cannot write a %d x %d bitmap\n", path.c_str(), width, height);
        return false;
    }
    const std::string temp = path + ".tmp";
    {
        // trunc drops any leftover temporary file from an earlier attempt.
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        // When the open failed, the write is skipped and the stream's failed state is caught
        // below.
        if (file) file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing before the check lets a failure while flushing the buffered bytes count as a
        // write failure.
        file.close();
        if (!file) {
            DebugPrintf("\"%s\": cannot be written\n", path.c_str());
            // The partial temporary file is removed so no .tmp is left beside the target.
            std::remove(temp.c_str());
            return false;
        }
    }
    // Only a complete temporary file reaches this rename.
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        DebugPrintf("\"%s\": cannot be replaced\n", path.c_str());
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool WriteBmp24(const std::string& path, int width, int height, const std::uint32_t* pixels) {
    return WriteBmpBytes(path, width, height, EncodeBmp24(width, height, pixels));
}

bool WriteBmp32(const std::string& path, int width, int height, const std::uint32_t* pixels) {
    return WriteBmpBytes(path, width, height, EncodeBmp32(width, height, pixels));
}
