#include "system/resource/bmp_writer.h"

#include <cstdio>
#include <fstream>

#include "platform/debug_output.h"

namespace {

constexpr std::uint32_t BMP_INFO_HEADER_SIZE = 40;
constexpr std::uint32_t BMP_PIXELS_PER_METRE = 2835;  // 72 dots per inch

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xff));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xff));
}

}  // namespace

std::vector<std::uint8_t> EncodeBmp24(int width, int height, const std::uint32_t* pixels) {
    std::vector<std::uint8_t> out;
    if (width <= 0 || height <= 0 || pixels == nullptr) return out;
    const std::uint64_t rowSize = (static_cast<std::uint64_t>(width) * 3 + 3) / 4 * 4;
    const std::uint64_t imageSize = rowSize * static_cast<std::uint64_t>(height);
    const std::uint64_t fileSize = BMP_HEADER_SIZE + imageSize;
    if (fileSize > 0xffffffffu) return out;
    out.reserve(static_cast<std::size_t>(fileSize));

    // BITMAPFILEHEADER
    out.push_back('B');
    out.push_back('M');
    PutU32(out, static_cast<std::uint32_t>(fileSize));
    PutU16(out, 0);  // reserved
    PutU16(out, 0);
    PutU32(out, BMP_HEADER_SIZE);  // offset of the pixel rows
    // BITMAPINFOHEADER
    PutU32(out, BMP_INFO_HEADER_SIZE);
    PutU32(out, static_cast<std::uint32_t>(width));
    PutU32(out, static_cast<std::uint32_t>(height));  // positive: rows bottom-up
    PutU16(out, 1);                                   // planes
    PutU16(out, 24);                                  // bits per pixel
    PutU32(out, 0);                                   // BI_RGB, uncompressed
    PutU32(out, static_cast<std::uint32_t>(imageSize));
    PutU32(out, BMP_PIXELS_PER_METRE);
    PutU32(out, BMP_PIXELS_PER_METRE);
    PutU32(out, 0);  // colours used
    PutU32(out, 0);  // important colours

    const std::size_t padding = static_cast<std::size_t>(rowSize) - static_cast<std::size_t>(width) * 3;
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

bool WriteBmp24(const std::string& path, int width, int height, const std::uint32_t* pixels) {
    const std::vector<std::uint8_t> bytes = EncodeBmp24(width, height, pixels);
    if (bytes.empty()) {
        DebugPrintf("\"%s\": cannot write a %d x %d bitmap\n", path.c_str(), width, height);
        return false;
    }
    const std::string temp = path + ".tmp";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        if (file) file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        file.close();
        if (!file) {
            DebugPrintf("\"%s\": cannot be written\n", path.c_str());
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        DebugPrintf("\"%s\": cannot be replaced\n", path.c_str());
        std::remove(temp.c_str());
        return false;
    }
    return true;
}
